// Command and argument declarations of the generic command-line engine.
//
// A grammar is constant data: `Command` and `Arg` are literal types built by
// `constexpr` functions and linked together through `std::span`s into static
// arrays. Declaring a grammar therefore costs no heap allocation and no
// start-up work, and a grammar can be checked at compile time with the
// predicates of "cmdline/validate.hpp".
//
// Example (compiled by the engine's tests, so it stays true):
//
//   inline constexpr cmdline::Arg kSetupArgs[] = {
//       cmdline::positional("id", "ID").required(),
//       cmdline::positional("mode", "MODE").default_value("listen"),
//       cmdline::flag("force", "force", "FORCE").with_help("Replace an existing perch"),
//   };
//   inline constexpr auto kSetup =
//       cmdline::command("setup", "Register a perch").args(kSetupArgs);
//   static_assert(cmdline::is_sound(kSetup));
//
// The engine knows nothing about any particular program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cmdline/subcommand_index.hpp"
#include "cmdline/value.hpp"

namespace cmdline {

enum class ArgKind : std::uint8_t {
  kSingle,    // takes exactly one value
  kSetTrue,   // a flag: takes no value, stores true when present, false when absent
  kTrailing,  // a positional list that, once started, takes every later word
};

// One argument. It is positional when it has neither a long nor a short name.
struct Arg {
  std::string_view id;
  std::string_view value_name;  // shown in usage and help, e.g. "SESSION_ID"
  std::string_view help;        // may be empty
  ValueType type = ValueType::kText;
  ArgKind kind = ArgKind::kSingle;
  std::string_view default_text;  // as help shows it
  bool has_default = false;
  // The default as the parser stores it, read from `default_text` by `type`
  // when the argument is declared (at compile time for a constant grammar),
  // so that no parse reads it again. False when the text is no value of the
  // type: validation rejects such a grammar, and the parser fails on it.
  bool default_is_valid = false;
  std::uint64_t default_number = 0;  // u64 and u32 defaults
  bool is_required = false;
  std::string_view long_name;  // without the leading "--"
  char short_name = '\0';      // without the leading "-"

  constexpr bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  constexpr bool takes_value() const { return kind != ArgKind::kSetTrue; }

  constexpr Arg required() const { Arg a = *this; a.is_required = true; return a; }
  constexpr Arg default_value(std::string_view text) const {
    Arg a = *this;
    a.default_text = text;
    a.has_default = true;
    return a.with_typed_default();
  }
  constexpr Arg with_help(std::string_view text) const { Arg a = *this; a.help = text; return a; }
  constexpr Arg with_type(ValueType t) const { Arg a = *this; a.type = t; return a.with_typed_default(); }
  constexpr Arg trailing() const { Arg a = *this; a.kind = ArgKind::kTrailing; return a; }
  constexpr Arg with_short(char c) const { Arg a = *this; a.short_name = c; return a; }

 private:
  // Either order of `with_type` and `default_value` gives the same argument.
  constexpr Arg with_typed_default() const {
    Arg a = *this;
    if (!a.has_default) return a;
    a.default_is_valid = value_problem(a.type, a.default_text).empty();
    const bool is_number = a.type == ValueType::kU64 || a.type == ValueType::kU32;
    a.default_number = is_number ? parse_unsigned(a.default_text, max_of(a.type)).value_or(0) : 0;
    return a;
  }
};

// A positional argument taking one text value.
constexpr Arg positional(std::string_view id, std::string_view value_name) {
  Arg a;
  a.id = id;
  a.value_name = value_name;
  return a;
}

// A named argument taking one value: `--long-name VALUE`.
constexpr Arg option(std::string_view id, std::string_view long_name, std::string_view value_name) {
  Arg a = positional(id, value_name);
  a.long_name = long_name;
  return a;
}

// A flag that sets true: `--long-name`.
constexpr Arg flag(std::string_view id, std::string_view long_name, std::string_view value_name) {
  Arg a = option(id, long_name, value_name);
  a.type = ValueType::kFlag;
  a.kind = ArgKind::kSetTrue;
  return a;
}

struct Alias {
  std::string_view name;
  bool shown = false;  // shown aliases are listed in help; hidden ones only match
};

struct Command {
  std::string_view name;
  std::string_view about;
  std::string_view version;  // non-empty: the command answers -V/--version
  std::span<const Alias> aliases;
  bool hidden = false;
  bool subcommand_required = false;
  bool help_on_empty = false;  // given no words at all, answer with this command's help
  std::span<const Command> subcommands;
  std::span<const Arg> arguments;
  const SubcommandIndex* index = nullptr;  // set with `with_subcommands<Array>()`

  constexpr Command with_version(std::string_view v) const { Command c = *this; c.version = v; return c; }
  constexpr Command with_aliases(std::span<const Alias> a) const { Command c = *this; c.aliases = a; return c; }
  constexpr Command hide() const { Command c = *this; c.hidden = true; return c; }
  constexpr Command require_subcommand() const { Command c = *this; c.subcommand_required = true; return c; }
  constexpr Command show_help_on_empty() const { Command c = *this; c.help_on_empty = true; return c; }
  constexpr Command with_subcommands(std::span<const Command> s) const {
    Command c = *this;
    c.subcommands = s;
    c.index = nullptr;
    return c;
  }
  // Sub-commands from a constant array, found through a table computed at
  // compile time (see "cmdline/subcommand_index.hpp").
  template <const auto& Subcommands>
  constexpr Command with_subcommands() const {
    Command c = with_subcommands(std::span<const Command>(Subcommands));
    c.index = &kSubcommandIndex<Subcommands>;
    return c;
  }
  constexpr Command args(std::span<const Arg> a) const { Command c = *this; c.arguments = a; return c; }

  constexpr bool has_subcommands() const { return !subcommands.empty(); }
};

constexpr Command command(std::string_view name, std::string_view about) {
  Command c;
  c.name = name;
  c.about = about;
  return c;
}

// Name comparison on the parse path. Names differ mostly in length or first
// letter, and checking those inline saves a library call per candidate.
constexpr bool same_name(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}

// The position in `cmd.subcommands` of the sub-command that `word` names
// exactly (its name or an alias), or `SubcommandIndex::npos`.
constexpr std::size_t find_subcommand(const Command& cmd, std::string_view word) noexcept {
  if (cmd.index != nullptr && cmd.index->serves(cmd.subcommands.data(), cmd.subcommands.size()))
    return cmd.index->find(word);
  for (std::size_t i = 0; i < cmd.subcommands.size(); ++i) {
    const Command& sub = cmd.subcommands[i];
    if (same_name(sub.name, word)) return i;
    for (const Alias& alias : sub.aliases)
      if (same_name(alias.name, word)) return i;
  }
  return SubcommandIndex::npos;
}

// Limits of the fixed-size match storage; `validate` checks a grammar against them.
inline constexpr std::size_t kMaxArgsPerCommand = 16;
inline constexpr std::size_t kMaxDepth = 4;  // the root and up to three nested sub-commands

}  // namespace cmdline
