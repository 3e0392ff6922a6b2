#include "cli/to_args.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/bound.hpp"
#include "cli/grammar/root.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/value.hpp"

namespace cli {
namespace {

using cmdline::Arg;
using cmdline::ArgKind;
using cmdline::Command;
using cmdline::looks_like_option;

template <class T>
concept SubcommandField = std::same_as<T, Commands> || std::same_as<T, LiveCommands>;

// A value as the one word that parsing reads back as that value, or why no
// word can be.
using Word = std::expected<std::string, std::string>;

Word checked_word(const Arg& arg, std::string word) {
  if (word.find('\0') != std::string::npos) return std::unexpected("it holds a NUL byte, which ends an argument word");
  if (auto problem = cmdline::value_problem(arg.type, word); !problem.empty())
    return std::unexpected(std::string(problem));
  return word;
}

Word word_of(const Arg& arg, const std::string& text) { return checked_word(arg, text); }
// On POSIX a path's native form is its bytes, which is what an argument word holds.
Word word_of(const Arg& arg, const std::filesystem::path& path) { return checked_word(arg, path.native()); }
Word word_of(const Arg& arg, std::unsigned_integral auto number) { return checked_word(arg, std::to_string(number)); }

// The default as the word `word_of` gives for the same value: numbers have
// one spelling ("0500" and "500" are one default).
std::string default_word(const Arg& arg) {
  if (arg.type == cmdline::ValueType::kU64 || arg.type == cmdline::ValueType::kU32)
    return std::to_string(arg.default_number);
  return std::string(arg.default_text);
}

// One positional as planned: its words and whether they must be written.
struct Positional {
  enum class Need : unsigned char {
    kAbsent,    // no words can stand for it, so no later positional may be written
    kOptional,  // its words equal what parsing gives when it is left out
    kWritten,
  };
  const Arg* arg;
  std::vector<std::string> words;
  Need need;
};

// The words of one command: its name, then its own arguments.
class CommandWords {
 public:
  explicit CommandWords(std::string path) : path_(std::move(path)) {}

  std::optional<ArgsError> error;

  // Plans one field; false once an error is set. The binding guarantees at
  // compile time that each field's type fits its argument: a bool is a
  // flag, a list a trailing list, an optional an argument without default.
  bool add(const Arg& arg, bool flag) {
    if (flag) options_.push_back(spelled(arg));
    return true;
  }

  bool add(const Arg& arg, const std::vector<std::string>& list) {
    Positional planned{&arg, {}, list.empty() ? Positional::Need::kAbsent : Positional::Need::kWritten};
    for (std::size_t i = 0; i < list.size(); ++i) {
      Word word = word_of(arg, list[i]);
      if (!word) return fail(arg, "word " + std::to_string(i + 1) + " of the list: " + word.error());
      planned.words.push_back(std::move(*word));
    }
    positionals_.push_back(std::move(planned));
    return true;
  }

  template <class T>
  bool add(const Arg& arg, const std::optional<T>& value) {
    if (value) return add(arg, *value);
    if (arg.is_positional()) positionals_.push_back({&arg, {}, Positional::Need::kAbsent});
    return true;
  }

  template <class T>
  bool add(const Arg& arg, const T& value) {
    Word word = word_of(arg, value);
    if (!word) return fail(arg, word.error());
    const bool is_default = arg.has_default && *word == default_word(arg);
    if (!arg.is_positional()) {
      if (!is_default) add_option(arg, std::move(*word));
      return true;
    }
    positionals_.push_back(
        {&arg, {std::move(*word)}, is_default ? Positional::Need::kOptional : Positional::Need::kWritten});
    return true;
  }

  // Appends the command's own words to `out`.
  bool append_to(std::vector<std::string>& out, std::string_view name) {
    out.emplace_back(name);
    // Positionals fill in declaration order, so everything up to the last
    // one that must be written is written, and nothing may be missing there.
    const auto last = std::ranges::find(positionals_.rbegin(), positionals_.rend(), Positional::Need::kWritten,
                                        &Positional::need);
    const std::size_t count = static_cast<std::size_t>(positionals_.rend() - last);
    std::vector<std::string_view> words;
    std::size_t trailing_start = std::string::npos;
    for (std::size_t i = 0; i < count; ++i) {
      const Positional& p = positionals_[i];
      if (p.need == Positional::Need::kAbsent)
        return fail(*p.arg, "it is absent while the later positional '" + std::string(positionals_[count - 1].arg->id) +
                                "' is given, and positionals are filled in order");
      if (p.arg->kind == ArgKind::kTrailing) trailing_start = words.size();
      words.insert(words.end(), p.words.begin(), p.words.end());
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

 private:
  static std::string spelled(const Arg& arg) {
    return cmdline::option_name(arg);
  }

  // The value goes in a word of its own unless the parser would read it as
  // an option there; attached with `=` it is a value whatever it holds.
  void add_option(const Arg& arg, std::string word) {
    if (looks_like_option(word)) {
      options_.push_back(spelled(arg) + "=" + word);
    } else {
      options_.push_back(spelled(arg));
      options_.push_back(std::move(word));
    }
  }

  bool fail(const Arg& arg, std::string reason) {
    error = ArgsError{path_, std::string(arg.id), std::move(reason)};
    return false;
  }

  std::string path_;
  std::vector<std::string> options_;
  std::vector<Positional> positionals_;
};

template <class Variant>
std::optional<ArgsError> append_alternative(const Variant& value, const std::string& path,
                                            std::vector<std::string>& out);

// The words of `record`, an alternative of `Variant`: its command's name and
// own arguments, then those of a selected sub-command.
template <class Variant, class Record>
std::optional<ArgsError> append_record(const Record& record, const std::string& parent_path,
                                       std::vector<std::string>& out) {
  const Command& command = kCommandOf<Variant, alternative_index<Variant, Record>()>;
  const std::string path =
      parent_path.empty() ? std::string(command.name) : parent_path + " " + std::string(command.name);

  CommandWords words(path);
  for_each_field(record, [&](const FieldInfo& info, const auto& field) {
    if constexpr (SubcommandField<std::remove_cvref_t<decltype(field)>>) {
      return true;
    } else {
      return words.add(*info.arg, field);
    }
  });
  if (words.error || !words.append_to(out, command.name)) return std::move(words.error);

  std::optional<ArgsError> error;
  for_each_field(record, [&](const FieldInfo&, const auto& field) {
    if constexpr (SubcommandField<std::remove_cvref_t<decltype(field)>>) {
      error = append_alternative(field, path, out);
      return !error;
    } else {
      return true;
    }
  });
  return error;
}

template <class Variant>
std::optional<ArgsError> append_alternative(const Variant& value, const std::string& path,
                                            std::vector<std::string>& out) {
  return std::visit(
      [&]<class Record>(const Record& record) { return append_record<Variant>(record, path, out); },
      static_cast<const typename Variant::variant&>(value));
}

}  // namespace

std::string ArgsError::message() const {
  std::string out = "cannot write '" + command + "'";
  if (!field.empty()) out += " field '" + field + "'";
  return out + " as arguments: " + reason;
}

std::expected<std::vector<std::string>, ArgsError> to_args(const Commands& command) {
  std::vector<std::string> words{std::string(grammar::kRoot.name)};
  if (auto error = append_alternative(command, "", words)) return std::unexpected(std::move(*error));
  return words;
}

std::expected<std::string, ArgsError> to_shell_line(const Commands& command) {
  auto words = to_args(command);
  if (!words) return std::unexpected(std::move(words.error()));
  return to_shell_line(*words);
}

}  // namespace cli
