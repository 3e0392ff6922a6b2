// How the engine reads single words, shared by the parser and completion so
// that a completion never offers what the parser would read differently.
// (Sub-commands are found by `find_subcommand` in "cmdline/command.hpp",
// option words told from values by `looks_like_option` in "cmdline/parser.hpp".)
#pragma once

#include <optional>
#include <string_view>

#include "cmdline/command.hpp"

namespace cmdline {

// An option word taken apart: `--name=value` gives name "name" and value
// "value"; `-xvalue` and `-x=value` give name "x" and value "value".
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;  // attached to the option word itself
  bool is_long = false;
};

// `word` must satisfy looks_like_option and must not be "--".
constexpr OptionWord split_option(std::string_view word) noexcept {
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

// The declared argument an option word names, or null.
constexpr const Arg* find_option(const Command& cmd, const OptionWord& option) noexcept {
  const Arg* found = nullptr;
  for (const Arg& a : cmd.arguments) {
    if (option.is_long ? (!a.long_name.empty() && same_name(a.long_name, option.name))
                       : (a.short_name != '\0' && a.short_name == option.name[0]))
      found = &a;
  }
  return found;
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
constexpr bool is_help_option(const OptionWord& option) noexcept {
  return option.is_long ? option.name == "help" : option.name == "h";
}
constexpr bool is_version_option(const Command& cmd, const OptionWord& option) noexcept {
  return !cmd.version.empty() && (option.is_long ? option.name == "version" : option.name == "V");
}

}  // namespace cmdline
