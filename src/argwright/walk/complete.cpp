#include "argwright/walk/complete.hpp"

#include <cstddef>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "argwright/grammar/builtin_texts.hpp"
#include "argwright/walk/cursor.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/grammar/spelling.hpp"
#include "argwright/values/value.hpp"
#include "argwright/grammar/word_rules.hpp"

namespace argwright {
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
  if (arg.hint == ValueHint::kDirectory) {
    out.directories = true;
    out.file_prefix.assign(prefix);
  } else if (arg.type == ValueType::kPath || arg.hint == ValueHint::kFile) {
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

// Each name of `arg` help shows: the long one, the short one, then the
// shown aliases, each long name followed by its `--no-` form for a
// negatable flag.
void offer_names(Completion& out, std::string_view current, const Arg& arg) {
  auto offer_long = [&](std::string_view name) {
    offer(out, current, "--" + std::string(name), arg.help);
    if (arg.is_negatable) offer(out, current, "--no-" + std::string(name), arg.help);
  };
  if (!arg.long_name.empty()) offer_long(arg.long_name);
  if (std::string word = option_name(arg, OptionNames::kShort); !word.empty())
    offer(out, current, std::move(word), arg.help);
  for (const Alias& alias : arg.long_aliases)
    if (alias.shown) offer_long(alias.name);
}

// The named arguments of `cmd` (only its global ones when `globals_only`)
// that `given` does not hold: the parser refuses those a second time.
void offer_declared(Completion& out, const Command& cmd, const std::bitset<kMaxArgsPerCommand>& given,
                    std::string_view current, bool globals_only) {
  for (std::size_t i = 0; i < cmd.arguments.size(); ++i) {
    const Arg& arg = cmd.arguments[i];
    if (arg.is_positional() || (globals_only && !arg.is_global) || (i < given.size() && given.test(i))) continue;
    offer_names(out, current, arg);
  }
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

void offer_options(Completion& out, const CursorPlace& place, std::string_view current) {
  const Command& cmd = *place.command;
  offer_declared(out, cmd, place.given, current, false);
  for (std::size_t level = 0; level < place.above_count; ++level)
    offer_declared(out, *place.above[level], place.above_given[level], current, true);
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

}  // namespace argwright
