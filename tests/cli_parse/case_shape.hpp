// The shape every cli_parse case shares: parse, require a command, select
// the expected alternative, then check fields one at a time.
//
// Each step is a plain function returning either the value the case goes on
// with or a `Failure` (message and source position). The CASE_* macros turn
// a failure into the case's fatal failure and leave the case at once, the way
// ASSERT_* does; everything else is ordinary code, so the shape test can feed
// the steps any parse result, including records parse_args never returns.
#pragma once

#include <gtest/gtest.h>

#include <expected>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/cli.hpp"

namespace cli_parse {

using ParseResult = std::expected<cli::Cli, cli::ParseError>;

// Why a case stops, and the check that stopped it.
struct Failure {
  std::string message;
  std::source_location where;
};

// The outcome of a step that yields a value.
template <class T>
using Step = std::expected<T, Failure>;

inline constexpr std::string_view kParseFailed = "parse_args was expected to succeed but failed";
inline constexpr std::string_view kCommandAbsent = "the parsed Cli was expected to hold a command but holds none";

// Makes `failure` the running test's fatal failure. Only the macros below
// call it, each right before leaving the case.
inline void report(const Failure& failure) {
  GTEST_FAIL_AT(failure.where.file_name(), static_cast<int>(failure.where.line())) << failure.message;
}

// The parse succeeded and produced a command.
inline Step<const cli::Commands*> expect_command(const ParseResult& parsed,
                                                 std::source_location where = std::source_location::current()) {
  if (!parsed) return std::unexpected(Failure{std::string(kParseFailed) + ": " + parsed.error().debug_string(), where});
  if (!parsed->command) return std::unexpected(Failure{std::string(kCommandAbsent), where});
  return &*parsed->command;
}

// The command is the top-level `Alternative`. On a mismatch the message is
// `wrong_text` followed by the text form of whatever was parsed.
template <class Alternative>
Step<const Alternative*> expect_alternative(const ParseResult& parsed, std::string_view wrong_text,
                                            std::source_location where = std::source_location::current()) {
  auto command = expect_command(parsed, where);
  if (!command) return std::unexpected(std::move(command.error()));
  if (const auto* alternative = std::get_if<Alternative>(*command)) return alternative;
  return std::unexpected(Failure{std::string(wrong_text) + cli::to_text(**command), where});
}

// The command is Live holding `LiveAlternative`. A command that is not Live and a Live
// holding another sub-command are the same mistake, and both show the whole
// parsed command, Live wrapper included, so the two can be told apart.
template <class LiveAlternative>
Step<const LiveAlternative*> expect_live_alternative(const ParseResult& parsed, std::string_view wrong_text,
                                                     std::source_location where = std::source_location::current()) {
  auto command = expect_command(parsed, where);
  if (!command) return std::unexpected(std::move(command.error()));
  if (const auto* live = std::get_if<cli::Commands::Live>(*command))
    if (const auto* alternative = std::get_if<LiveAlternative>(&live->command)) return alternative;
  return std::unexpected(Failure{std::string(wrong_text) + cli::to_text(**command), where});
}

// An equality check of one parsed field against the expected constant. The
// constant takes the field's type, so that both sides print with the same
// text form: "x" beside an optional field reads Some("x"), std::nullopt None.
template <class T>
std::optional<Failure> equal(const T& left, const std::type_identity_t<T>& right,
                             std::source_location where = std::source_location::current()) {
  if (left == right) return std::nullopt;
  return Failure{"assertion `left == right` failed\n  left: " + cli::to_text(left) + "\n right: " + cli::to_text(right),
                 where};
}

// A plain assertion; `text` is the asserted condition as written.
inline std::optional<Failure> holds(bool condition, std::string_view text,
                                    std::source_location where = std::source_location::current()) {
  if (condition) return std::nullopt;
  return Failure{"assertion failed: " + std::string(text), where};
}

// Any parse error is the expected outcome; a record of any kind is not.
inline std::optional<Failure> expect_rejected(const ParseResult& parsed, std::string_view message,
                                              std::source_location where = std::source_location::current()) {
  if (!parsed) return std::nullopt;
  return Failure{std::string(message), where};
}

}  // namespace cli_parse

// Ends the case with the failure of `check`, if any.
#define CASE_CHECK(check)                                                                    \
  do {                                                                                       \
    if (auto case_failure_ = (check)) return ::cli_parse::report(*case_failure_);            \
  } while (false)

// Binds `name` to what `step` yields, or ends the case with its failure.
#define CASE_BIND(name, step)                                                         \
  auto name##_step_ = (step);                                                         \
  if (!name##_step_) return ::cli_parse::report(name##_step_.error());                \
  const auto& name = **name##_step_

// Ends the case with the failure of `step`, if any, and drops its value.
#define CASE_REQUIRE(step)                                                                   \
  do {                                                                                       \
    if (auto case_step_ = (step); !case_step_) return ::cli_parse::report(case_step_.error()); \
  } while (false)

// `left == right`; the right side may be a braced list: CASE_EQ(v, {"a", "b"}).
#define CASE_EQ(left, ...) CASE_CHECK(::cli_parse::equal(left, __VA_ARGS__))

// A plain assertion whose failure shows the condition as written.
#define CASE_ASSERT(...) CASE_CHECK(::cli_parse::holds(static_cast<bool>(__VA_ARGS__), #__VA_ARGS__))
