// Command and argument declarations of the generic command-line engine.
//
// A grammar is constant data: `Command` and `Arg` are literal types built by
// `constexpr` functions and linked together through `std::span`s into static
// arrays. Declaring a grammar therefore costs no heap allocation and no
// start-up work, and a grammar can be checked at compile time with the
// predicates of "cmdline/validate.hpp".
//
// Example:
//
//   inline constexpr cmdline::Arg kSetupArgs[] = {
//       cmdline::positional("id").required(),
//       cmdline::positional("mode").default_value("listen"),
//   };
//   inline constexpr auto kSetup =
//       cmdline::command("setup", "Register a perch").args(kSetupArgs);
//
// The engine knows nothing about any particular program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cmdline {

enum class ValueType : std::uint8_t {
  kText,  // any word, which must be valid UTF-8
  kU64,   // decimal digits, 0 to 18446744073709551615
  kU32,   // decimal digits, 0 to 4294967295
  kPath,  // any non-empty word, bytes kept as given
  kFlag,  // no value: present means true
};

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
  std::string_view default_text;  // parsed by `type` when the argument is absent
  bool has_default = false;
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
    return a;
  }
  constexpr Arg with_help(std::string_view text) const { Arg a = *this; a.help = text; return a; }
  constexpr Arg with_type(ValueType t) const { Arg a = *this; a.type = t; return a; }
  constexpr Arg trailing() const { Arg a = *this; a.kind = ArgKind::kTrailing; return a; }
  constexpr Arg with_short(char c) const { Arg a = *this; a.short_name = c; return a; }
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

  constexpr Command with_version(std::string_view v) const { Command c = *this; c.version = v; return c; }
  constexpr Command with_aliases(std::span<const Alias> a) const { Command c = *this; c.aliases = a; return c; }
  constexpr Command hide() const { Command c = *this; c.hidden = true; return c; }
  constexpr Command require_subcommand() const { Command c = *this; c.subcommand_required = true; return c; }
  constexpr Command show_help_on_empty() const { Command c = *this; c.help_on_empty = true; return c; }
  constexpr Command with_subcommands(std::span<const Command> s) const { Command c = *this; c.subcommands = s; return c; }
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

// Limits of the fixed-size match storage; `validate` checks a grammar against them.
inline constexpr std::size_t kMaxArgsPerCommand = 16;
inline constexpr std::size_t kMaxDepth = 4;  // the root and up to three nested sub-commands

}  // namespace cmdline
