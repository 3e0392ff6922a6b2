// From the parser's matches to typed records.
//
// The alternative is chosen by comparing the selected sub-command's name with
// the alternatives' command words in declaration order (exact, byte for byte;
// the matches always hold names, never aliases). Fields are then read in
// declaration order under their own names as argument ids; the first field
// that cannot be read stops the conversion with an error. Errors come back
// raw (kind and an undecorated message); `parse_args` decorates them.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "cli/records.hpp"
#include "cmdline/error.hpp"
#include "cmdline/matches.hpp"

namespace cli {

struct ConversionError {
  cmdline::ErrorKind kind;
  std::string message;
};

// Root matches to a `Cli`; `command` is absent when no sub-command, or one
// that is not a top-level command name (such as "help"), was selected.
std::expected<Cli, ConversionError> cli_from_matches(cmdline::MatchesView root);

// True exactly for the 28 top-level command names; aliases are not names.
bool is_command_name(std::string_view name) noexcept;

// Root matches with a selected sub-command to its `Commands` alternative.
std::expected<Commands, ConversionError> commands_from_matches(cmdline::MatchesView root);

// Matches of `live` to its `LiveCommands` alternative.
std::expected<LiveCommands, ConversionError> live_commands_from_matches(cmdline::MatchesView live);

}  // namespace cli
