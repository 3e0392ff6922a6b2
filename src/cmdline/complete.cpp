#include "cmdline/complete.hpp"

#include <cstddef>
#include <bitset>
#include <cstdint>
#include <span>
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

// A value: one of its choices, or a file name where it names one.
void offer_value(Completion& out, const Arg& arg, std::string_view current, std::size_t value_offset) {
  out.value_name = arg.value_name;
  out.value_help = arg.help;
  const std::string_view prefix = current.substr(0, value_offset);
  if (!arg.choice_list.empty()) {
    for (const std::string_view choice : arg.choice_list) offer(out, current, std::string(prefix) + std::string(choice), {});
    return;
  }
  if (arg.type == ValueType::kPath || arg.hint != ValueHint::kAny) {
    out.files = true;
    out.directories_only = arg.hint == ValueHint::kDirectory;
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

// Each name of `arg` that help shows: the long one, its shown aliases, the
// `no-` name of a negatable flag, then the short one.
void offer_names(Completion& out, std::string_view current, const Arg& arg) {
  if (!arg.long_name.empty()) offer(out, current, "--" + std::string(arg.long_name), arg.help);
  for (const Alias& alias : arg.long_aliases)
    if (alias.shown) offer(out, current, "--" + std::string(alias.name), arg.help);
  if (arg.is_negatable && !arg.long_name.empty()) offer(out, current, "--no-" + std::string(arg.long_name), arg.help);
  if (arg.short_name != '\0') offer(out, current, std::string{'-', arg.short_name}, arg.help);
}

// The named arguments of `args` whose bit in `given` is not set: the parser
// refuses those a second time.
void offer_named(Completion& out, std::span<const Arg> args, const std::bitset<kMaxArgsPerCommand>& given,
                 std::string_view current, bool globals_only) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& arg = args[i];
    if (!arg.is_positional() && (!globals_only || arg.is_global) && !(i < given.size() && given.test(i)))
      offer_names(out, current, arg);
  }
}

// The options of `place.command` not yet given, the engine's own, then the
// global ones of the commands above it.
void offer_options(Completion& out, const CursorPlace& place, std::string_view current) {
  const Command& cmd = *place.command;
  offer_named(out, cmd.arguments, place.given, current, false);
  offer_names(out, current, help_option_of(cmd));
  if (!cmd.version.empty()) offer_names(out, current, version_option_of(cmd));
  for (std::size_t level = 0; level < place.above_count; ++level)
    offer_named(out, place.above[level]->arguments, place.given_above[level], current, true);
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
    case CursorPlace::Kind::kValue: offer_value(out, *place.arg, current, place.value_offset); break;
  }
  return out;
}

}  // namespace cmdline
