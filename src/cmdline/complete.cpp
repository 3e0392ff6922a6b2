#include "cmdline/complete.hpp"

#include <bitset>
#include <optional>
#include <string_view>
#include <utility>

#include "cmdline/builtin_texts.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/spelling.hpp"
#include "cmdline/value.hpp"
#include "cmdline/word_rules.hpp"

namespace cmdline {
namespace {

// Where the walk stands after the words before the cursor.
struct State {
  const Command* cmd = nullptr;
  std::bitset<64> given;  // by argument index; options the parser would refuse a second time
  std::size_t next_positional = 0;
  bool options_ended = false;
  bool helping = false;              // after `help`: only command names follow
  const Arg* trailing = nullptr;     // a trailing list that has taken its first word
  const Arg* value_due = nullptr;    // an option whose value is the word under the cursor
  bool stuck = false;                // the parser would already have failed
};

std::size_t index_of(const Command& cmd, const Arg& arg) { return static_cast<std::size_t>(&arg - cmd.arguments.data()); }

bool was_given(const State& s, const Arg& arg) {
  const std::size_t i = index_of(*s.cmd, arg);
  return i < s.given.size() && s.given.test(i);
}

void mark_given(State& s, const Arg& arg) {
  const std::size_t i = index_of(*s.cmd, arg);
  if (i < s.given.size()) s.given.set(i);
}

// The positional that the next plain word fills, or null.
const Arg* due_positional(const State& s) {
  for (std::size_t i = s.next_positional; i < s.cmd->arguments.size(); ++i)
    if (s.cmd->arguments[i].is_positional()) return &s.cmd->arguments[i];
  return nullptr;
}

void enter(State& s, const Command& cmd) {
  const bool helping = s.helping;
  s = State{};
  s.cmd = &cmd;
  s.helping = helping;
}

// The value of `arg`, given before the cursor: `attached` to its option
// word, or the next word, which may be the one under the cursor. `i` moves
// past a separate value word.
void take_value(State& s, const Arg& arg, std::optional<std::string_view> attached, ArgList words, std::size_t& i,
                std::size_t cursor) {
  if (attached) {
    s.stuck = !value_problem(arg.type, *attached).empty();
    return;
  }
  if (i + 1 == cursor) {
    s.value_due = &arg;
    ++i;
    return;
  }
  const std::string_view value = words[i + 1];
  s.stuck = looks_like_option(value) || !value_problem(arg.type, value).empty();
  ++i;
}

// The option that ends a word of short options by taking a value, with what
// is attached to it; no option when the word holds flags only.
struct ShortValue {
  const Arg* arg = nullptr;
  std::optional<std::string_view> attached;
};

// Reads a word of short options into `s` a letter at a time, as the parser
// reads it (see `attached_value`): `-x`, `-xvalue`, `-abc`, `-abo`,
// `-aboVALUE`. Sets `s.stuck` where the parser would refuse the word.
ShortValue read_short_options(State& s, std::string_view word) {
  for (std::size_t pos = 1; pos < word.size(); ++pos) {
    const OptionWord option = short_letter(word, pos);
    // Help and version end the command line: nothing after them is read.
    const bool ends = is_help_option(option) || is_version_option(*s.cmd, option);
    const Arg* arg = ends ? nullptr : find_option(*s.cmd, option);
    if (arg == nullptr || was_given(s, *arg)) {
      s.stuck = true;
      return {};
    }
    mark_given(s, *arg);
    const auto value = attached_value(word, pos, arg->takes_value());
    if (arg->takes_value()) return {arg, value};
    if (value) {
      s.stuck = true;
      return {};
    }
  }
  return {};
}

// An option word before the cursor. `i` moves past a separate value word.
void take_option(State& s, ArgList words, std::size_t& i, std::size_t cursor) {
  if (words[i][1] != '-') {
    if (const ShortValue v = read_short_options(s, words[i]); v.arg != nullptr)
      take_value(s, *v.arg, v.attached, words, i, cursor);
    return;
  }
  const OptionWord option = split_option(words[i]);
  // Help and version end the command line: nothing after them is read.
  if (is_help_option(option) || is_version_option(*s.cmd, option)) {
    s.stuck = true;
    return;
  }
  const Arg* arg = find_option(*s.cmd, option);
  if (arg == nullptr || was_given(s, *arg)) {
    s.stuck = true;
    return;
  }
  mark_given(s, *arg);
  if (!arg->takes_value()) {
    s.stuck = option.value.has_value();
    return;
  }
  take_value(s, *arg, option.value, words, i, cursor);
}

// The sub-command `word` names, or null. A table made by hand may name a
// position past the sub-commands; the parser reports that, completion offers
// nothing.
const Command* subcommand_named(const Command& cmd, std::string_view word) {
  const std::size_t index = find_subcommand(cmd, word);
  return index < cmd.subcommands.size() ? &cmd.subcommands[index] : nullptr;
}

// A plain word before the cursor, in command or positional position.
void take_plain(State& s, std::string_view word) {
  const Command& cmd = *s.cmd;
  if (s.helping) {
    // `help help` names the help command, which has no sub-commands: no
    // word may follow it.
    if (word == "help") s.stuck = true;
    else if (const Command* sub = subcommand_named(cmd, word)) enter(s, *sub);
    else s.stuck = true;
    return;
  }
  if (cmd.has_subcommands()) {
    if (s.options_ended) {
      s.stuck = true;
    } else if (word == "help") {
      s.helping = true;
    } else if (const Command* sub = subcommand_named(cmd, word)) {
      enter(s, *sub);
    } else {
      s.stuck = true;
    }
    return;
  }
  const Arg* arg = due_positional(s);
  if (arg == nullptr || !value_problem(arg->type, word).empty()) {
    s.stuck = true;
    return;
  }
  if (arg->kind == ArgKind::kTrailing) s.trailing = arg;
  else s.next_positional = index_of(cmd, *arg) + 1;
}

State walk(const Command& root, ArgList words, std::size_t cursor) {
  State s;
  s.cmd = &root;
  for (std::size_t i = 1; i < cursor && !s.stuck; ++i) {
    const std::string_view word = words[i];
    if (s.trailing != nullptr) {
      s.stuck = !value_problem(ValueType::kText, word).empty();
    } else if (!s.helping && !s.options_ended && looks_like_option(word)) {
      if (word == "--") s.options_ended = true;
      else take_option(s, words, i, cursor);
    } else {
      take_plain(s, word);
    }
  }
  return s;
}

void offer(Completion& out, std::string_view current, std::string word, std::string_view description) {
  if (std::string_view(word).starts_with(current)) out.candidates.push_back({std::move(word), description});
}

void offer_value(Completion& out, const Arg& arg, std::string_view prefix) {
  out.value_name = arg.value_name;
  out.value_help = arg.help;
  if (arg.type == ValueType::kPath) {
    out.files = true;
    out.file_prefix.assign(prefix);
  }
}

void offer_subcommands(Completion& out, const Command& cmd, std::string_view current, bool with_help) {
  for (const Command& sub : cmd.subcommands) {
    if (sub.hidden) continue;
    offer(out, current, std::string(sub.name), sub.about);
    for (const Alias& alias : sub.aliases)
      if (alias.shown) offer(out, current, std::string(alias.name), sub.about);
  }
  if (with_help) offer(out, current, "help", kHelpCommandAbout);
}

// Each name of `arg`, the long one first.
void offer_names(Completion& out, std::string_view current, const Arg& arg) {
  for (OptionNames names : {OptionNames::kLong, OptionNames::kShort})
    if (std::string word = option_name(arg, names); !word.empty()) offer(out, current, std::move(word), arg.help);
}

void offer_options(Completion& out, const State& s, std::string_view current) {
  const Command& cmd = *s.cmd;
  for (const Arg& arg : cmd.arguments)
    if (!arg.is_positional() && !was_given(s, arg)) offer_names(out, current, arg);
  offer_names(out, current, kHelpOption);
  if (!cmd.version.empty()) offer_names(out, current, kVersionOption);
}

// The word under the cursor starts like an option.
void complete_option_word(Completion& out, const State& s, std::string_view current) {
  if (current.starts_with("--")) {
    if (current.find('=') == std::string_view::npos) return offer_options(out, s, current);
    // A value attached to its option: only a file name can be offered.
    const OptionWord option = split_option(current);
    const Arg* arg = find_option(*s.cmd, option);
    if (arg == nullptr || !arg->takes_value() || was_given(s, *arg)) return;
    return offer_value(out, *arg, current.substr(0, current.size() - option.value->size()));
  }
  if (current.size() <= 2) return offer_options(out, s, current);
  // Short options run together: a file name can be offered for the value
  // attached to the last of them. The letters before it count as given.
  State here = s;
  const ShortValue v = read_short_options(here, current);
  if (v.arg != nullptr && v.attached) offer_value(out, *v.arg, current.substr(0, current.size() - v.attached->size()));
}

}  // namespace

Completion complete(const Command& root, ArgList words) {
  Completion out;
  if (words.size() < 2) return out;
  const std::size_t cursor = words.size() - 1;
  const std::string_view current = words[cursor];
  const State s = walk(root, words, cursor);
  if (s.stuck) return out;

  if (s.value_due != nullptr) {
    offer_value(out, *s.value_due, {});
  } else if (s.trailing != nullptr) {
    offer_value(out, *s.trailing, {});
  } else if (s.helping) {
    offer_subcommands(out, *s.cmd, current, false);
  } else if (!s.options_ended && current.starts_with('-')) {
    complete_option_word(out, s, current);
  } else if (s.cmd->has_subcommands()) {
    if (!s.options_ended) offer_subcommands(out, *s.cmd, current, true);
  } else if (const Arg* arg = due_positional(s)) {
    offer_value(out, *arg, {});
  }
  return out;
}

}  // namespace cmdline
