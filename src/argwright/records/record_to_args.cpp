#include "argwright/records/record_to_args.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/tables/arg_openings.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/grammar/spelling.hpp"
#include "argwright/values/value.hpp"

namespace argwright {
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

// `--no-NAME` for a negatable flag, by its long name or else its first
// alias; empty when it has neither.
std::string negation(const Arg& arg) {
  if (!arg.long_name.empty()) return "--no-" + std::string(arg.long_name);
  if (!arg.long_aliases.empty()) return "--no-" + std::string(arg.long_aliases.front().name);
  return {};
}

}  // namespace

// A flag differs from its default: a negatable one is written either way.
bool CommandWords::add_flag(const Arg& arg, bool value) {
  const bool is_default = value == (arg.is_negatable && flag_default(arg));
  const std::string word = value ? option_name(arg) : negation(arg);
  if (is_default) {
    // A plain flag cannot be given false; a negatable one can, either way.
    if (arg.is_negatable && !word.empty()) left_out_.push_back({&arg, {word}});
    return true;
  }
  if (word.empty()) return fail(arg, "it is false, but its default is true and it has no long name for '--no-'");
  options_.push_back(word);
  written_.push_back(&arg);
  return true;
}

bool CommandWords::add_count(const Arg& arg, std::uint64_t count) {
  if (count > kMaxCountWords)
    return fail(arg, "a count of " + std::to_string(count) + " is more than the " + std::to_string(kMaxCountWords) +
                         " words it may be written as");
  for (std::uint64_t i = 0; i < count; ++i) options_.push_back(option_name(arg));
  if (count != 0) written_.push_back(&arg);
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
    if (!list.empty()) written_.push_back(&arg);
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
      written_.push_back(&arg);
    } else {
      LeftOut& left = left_out_.emplace_back(LeftOut{&arg, {}});
      append_option(left.words, arg, std::move(*word));
    }
    return true;
  }
  positionals_.push_back(
      {&arg, {std::move(*word)}, is_default ? Positional::Need::kOptional : Positional::Need::kWritten});
  return true;
}

// Whether the argument `id` has words written.
bool CommandWords::is_written(std::string_view id) const {
  for (const Arg* arg : written_)
    if (arg->id == id) return true;
  for (const Positional& p : positionals_)
    if (p.arg->id == id && p.need == Positional::Need::kWritten) return true;
  return false;
}

// Writes the argument `id`, whose value is its default, after all; false
// when it has no such value.
bool CommandWords::write_left_out(std::string_view id) {
  for (auto it = left_out_.begin(); it != left_out_.end(); ++it) {
    if (it->arg->id != id) continue;
    options_.insert(options_.end(), std::make_move_iterator(it->words.begin()), std::make_move_iterator(it->words.end()));
    written_.push_back(it->arg);
    left_out_.erase(it);
    return true;
  }
  for (Positional& p : positionals_) {
    if (p.arg->id != id || p.need != Positional::Need::kOptional) continue;
    p.need = Positional::Need::kWritten;
    return true;
  }
  return false;
}

namespace {
// Whether one of `args` has the id `id`.
bool has_id(const std::vector<const Arg*>& args, std::string_view id) {
  return std::ranges::any_of(args, [&](const Arg* a) { return a->id == id; });
}
}  // namespace

// The argument `id` at its default, not written yet, that words could
// still give: a left-out option or flag, or a positional at its default.
const Arg* CommandWords::unwritten_default(std::string_view id) const {
  for (const LeftOut& l : left_out_)
    if (l.arg->id == id) return l.arg;
  for (const Positional& p : positionals_)
    if (p.arg->id == id && p.need == Positional::Need::kOptional) return p.arg;
  return nullptr;
}

// What writing `arg` writes with it, `arg` first: what it needs, and for a
// positional the ones before it at their defaults, which words must fill
// to reach it; and what those need in turn. Nothing when some of it words
// cannot give: a positional declared last() but the first such (only that
// one takes the words after '--'), a positional that must stay absent
// before one that is written, a requirement with no value to write.
std::optional<std::vector<const Arg*>> CommandWords::brought_by(const Arg& arg) const {
  const auto first_last = std::ranges::find_if(positionals_, [](const Positional& p) { return p.arg->is_last; });
  std::vector<const Arg*> brought{&arg};
  for (std::size_t k = 0; k < brought.size(); ++k) {
    const Arg& member = *brought[k];
    if (member.is_positional() && member.is_last && first_last != positionals_.end() && first_last->arg != &member)
      return std::nullopt;
    if (member.is_positional() && !member.is_last) {
      for (const Positional& p : positionals_) {
        if (p.arg == &member) break;
        if (p.arg->is_last || p.need == Positional::Need::kWritten || has_id(brought, p.arg->id)) continue;
        if (p.need == Positional::Need::kAbsent) return std::nullopt;
        brought.push_back(p.arg);
      }
    }
    for (const std::string_view id : member.required_ids) {
      if (is_written(id) || has_id(brought, id)) continue;
      const Arg* needed = unwritten_default(id);
      if (needed == nullptr) return std::nullopt;
      brought.push_back(needed);
    }
  }
  return brought;
}

// Whether writing `arg`, with what it brings (`brought_by`), breaks no
// relation with what is written: none of it conflicts with what is
// written or with another of it, and no group of which at most one is
// given gets a second member from it.
bool CommandWords::may_write(const Arg& arg) const {
  const auto all = brought_by(arg);
  if (!all) return false;
  const std::vector<const Arg*>& brought = *all;
  for (const Arg* member : brought) {
    for (const std::string_view id : member->conflict_ids)
      if (is_written(id) || has_id(brought, id)) return false;
    for (const Arg* other : written_)
      if (std::ranges::find(other->conflict_ids, member->id) != other->conflict_ids.end()) return false;
    for (const Positional& p : positionals_)
      if (p.need == Positional::Need::kWritten &&
          std::ranges::find(p.arg->conflict_ids, member->id) != p.arg->conflict_ids.end())
        return false;
  }
  for (const ArgGroup& group : groups_) {
    if (group.rule == ArgGroup::Rule::kAtLeastOne) continue;
    std::size_t written = 0;
    std::size_t added = 0;
    for (std::size_t i = 0; i < group.ids.size(); ++i) {
      const std::string_view id = group.ids[i];
      const auto before = group.ids.begin() + static_cast<std::ptrdiff_t>(i);
      if (std::find(group.ids.begin(), before, id) != before) continue;  // named twice
      if (is_written(id)) ++written;
      else if (has_id(brought, id)) ++added;
    }
    if (added > 0 && written + added > 1) return false;
  }
  return true;
}

// Whether, with `arg` written and what it brings, every group that still
// wants a member has one that may be written.
bool CommandWords::leaves_members_for_others(const Arg& arg) const {
  CommandWords trial = *this;
  if (const auto brought = trial.brought_by(arg))
    for (const Arg* b : *brought) trial.write_left_out(b->id);
  for (const ArgGroup& group : groups_) {
    if (group.rule == ArgGroup::Rule::kAtMostOne ||
        std::ranges::any_of(group.ids, [&](std::string_view id) { return trial.is_written(id); }))
      continue;
    const bool some = std::ranges::any_of(group.ids, [&](std::string_view id) {
      const Arg* member = trial.unwritten_default(id);
      return member != nullptr && trial.may_write(*member);
    });
    if (!some) return false;
  }
  return true;
}

// Values at their defaults are left out, but those a relation needs given
// (a value given at its default is given, for relations as for the parser):
// one that an argument written requires, and one of a group of which at
// least one must be given when none of it is written. Of a group, the first
// that breaks no other relation is written.
void CommandWords::write_needed_defaults() {
  if (left_out_.empty() && std::ranges::none_of(positionals_, [](const Positional& p) {
        return p.need == Positional::Need::kOptional;
      }))
    return;
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<const Arg*> givers = written_;
    for (const Positional& p : positionals_)
      if (p.need == Positional::Need::kWritten) givers.push_back(p.arg);
    for (const Arg* giver : givers)
      for (const std::string_view id : giver->required_ids)
        if (!is_written(id) && write_left_out(id)) changed = true;
    for (const ArgGroup& group : groups_) {
      if (group.rule == ArgGroup::Rule::kAtMostOne ||
          std::ranges::any_of(group.ids, [&](std::string_view id) { return is_written(id); }))
        continue;
      // Of those that break no relation, the one that gives the most groups
      // still wanting a member, the first of them on a tie: a group of one
      // elsewhere must have its member, and choosing another here would
      // give this group two.
      auto groups_wanting = [&](std::string_view id) {
        std::size_t n = 0;
        for (const ArgGroup& other : groups_)
          if (other.rule != ArgGroup::Rule::kAtMostOne && std::ranges::find(other.ids, id) != other.ids.end() &&
              std::ranges::none_of(other.ids, [&](std::string_view member) { return is_written(member); }))
            ++n;
        return n;
      };
      // Before both, one that leaves every other group still wanting a
      // member one it may be given: a member that conflicts with all of
      // another group's would leave that group none.
      const Arg* chosen = nullptr;
      const Arg* first = nullptr;
      std::size_t chosen_gives = 0;
      bool chosen_leaves = false;
      for (const std::string_view id : group.ids) {
        const Arg* candidate = unwritten_default(id);
        if (candidate == nullptr) continue;
        if (first == nullptr) first = candidate;
        if (!may_write(*candidate)) continue;
        const std::size_t gives = groups_wanting(candidate->id);
        const bool leaves = leaves_members_for_others(*candidate);
        if (chosen == nullptr || (leaves && !chosen_leaves) || (leaves == chosen_leaves && gives > chosen_gives)) {
          chosen = candidate;
          chosen_gives = gives;
          chosen_leaves = leaves;
        }
      }
      // What the member brings is written with it at once, so that the
      // next group's choice counts it.
      if (chosen != nullptr) {
        if (const auto brought = brought_by(*chosen))
          for (const Arg* b : *brought) changed = write_left_out(b->id) || changed;
      } else if (first != nullptr && write_left_out(first->id)) {
        changed = true;
      }
    }
  }
}

bool CommandWords::append_to(std::vector<std::string>& out, std::string_view name) {
  out.emplace_back(name);
  write_needed_defaults();
  // A command that shows help when given nothing parses to values that are
  // all defaults only when one of them is written: an option's, or else
  // the first positional's that words fill.
  const bool nothing_written = options_.empty() && std::ranges::none_of(positionals_, [](const Positional& p) {
                                 return p.need == Positional::Need::kWritten;
                               });
  if (shows_help_on_empty_ && nothing_written) {
    // The first that needs nothing else and breaks no relation, if any.
    const auto alone = std::ranges::find_if(
        left_out_, [&](const LeftOut& l) { return l.arg->required_ids.empty() && may_write(*l.arg); });
    if (alone != left_out_.end()) {
      write_left_out(alone->arg->id);
    } else if (!left_out_.empty()) {
      write_left_out(left_out_.front().arg->id);
    } else {
      // Words fill the positionals not declared `last()` first; one that
      // is takes the words after `--`, which only the first such takes.
      auto first = std::ranges::find_if(positionals_, [](const Positional& p) { return !p.arg->is_last; });
      if (first == positionals_.end()) first = positionals_.begin();
      if (first != positionals_.end() && first->need == Positional::Need::kOptional)
        first->need = Positional::Need::kWritten;
    }
  }
  // Positionals fill in declaration order, so everything up to the last one
  // that must be written is written, and nothing may be missing there. Those
  // declared `last()` stand apart: they take the words after `--`, which go
  // last of all, after a `--` of their own, and only when they are given.
  const auto written_count = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < positionals_.size(); ++i)
      if (!positionals_[i].arg->is_last && positionals_[i].need == Positional::Need::kWritten) n = i + 1;
    return n;
  };
  // Those at their defaults before the last positional written are written
  // to reach it, and given then: they are written together, with what they
  // require (which may be a positional further on), when all of that breaks
  // no relation, and none of them otherwise.
  for (bool filled = true; filled;) {
    filled = false;
    const std::size_t reach = written_count();
    if (reach == 0) break;
    const Arg& furthest = *positionals_[reach - 1].arg;
    if (!may_write(furthest)) break;
    if (const auto brought = brought_by(furthest))
      for (const Arg* b : *brought) filled = write_left_out(b->id) || filled;
    if (filled) write_needed_defaults();
  }
  const std::size_t count = written_count();
  std::vector<std::string_view> words;
  std::vector<std::string_view> last_words;
  const Arg* last_positional = nullptr;  // the one given
  bool has_last = false;
  std::size_t trailing_start = std::string::npos;
  for (std::size_t i = 0; i < positionals_.size(); ++i) {
    const Positional& p = positionals_[i];
    if (p.arg->is_last) {
      // The parser gives the words after `--` to the first one alone.
      if (p.need == Positional::Need::kWritten && has_last)
        return fail(*p.arg, "only the first positional declared last() takes the words after '--'");
      has_last = true;
      if (p.need == Positional::Need::kWritten) {
        last_positional = p.arg;
        last_words.insert(last_words.end(), p.words.begin(), p.words.end());
      }
      continue;
    }
    if (i >= count) continue;
    if (p.need == Positional::Need::kAbsent)
      return fail(*p.arg, "it is absent while the later positional '" + std::string(positionals_[count - 1].arg->id) +
                              "' is given, and positionals are filled in order");
    // At its default, it is written only to reach a later one, and given
    // then: no list of words gives the record when that breaks a relation
    // (the filling above writes it whenever it does not).
    if (p.need == Positional::Need::kOptional)
      return fail(*p.arg, "it is at its default while the later positional '" +
                              std::string(positionals_[count - 1].arg->id) +
                              "' is given, and written to fill its place it breaks a relation");
    if (p.arg->kind == ArgKind::kTrailing) trailing_start = words.size();
    words.insert(words.end(), p.words.begin(), p.words.end());
  }
  if (has_last) {
    // After `--` every word is the last positional's: the others must not
    // need it (a negative number is a value where a number is due, and a
    // trailing list once started takes every word).
    for (std::size_t i = 0; i < count; ++i) {
      const Positional& p = positionals_[i];
      if (p.arg->is_last) continue;
      for (std::size_t w = 0; w < p.words.size() && (w == 0 || p.arg->kind != ArgKind::kTrailing); ++w)
        if (reads_as_option(p.words[w], p.arg))
          return fail(*p.arg,
                      "'" + p.words[w] + "' reads as an option, and the words after '--' are another positional's");
    }
    // Options go before a trailing list, which would take them, and so
    // would it `--` and the words after it.
    const std::size_t split = std::min(trailing_start, words.size());
    if (split < words.size() && !last_words.empty())
      return fail(*last_positional,
                  "a trailing list given takes the words after '--' that a positional declared last() would need");
    out.insert(out.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(split));
    out.insert(out.end(), options_.begin(), options_.end());
    out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(split), words.end());
    if (!last_words.empty()) {
      out.emplace_back("--");
      out.insert(out.end(), last_words.begin(), last_words.end());
    }
    return true;
  }
  // Options go before the first positional word after which they would not
  // be read: one that needs `--` in front, or the start of a trailing list.
  std::size_t split = 0;
  while (split < words.size() && split != trailing_start && !reads_as_option(words[split], nullptr)) ++split;
  out.insert(out.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(split));
  out.insert(out.end(), options_.begin(), options_.end());
  if (split < words.size() && reads_as_option(words[split], nullptr)) out.emplace_back("--");
  out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(split), words.end());
  return true;
}

// Whether the parser reads `word`, where a positional's value may stand, as
// an option: one that looks like one (but a negative number where `arg`, if
// known, takes one), or `-` and a digit that names an option (`ls -1`).
bool CommandWords::reads_as_option(std::string_view word, const Arg* arg) const {
  if (word.size() < 2 || word[0] != '-') return false;
  if (word[1] >= '0' && word[1] <= '9') return ((digit_options_ >> (word[1] - '0')) & 1u) != 0;
  return looks_like_option(word) && !(arg != nullptr && is_signed_type(arg->type) && is_negative_number(word));
}

// The value goes in a word of its own unless the parser would read it as an
// option there; attached with `=` it is a value whatever it holds.
void CommandWords::append_option(std::vector<std::string>& out, const Arg& arg, std::string word) {
  if (arg.has_missing_value) {
    // The option alone gives the missing value; any other is attached.
    if (word == arg.missing_text) out.push_back(option_name(arg));
    else out.push_back(option_name(arg) + "=" + word);
  } else if (looks_like_option(word) || (arg.takes_hyphen_values && word.starts_with('-'))) {
    out.push_back(option_name(arg) + "=" + word);
  } else {
    out.push_back(option_name(arg));
    out.push_back(std::move(word));
  }
}

void CommandWords::add_option(const Arg& arg, std::string word) { append_option(options_, arg, std::move(word)); }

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

}  // namespace argwright
