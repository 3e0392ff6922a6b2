/*
 * Accepts a command line in four shapes, views each as an `argwright::ArgList`, and sends them
 * through one helper, so the overloads share a single parse into `Cli`.
 */
#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"
#include "argwright/records/records.hpp"

namespace cli {
namespace {

std::expected<Cli, ParseError> parse_words(argwright::ArgList words) { return argwright::parse_record<Cli>(words); }

}  // namespace

argwright::Command build_root_command() noexcept { return grammar::kRoot; }

std::expected<Cli, ParseError> parse_args(const std::vector<std::string>& arguments) {
  return parse_words(argwright::ArgList(std::span<const std::string>(arguments)));
}

std::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> arguments) {
  // The list's backing array lives only for the caller's full expression, which suffices because
  // the returned records own their strings.
  return parse_words(argwright::ArgList(std::span<const std::string_view>(arguments.begin(), arguments.size())));
}

std::expected<Cli, ParseError> parse_args(std::span<const std::string_view> arguments) {
  return parse_words(argwright::ArgList(arguments));
}

std::expected<Cli, ParseError> parse_args(int argc, const char* const* argv) {
  // A negative `argc` would convert to a huge size, and a null `argv` has no words to view, so
  // either gives an empty list.
  const std::size_t count = argc > 0 && argv != nullptr ? static_cast<std::size_t>(argc) : 0;
  return parse_words(argwright::ArgList(std::span<const char* const>(argv, count)));
}

}  // namespace cli
