#include "cmdline/complete.hpp"

#include <cstddef>
#include <bitset>
#include <cstdint>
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

void offer(Completion& out, std::string_view current, std::string word, std::string_view description) {
  if (std::string_view(word).starts_with(current)) out.candidates.push_back({std::move(word), description});
}

// Whether the parser reads `word` at the cursor as the value due there,
// not as an option.
bool read_as_value(const CursorPlace& place, std::string_view word) {
  if (!place.options_read || word.size() < 2 || word[0] != '-') return true;
  if (looks_like_option(word)) return is_signed_type(place.arg->type) && is_negative_number(word);
  // `-1`: a positional's value unless a digit names an option there.
  return !place.arg->is_positional() || !place.digit_options.test(static_cast<std::size_t>(word[1] - '0'));
}

// A value: one of its choices, or a file name where it names one.
void offer_value(Completion& out, const CursorPlace& place, std::string_view current) {
  const Arg& arg = *place.arg;
  out.value_name = arg.value_name;
  out.value_help = arg.help;
  const std::string_view prefix = current.substr(0, place.value_offset);
  if (!arg.choice_list.empty()) {
    for (const std::string_view choice : arg.choice_list)
      if (read_as_value(place, choice)) offer(out, current, std::string(prefix) + std::string(choice), {});
    return;
  }
  if (arg.type == ValueType::kPath || arg.hint != ValueHint::kAny) {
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

// Each name of `arg`, as help lists them: the long one, with its `--no-`
// form for a negatable flag, then its shown aliases likewise, then the short one.
void offer_names(Completion& out, std::string_view current, const Arg& arg) {
  auto offer_long = [&](std::string_view name) {
    offer(out, current, "--" + std::string(name), arg.help);
    if (arg.is_negatable) offer(out, current, "--no-" + std::string(name), arg.help);
  };
  if (!arg.long_name.empty()) offer_long(arg.long_name);
  for (const Alias& alias : arg.long_aliases)
    if (alias.shown) offer_long(alias.name);
  if (std::string word = option_name(arg, OptionNames::kShort); !word.empty())
    offer(out, current, std::move(word), arg.help);
}

// The engine's -h/--help or -V/--version as offered at `place`: without a
// name that the command, or a global option of a command above it, takes.
Arg builtin_at(const CursorPlace& place, const Arg& builtin) {
  Arg a = builtin_option_of(*place.command, builtin);
  for (std::size_t level = 0; level < place.above_count; ++level) {
    for (const Arg& global : place.above[level]->arguments) {
      if (!global.is_global) continue;
      if (!a.long_name.empty() && names_arg(global, OptionWord{a.long_name, std::nullopt, true})) a.long_name = {};
      if (a.short_name != '\0' && names_arg(global, OptionWord{std::string_view(&builtin.short_name, 1), std::nullopt, false}))
        a.short_name = '\0';
    }
  }
  return a;
}

// The options of `cmd` not yet given, then the global ones of the commands
// above it: the parser refuses one a second time.
void offer_options(Completion& out, const CursorPlace& place, std::string_view current) {
  const Command& cmd = *place.command;
  for (std::size_t i = 0; i < cmd.arguments.size(); ++i) {
    const Arg& arg = cmd.arguments[i];
    if (!arg.is_positional() && !(i < place.given.size() && place.given.test(i))) offer_names(out, current, arg);
  }
  std::size_t bit = 0;
  for (std::size_t level = 0; level < place.above_count; ++level) {
    for (const Arg& arg : place.above[level]->arguments) {
      if (arg.is_global && !arg.is_positional() && !(bit < place.given_above.size() && place.given_above.test(bit)))
        offer_names(out, current, arg);
      ++bit;
    }
  }
  offer_names(out, current, builtin_at(place, kHelpOption));
  if (!cmd.version.empty()) offer_names(out, current, builtin_at(place, kVersionOption));
}

}  // namespace

Completion complete(const Command& root, ArgList words) {
  Completion out;
  const CursorPlace place = walk_to_cursor(root, words);
  if (place.kind == CursorPlace::Kind::kNothing) return out;
  const std::string_view current = words[words.size() - 1];
  switch (place.kind) {
    case CursorPlace::Kind::kNothing: break;
    case CursorPlace::Kind::kSubcommand:
    case CursorPlace::Kind::kHelpTopic: offer_subcommands(out, *place.command, current, place.help_named); break;
    case CursorPlace::Kind::kOptionName: offer_options(out, place, current); break;
    case CursorPlace::Kind::kValue: offer_value(out, place, current); break;
  }
  return out;
}

}  // namespace cmdline
