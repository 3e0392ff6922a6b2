// From the parser's matches to typed records.
//
// Alternative I of a record variant is command I of its table (see
// "cli/bound.hpp"), so the alternative is the one at the index the parser
// kept for the selected sub-command; matches built by hand, which may hold a
// name alone, are looked up by that name (exact, byte for byte; a name,
// never an alias). Fields are then read in declaration order, each from the
// slot at its argument's declaration index; the first field that cannot be
// read stops the conversion with an error. Errors come back raw (kind and an
// undecorated message); `parse_args` decorates them.
#pragma once

#include <expected>
#include <optional>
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
// The same into a record the caller holds, so that it is built in place.
std::optional<ConversionError> read_cli(cmdline::MatchesView root, Cli& cli);

// True exactly for the 28 top-level command names; aliases are not names.
bool is_command_name(std::string_view name) noexcept;

// Root matches with a selected sub-command to its `Commands` alternative.
std::expected<Commands, ConversionError> commands_from_matches(cmdline::MatchesView root);

// Matches of `live` to its `LiveCommands` alternative.
std::expected<LiveCommands, ConversionError> live_commands_from_matches(cmdline::MatchesView live);

}  // namespace cli
