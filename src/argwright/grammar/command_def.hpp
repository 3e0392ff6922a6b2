// The declaration types behind "argwright/check/command.hpp", which is the header
// to include: it also defines the members that check a constant grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "argwright/grammar/arg.hpp"
#include "argwright/grammar/limits.hpp"

namespace argwright {

// What `args<Array>()` and `with_subcommands<Array>()` compile a constant
// array into (see "argwright/tables/"). The declarations only point at them.
struct ArgOpenings;
struct SubcommandIndex;
struct Command;
namespace detail {
struct CommandTables;
}

// Arguments of one command of which exactly one, at most one or at least
// one must be given (tar's -c, -x and -t), named by id.
struct ArgGroup {
  enum class Rule : std::uint8_t { kExactlyOne, kAtMostOne, kAtLeastOne };
  std::string_view name;  // shown where the group is named: "mode"
  std::span<const std::string_view> ids;
  Rule rule = Rule::kExactlyOne;
};

constexpr ArgGroup exactly_one(std::string_view name, std::span<const std::string_view> ids) {
  return {name, ids, ArgGroup::Rule::kExactlyOne};
}
constexpr ArgGroup at_most_one(std::string_view name, std::span<const std::string_view> ids) {
  return {name, ids, ArgGroup::Rule::kAtMostOne};
}
constexpr ArgGroup at_least_one(std::string_view name, std::span<const std::string_view> ids) {
  return {name, ids, ArgGroup::Rule::kAtLeastOne};
}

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
  std::span<const ArgGroup> groups{};

  // The tables the matcher reads, where `with_subcommands<Array>()` and
  // `args<Array>()` compiled them; null for a command given its arrays at
  // run time. A copy of a command may since have been given other arrays, so
  // the engine asks a table whether it still serves them before reading it
  // (see "argwright/tables/table_origin.hpp").
  constexpr const SubcommandIndex* subcommand_table() const noexcept { return subcommand_table_; }
  constexpr const ArgOpenings* argument_table() const noexcept { return argument_table_; }
  // Whether `arguments` are an array that passed the argument rules when
  // `args<Array>()` compiled it, so that the checks of a level above may
  // skip them. The checks cannot ask `argument_table()` for this: with
  // -fsanitize=undefined g++ does not evaluate a constant's address
  // compared with null at compile time.
  constexpr bool arguments_checked() const noexcept { return arguments_checked_; }

  constexpr Command with_version(std::string_view v) const { Command c = *this; c.version = v; return c; }
  constexpr Command with_groups(std::span<const ArgGroup> g) const { Command c = *this; c.groups = g; return c; }
  constexpr Command with_aliases(std::span<const Alias> a) const { Command c = *this; c.aliases = a; return c; }
  constexpr Command hide() const { Command c = *this; c.hidden = true; return c; }
  constexpr Command require_subcommand() const { Command c = *this; c.subcommand_required = true; return c; }
  constexpr Command show_help_on_empty() const { Command c = *this; c.help_on_empty = true; return c; }
  constexpr Command with_subcommands(std::span<const Command> s) const {
    Command c = *this;
    c.subcommands = s;
    c.subcommand_table_ = nullptr;
    return c;
  }
  // Sub-commands from a constant array, found through a table computed at
  // compile time (see "argwright/tables/subcommand_index.hpp").
  template <const auto& Subcommands>
  constexpr Command with_subcommands() const;  // defined in "argwright/check/command.hpp"
  constexpr Command args(std::span<const Arg> a) const {
    Command c = *this;
    c.arguments = a;
    c.argument_table_ = nullptr;
    c.arguments_checked_ = false;
    return c;
  }
  // Arguments from a constant array, whose match slots open from a copy
  // made at compile time (see "argwright/tables/arg_openings.hpp").
  template <const auto& Args>
  constexpr Command args() const;  // defined in "argwright/check/command.hpp"

  constexpr bool has_subcommands() const { return !subcommands.empty(); }

 private:
  friend struct detail::CommandTables;
  const SubcommandIndex* subcommand_table_ = nullptr;
  const ArgOpenings* argument_table_ = nullptr;
  bool arguments_checked_ = false;
};

namespace detail {
// Puts tables on a command: `with_subcommands<Array>()` and `args<Array>()`
// do, and the engine's tests, to show that a table that does not serve its
// command is never trusted.
struct CommandTables {
  static constexpr void attach(Command& c, const SubcommandIndex* subcommands) noexcept {
    c.subcommand_table_ = subcommands;
  }
  static constexpr void attach(Command& c, const ArgOpenings* arguments, bool checked) noexcept {
    c.argument_table_ = arguments;
    c.arguments_checked_ = checked;
  }
};
}  // namespace detail

constexpr Command command(std::string_view name, std::string_view about) {
  Command c;
  c.name = name;
  c.about = about;
  return c;
}

// Name comparison on the parse path. Names differ mostly in length or first
// letter, and checking those inline saves a library call per candidate.
[[gnu::always_inline]] constexpr bool same_name(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}

}  // namespace argwright
