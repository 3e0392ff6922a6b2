/*
 * Fills kiv's records from parser matches by handing each one to the engine's readers. A
 * conversion starts from a default-constructed record and returns it, or moves the reader's error
 * into std::unexpected. Command-name lookup uses the grammar tables alone.
 */
#include "cli/convert.hpp"

#include <utility>

namespace cli {
namespace {

template <class V>
std::expected<V, ConversionError> variant_from_matches(argwright::MatchesView parent) {
  V out;
  if (auto error = argwright::read_variant(parent, out)) return std::unexpected(std::move(*error));
  return out;
}

}  // namespace

bool is_command_name(std::string_view name) noexcept {
  const std::size_t i = argwright::find_subcommand(grammar::kRoot, name);
  // The npos test must come first, as it guards the table index. Comparing names then rejects an
  // alias: `deliver` belongs to `send`, so it yields false.
  return i != argwright::SubcommandIndex::npos && grammar::kTopLevelCommands[i].name == name;
}

std::expected<Commands, ConversionError> commands_from_matches(argwright::MatchesView root) {
  return variant_from_matches<Commands>(root);
}

std::expected<LiveCommands, ConversionError> live_commands_from_matches(argwright::MatchesView live) {
  return variant_from_matches<LiveCommands>(live);
}

std::optional<ConversionError> read_cli(argwright::MatchesView root, Cli& cli) {
  return argwright::read_record(root, cli);
}

std::expected<Cli, ConversionError> cli_from_matches(argwright::MatchesView root) {
  Cli cli;
  if (auto error = read_cli(root, cli)) return std::unexpected(std::move(*error));
  return cli;
}

}  // namespace cli
