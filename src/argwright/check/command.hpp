// Command and argument declarations of the generic command-line engine.
//
// A grammar is constant data: `Command` and `Arg` are literal types built by
// `constexpr` functions and linked together through `std::span`s into static
// arrays. Declaring a grammar therefore costs no heap allocation and no
// start-up work, and a grammar can be checked at compile time with the
// predicates of "argwright/check/validate.hpp". The members that take a constant
// array, `args<Array>()` and `with_subcommands<Array>()`, check what they
// are given at compile time with no opt-in: a mistake fails to compile with
// the rule, the culprit and the array named, by its variable's name (see
// "argwright/check/validate.hpp").
//
// Example (compiled by the engine's tests, so it stays true):
//
//   inline constexpr argwright::Arg kSetupArgs[] = {
//       argwright::positional("id", "ID").required(),
//       argwright::positional("mode", "MODE").default_value("listen"),
//       argwright::flag("force", "force", "FORCE").with_help("Replace an existing perch"),
//   };
//   inline constexpr auto kSetup =
//       argwright::command("setup", "Register a perch").args<kSetupArgs>();
//   static_assert(argwright::is_sound(kSetup));
//
// The engine knows nothing about any particular program.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "argwright/check/validate.hpp"
#include "argwright/grammar/command_def.hpp"
#include "argwright/tables/arg_openings.hpp"
#include "argwright/tables/subcommand_index.hpp"

namespace argwright {

namespace detail {

// The name of the constant array `Array` ("kAddArgs", without the scopes
// around it), from the compilers' spelling of the template argument in
// __PRETTY_FUNCTION__: g++ writes "[with const auto& Array = ns::kAddArgs;
// ...]", clang "[Array = ns::kAddArgs]".
template <const auto& Array>
constexpr std::string_view array_name() {
  std::string_view f = __PRETTY_FUNCTION__;
  f = f.substr(f.find("Array = ") + 8);
#if defined(__clang__)
  f = f.substr(0, f.rfind(']'));
#else
  std::size_t end = f.find(';');
  if (end == std::string_view::npos) end = f.rfind(']');
  f = f.substr(0, end);
#endif
  const std::size_t scope = f.rfind(':');
  return scope == std::string_view::npos ? f : f.substr(scope + 1);
}

template <const auto& Array>
inline constexpr Words<array_name<Array>().size() + 1> kArrayName{array_name<Array>()};

// The first mistake in an argument array, in a command of no name that
// holds it.
template <const auto& Args>
inline constexpr Problem kArgsProblem = first_problem(command("", "").args(std::span<const Arg>(Args)), kAllGroups);

// The first mistake in each sub-command's tree, named from a command of no
// name that holds them, at the level below it.
template <const auto& Subcommands>
inline constexpr Problem kSubcommandsProblem =
    first_problem(command("", "").with_subcommands(std::span<const Command>(Subcommands)), kAllGroups);

}  // namespace detail

// A mistake fails to compile in `GrammarCheck` (see "argwright/check/validate.hpp"),
// named from the array: "in the sub-commands", "kTopLevel", or "in command",
// "remote add", "in the sub-commands", "kTopLevel". The check, its words and
// the array's name are made only for a mistake.
template <const auto& Subcommands>
constexpr Command Command::with_subcommands() const {
  if constexpr (detail::kSubcommandsProblem<Subcommands>.rule != Rule::kNone) {
    static_assert(detail::GrammarCheckOf<detail::kSubcommandsProblem<Subcommands>, "in the sub-commands",
                                         detail::kArrayName<Subcommands>>::ok);
  }
  Command c = with_subcommands(std::span<const Command>(Subcommands));
  detail::CommandTables::attach(c, &kSubcommandIndex<Subcommands>);
  return c;
}

// A mistake reads "--level", "in the arguments", "kAddArgs".
template <const auto& Args>
constexpr Command Command::args() const {
  if constexpr (detail::kArgsProblem<Args>.rule != Rule::kNone) {
    static_assert(detail::GrammarCheckOf<detail::kArgsProblem<Args>, "in the arguments", detail::kArrayName<Args>>::ok);
  }
  Command c = args(std::span<const Arg>(Args));
  detail::CommandTables::attach(c, &kArgOpenings<Args>, true);
  return c;
}

}  // namespace argwright
