// From the parser's matches to kiv's records: the engine's record
// conversion (see "argwright/records/record_from_matches.hpp") for `Cli`, `Commands`
// and `LiveCommands`.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "cli/records.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/records/record_from_matches.hpp"

namespace cli {

using ConversionError = argwright::ConversionError;

// Root matches to a `Cli`; `command` is absent when no sub-command, or one
// that is not a top-level command name (such as "help"), was selected.
std::expected<Cli, ConversionError> cli_from_matches(argwright::MatchesView root);
// The same into a record the caller holds, so that it is built in place.
std::optional<ConversionError> read_cli(argwright::MatchesView root, Cli& cli);

// True exactly for the 28 top-level command names; aliases are not names.
bool is_command_name(std::string_view name) noexcept;

// Root matches with a selected sub-command to its `Commands` alternative.
std::expected<Commands, ConversionError> commands_from_matches(argwright::MatchesView root);

// Matches of `live` to its `LiveCommands` alternative.
std::expected<LiveCommands, ConversionError> live_commands_from_matches(argwright::MatchesView live);

}  // namespace cli
