#include "cli/cli.hpp"
#include "cli/convert.hpp"
#include "cli/grammar/root.hpp"
#include "cmdline/parser.hpp"

namespace cli {
namespace {

std::expected<Cli, ParseError> parse_words(cmdline::ArgList words) {
  const cmdline::Command root = build_root_command();
  cmdline::Matches matches;
  if (auto matched = cmdline::parse(root, words, matches); !matched) return std::unexpected(std::move(matched.error()));
  std::expected<Cli, ParseError> parsed{std::in_place};
  if (auto error = read_cli(matches.root(), *parsed)) {
    // The matches and their definition are done with; a fresh definition
    // gives the error the root's usage line and help hint.
    const cmdline::Command fresh = build_root_command();
    return std::unexpected(cmdline::format_error(fresh, words.empty() ? std::string_view{} : words[0], error->kind,
                                                 std::move(error->message)));
  }
  return parsed;
}

}  // namespace

cmdline::Command build_root_command() noexcept { return grammar::kRoot; }

std::expected<Cli, ParseError> parse_args(const std::vector<std::string>& arguments) {
  return parse_words(cmdline::ArgList(std::span<const std::string>(arguments)));
}

std::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> arguments) {
  return parse_words(cmdline::ArgList(std::span<const std::string_view>(arguments.begin(), arguments.size())));
}

std::expected<Cli, ParseError> parse_args(std::span<const std::string_view> arguments) {
  return parse_words(cmdline::ArgList(arguments));
}

std::expected<Cli, ParseError> parse_args(int argc, const char* const* argv) {
  const std::size_t count = argc > 0 && argv != nullptr ? static_cast<std::size_t>(argc) : 0;
  return parse_words(cmdline::ArgList(std::span<const char* const>(argv, count)));
}

}  // namespace cli
