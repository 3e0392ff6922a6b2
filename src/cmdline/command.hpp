// Command and argument declarations of the generic command-line engine.
//
// A grammar is constant data: `Command` and `Arg` are literal types built by
// `constexpr` functions and linked together through `std::span`s into static
// arrays. Declaring a grammar therefore costs no heap allocation and no
// start-up work, and a grammar can be checked at compile time with the
// predicates of "cmdline/validate.hpp". The members that take a constant
// array, `args<Array>()` and `with_subcommands<Array>()`, check what they
// are given at compile time with no opt-in: a mistake fails to compile with
// the rule, the command and the culprit named (see "cmdline/validate.hpp").
//
// Example (compiled by the engine's tests, so it stays true):
//
//   inline constexpr cmdline::Arg kSetupArgs[] = {
//       cmdline::positional("id", "ID").required(),
//       cmdline::positional("mode", "MODE").default_value("listen"),
//       cmdline::flag("force", "force", "FORCE").with_help("Replace an existing perch"),
//   };
//   inline constexpr auto kSetup =
//       cmdline::command("setup", "Register a perch").args<kSetupArgs>();
//   static_assert(cmdline::is_sound(kSetup));
//
// The engine knows nothing about any particular program.
#pragma once

#include "cmdline/command_def.hpp"
#include "cmdline/validate.hpp"

namespace cmdline {

namespace detail {

template <const auto& Args>
constexpr Problem args_problem() {
  return first_problem(command("", "").args(std::span<const Arg>(Args)), kAllGroups);
}

// Each sub-command's tree, named from the command that holds it, at the
// level below it.
template <const auto& Subcommands>
constexpr Problem subcommands_problem() {
  const Command holder = command("", "").with_subcommands(std::span<const Command>(Subcommands));
  return first_problem(holder, kAllGroups);
}

}  // namespace detail

template <const auto& Subcommands>
constexpr Command Command::with_subcommands() const {
  static_assert(GrammarCheck<detail::subcommands_problem<Subcommands>()>::ok);
  Command c = with_subcommands(std::span<const Command>(Subcommands));
  c.index = &kSubcommandIndex<Subcommands>;
  return c;
}

template <const auto& Args>
constexpr Command Command::args() const {
  static_assert(GrammarCheck<detail::args_problem<Args>()>::ok);
  Command c = args(std::span<const Arg>(Args));
  c.openings = &kArgOpenings<Args>;
  c.arguments_checked = true;
  return c;
}

}  // namespace cmdline
