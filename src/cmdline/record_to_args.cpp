#include "cmdline/record_to_args.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cmdline/arg_openings.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/spelling.hpp"
#include "cmdline/value.hpp"

namespace cmdline {
namespace record_detail {
namespace {

// A value as the one word that parsing reads back as that value, or why no
// word can be.
std::expected<std::string, std::string> checked_word(const Arg& arg, std::string word) {
  if (word.find('\0') != std::string::npos) return std::unexpected("it holds a NUL byte, which ends an argument word");
  if (auto problem = value_problem(arg.type, word); !problem.empty()) return std::unexpected(std::string(problem));
  if (!arg.is_choice(word)) return std::unexpected("'" + word + "' is not one of its possible values");
  if (std::string why; arg.codec != nullptr && !arg.codec->check(word, why))
    return std::unexpected("its codec wrote '" + word + "', which it does not read back" + (why.empty() ? "" : ": " + why));
  return word;
}

// The most words a count is written as: one for each.
constexpr std::uint64_t kMaxCountWords = 4096;

// The default as the word a field's codec gives for the same value: numbers
// have one spelling ("0500" and "500" are one default).
std::string default_word(const Arg& arg) {
  if (arg.type == ValueType::kU64 || arg.type == ValueType::kU32) return std::to_string(opening_of(arg).number);
  if (arg.type == ValueType::kI64 || arg.type == ValueType::kI32)
    return std::to_string(static_cast<std::int64_t>(opening_of(arg).number));
  return std::string(arg.default_text);
}

}  // namespace

// A flag differs from its default: a negatable one is written either way.
bool CommandWords::add_flag(const Arg& arg, bool value) {
  if (value == (arg.is_negatable && flag_default(arg))) return true;
  if (value) {
    options_.push_back(option_name(arg));
  } else if (!arg.long_name.empty()) {
    options_.push_back("--no-" + std::string(arg.long_name));
  } else {
    return fail(arg, "it is false, but its default is true and it has no long name for '--no-'");
  }
  return true;
}

bool CommandWords::add_count(const Arg& arg, std::uint64_t count) {
  if (count > kMaxCountWords)
    return fail(arg, "a count of " + std::to_string(count) + " is more than the " + std::to_string(kMaxCountWords) +
                         " words it may be written as");
  for (std::uint64_t i = 0; i < count; ++i) options_.push_back(option_name(arg));
  return true;
}

bool CommandWords::add_list(const Arg& arg, const std::vector<std::string>& list) {
  // Left out, a required list is missing and the words fail to parse.
  if (list.empty() && arg.is_required) return fail(arg, "a required list needs at least one value");
  if (!arg.is_positional()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto word = checked_word(arg, list[i]);
      if (!word) return fail(arg, "value " + std::to_string(i + 1) + " of the list: " + word.error());
      add_option(arg, std::move(*word));
    }
    return true;
  }
  Positional planned{&arg, {}, list.empty() ? Positional::Need::kAbsent : Positional::Need::kWritten};
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto word = checked_word(arg, list[i]);
    if (!word) return fail(arg, "word " + std::to_string(i + 1) + " of the list: " + word.error());
    planned.words.push_back(std::move(*word));
  }
  positionals_.push_back(std::move(planned));
  return true;
}

bool CommandWords::add_absent(const Arg& arg) {
  if (arg.is_positional()) positionals_.push_back({&arg, {}, Positional::Need::kAbsent});
  return true;
}

bool CommandWords::add_value(const Arg& arg, std::string value) {
  auto word = checked_word(arg, std::move(value));
  if (!word) return fail(arg, word.error());
  const bool is_default = arg.has_default && *word == default_word(arg);
  if (!arg.is_positional()) {
    if (!is_default) {
      add_option(arg, std::move(*word));
    } else if (default_option_ == nullptr) {
      default_option_ = &arg;
      default_option_word_ = std::move(*word);
    }
    return true;
  }
  positionals_.push_back(
      {&arg, {std::move(*word)}, is_default ? Positional::Need::kOptional : Positional::Need::kWritten});
  return true;
}

bool CommandWords::append_to(std::vector<std::string>& out, std::string_view name) {
  out.emplace_back(name);
  // A command that shows help when given nothing parses to values that are
  // all defaults only when one of them is written: an option's, or else
  // the first positional's.
  const bool nothing_written = options_.empty() && std::ranges::none_of(positionals_, [](const Positional& p) {
                                 return p.need == Positional::Need::kWritten;
                               });
  if (shows_help_on_empty_ && nothing_written) {
    if (default_option_ != nullptr) add_option(*default_option_, std::move(default_option_word_));
    else if (!positionals_.empty() && positionals_.front().need == Positional::Need::kOptional)
      positionals_.front().need = Positional::Need::kWritten;
  }
  // Positionals fill in declaration order, so everything up to the last one
  // that must be written is written, and nothing may be missing there.
  const auto last = std::ranges::find(positionals_.rbegin(), positionals_.rend(), Positional::Need::kWritten,
                                      &Positional::need);
  const std::size_t count = static_cast<std::size_t>(positionals_.rend() - last);
  std::vector<std::string_view> words;
  // A positional declared `last()` takes the words after `--`, so they go
  // last of all, after a `--` of their own.
  std::vector<std::string_view> last_words;
  bool has_last = false;
  std::size_t trailing_start = std::string::npos;
  for (std::size_t i = 0; i < count; ++i) {
    const Positional& p = positionals_[i];
    if (p.arg->is_last) {
      has_last = true;
      last_words.insert(last_words.end(), p.words.begin(), p.words.end());
      continue;
    }
    if (p.need == Positional::Need::kAbsent)
      return fail(*p.arg, "it is absent while the later positional '" + std::string(positionals_[count - 1].arg->id) +
                              "' is given, and positionals are filled in order");
    if (p.arg->kind == ArgKind::kTrailing) trailing_start = words.size();
    words.insert(words.end(), p.words.begin(), p.words.end());
  }
  if (!has_last)
    for (const Positional& p : positionals_) has_last = has_last || p.arg->is_last;
  if (has_last) {
    // After `--` every word is the last positional's: the others must not need it.
    for (const Positional& p : positionals_)
      if (!p.arg->is_last)
        for (const std::string& w : p.words)
          if (looks_like_option(w))
            return fail(*p.arg, "'" + w + "' reads as an option, and the words after '--' are another positional's");
    out.insert(out.end(), words.begin(), words.end());
    out.insert(out.end(), options_.begin(), options_.end());
    if (!last_words.empty()) {
      out.emplace_back("--");
      out.insert(out.end(), last_words.begin(), last_words.end());
    }
    return true;
  }
  // Options go before the first positional word after which they would not
  // be read: one that needs `--` in front, or the start of a trailing list.
  std::size_t split = 0;
  while (split < words.size() && split != trailing_start && !looks_like_option(words[split])) ++split;
  out.insert(out.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(split));
  out.insert(out.end(), options_.begin(), options_.end());
  if (split < words.size() && looks_like_option(words[split])) out.emplace_back("--");
  out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(split), words.end());
  return true;
}

// The value goes in a word of its own unless the parser would read it as an
// option there; attached with `=` it is a value whatever it holds.
void CommandWords::add_option(const Arg& arg, std::string word) {
  if (arg.has_missing_value) {
    // The option alone gives the missing value; any other is attached.
    if (word == arg.missing_text) options_.push_back(option_name(arg));
    else options_.push_back(option_name(arg) + "=" + word);
  } else if (looks_like_option(word) || (arg.takes_hyphen_values && word.starts_with('-'))) {
    options_.push_back(option_name(arg) + "=" + word);
  } else {
    options_.push_back(option_name(arg));
    options_.push_back(std::move(word));
  }
}

bool CommandWords::fail(const Arg& arg, std::string reason) {
  error = ArgsError{path_, std::string(arg.id), std::move(reason)};
  return false;
}

}  // namespace record_detail

std::string ArgsError::message() const {
  std::string out = "cannot write '" + command + "'";
  if (!field.empty()) out += " field '" + field + "'";
  return out + " as arguments: " + reason;
}

}  // namespace cmdline
