#include "cli/cli.hpp"
#include "cli/convert.hpp"
#include "cli/grammar/root.hpp"
#include "cmdline/parser.hpp"

namespace cli {
namespace {

// One result object, returned from every path, so that the record is built
// where the caller receives it and never moved.
std::expected<Cli, ParseError> parse_words(cmdline::ArgList words) {
  // From `Cli{}`, not `Cli()`: value-initialising the record would first zero
  // the whole of its variant's storage.
  std::expected<Cli, ParseError> parsed{std::in_place, Cli{}};
  cmdline::Matches matches;
  if (auto matched = cmdline::parse(grammar::kRoot, words, matches); !matched) {
    parsed = std::unexpected(std::move(matched.error()));
  } else if (auto error = read_cli(matches.root(), *parsed)) {
    // The matches and their definition are done with; a fresh definition
    // gives the error the root's usage line and help hint.
    const cmdline::Command fresh = build_root_command();
    parsed = std::unexpected(cmdline::format_error(fresh, words.empty() ? std::string_view{} : words[0], error->kind,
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
