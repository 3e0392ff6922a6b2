// How the engine reads single words, shared by the parser and completion so
// that a completion never offers what the parser would read differently.
// (Sub-commands are found by `find_subcommand` in "argwright/tables/subcommand_index.hpp",
// option words told from values by `looks_like_option` in "argwright/walk/parser.hpp".)
#pragma once

#include <optional>
#include <string_view>

#include "argwright/grammar/command_def.hpp"
#include "argwright/grammar/spelling.hpp"

namespace argwright {

// An option word taken apart: `--name=value` gives name "name" and value
// "value"; `-xvalue` and `-x=value` give name "x" and value "value".
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;  // attached to the option word itself
  bool is_long = false;
};

// `word` must satisfy looks_like_option and must not be "--".
[[gnu::always_inline]] constexpr OptionWord split_option(std::string_view word) noexcept {
  OptionWord out;
  if (word[1] == '-') {
    out.is_long = true;
    const std::string_view body = word.substr(2);
    const auto eq = body.find('=');
    out.name = body.substr(0, eq);
    if (eq != std::string_view::npos) out.value = body.substr(eq + 1);
  } else {
    out.name = word.substr(1, 1);
    if (word.size() > 2) out.value = word[2] == '=' ? word.substr(3) : word.substr(2);
  }
  return out;
}

// Whether `a` is named by `option`: its long name or a long alias, or its
// short name.
constexpr bool names_by_alias(const Arg& a, const OptionWord& option) noexcept {
  for (const Alias& alias : a.long_aliases)
    if (same_name(alias.name, option.name)) return true;
  return false;
}
[[gnu::always_inline]] constexpr bool names_arg(const Arg& a, const OptionWord& option) noexcept {
  if (!option.is_long) return a.short_name != '\0' && a.short_name == option.name[0];
  if (!a.long_name.empty() && same_name(a.long_name, option.name)) return true;
  return !a.long_aliases.empty() && names_by_alias(a, option);
}

// The declared argument an option word names, or null.
[[gnu::always_inline]] constexpr const Arg* find_option(const Command& cmd, const OptionWord& option) noexcept {
  for (const Arg& a : cmd.arguments)
    if (names_arg(a, option)) return &a;
  return nullptr;
}

// The negatable flag that `--no-NAME` turns off, or null.
constexpr const Arg* find_negated(const Command& cmd, const OptionWord& option) noexcept {
  if (!option.is_long || !option.name.starts_with("no-")) return nullptr;
  const OptionWord positive{option.name.substr(3), std::nullopt, true};
  for (const Arg& a : cmd.arguments)
    if (a.is_negatable && names_arg(a, positive)) return &a;
  return nullptr;
}

// A word of short options such as `-abc` is read a letter at a time: each
// letter names an option, and one that takes a value takes the rest of the
// word as its value (`-abo value`, `-aboVALUE`, `-abo=VALUE`).
//
// What the short option at `pos` of `word` has attached: for one that takes
// a value, the rest of the word, past an '=' right after the letter; for a
// flag only what follows such an '=', since other letters after a flag are
// more options. Nothing when the option has nothing attached.
constexpr std::optional<std::string_view> attached_value(std::string_view word, std::size_t pos,
                                                         bool takes_value) noexcept {
  const std::size_t next = pos + 1;
  if (next < word.size() && word[next] == '=') return word.substr(next + 1);
  if (takes_value && next < word.size()) return word.substr(next);
  return std::nullopt;
}

// The letter at `pos` of a word of short options, as an option word of its
// own, for `find_option`, `is_help_option` and `is_version_option`.
constexpr OptionWord short_letter(std::string_view word, std::size_t pos) noexcept {
  return OptionWord{word.substr(pos, 1), std::nullopt, false};
}

// Whether an option word asks for help or the version, which the engine
// answers itself on every command (the version only where one is set).
// A grammar that declares one of these names for an argument of its own
// takes it over: the parser looks for declared arguments first.
constexpr bool is_help_option(const OptionWord& option) noexcept {
  return option.is_long ? option.name == "help" : option.name == "h";
}
constexpr bool is_version_option(const Command& cmd, const OptionWord& option) noexcept {
  return !cmd.version.empty() && (option.is_long ? option.name == "version" : option.name == "V");
}

// The engine's -h/--help and -V/--version as `cmd` offers them: without a
// name that an argument of `cmd` takes. Neither name left reads as an
// argument without names (`is_positional`).
constexpr Arg builtin_option_of(const Command& cmd, const Arg& builtin) noexcept {
  Arg a = builtin;
  if (find_option(cmd, OptionWord{builtin.long_name, std::nullopt, true}) != nullptr) a.long_name = {};
  if (find_option(cmd, OptionWord{std::string_view(&builtin.short_name, 1), std::nullopt, false}) != nullptr)
    a.short_name = '\0';
  return a;
}
constexpr Arg help_option_of(const Command& cmd) noexcept { return builtin_option_of(cmd, kHelpOption); }
constexpr Arg version_option_of(const Command& cmd) noexcept { return builtin_option_of(cmd, kVersionOption); }

}  // namespace argwright
