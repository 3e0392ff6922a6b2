// The `kiv` command-line grammar.
//
// `parse_args` turns an argument list (program name first) into a `Cli`
// record, or into a `ParseError`:
//
//   auto parsed = cli::parse_args({"kiv", "poll", "myid", "--timeout", "250"});
//   if (!parsed) {
//     // parsed.error().kind(): one of ErrorKind; .message(): ready to show.
//   } else if (auto* poll = std::get_if<cli::Commands::Poll>(&*parsed->command)) {
//     // poll->timeout == 250
//   }
//
// Contract:
//  - Every outcome is a value. Help (-h, --help, `help [COMMAND]...`), the
//    version (-V, --version) and the help shown for `kiv` or `kiv live` alone
//    come back as errors of kind HelpShown, VersionShown and HelpOnEmptyInput
//    whose message is the text to show. Nothing is printed, nothing exits,
//    nothing throws (std::bad_alloc aside).
//  - The first word is not matched; messages show its file-name part as the
//    program name ("kiv" when the list is empty).
//  - Command words match exactly: no abbreviation, no other letter case.
//    Hidden commands parse like shown ones; aliases select their command.
//  - Input is untrusted: integers are ASCII decimal within their type's range,
//    text values must be valid UTF-8, paths keep their bytes and must not be
//    empty. Anything else fails with ValueInvalid; no input crashes the parser
//    or yields a wrong record.
//  - A successful parse always has a command.
//  - No global state: the grammar is constant data, and any number of threads
//    may parse at once.
//
// The records and their text form are in "cli/records.hpp" and
// "cli/text_form.hpp"; the conversion from matches in "cli/convert.hpp"; the
// way back, from a record to its argument list, in "cli/to_args.hpp".
#pragma once

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/records.hpp"
#include "cli/text_form.hpp"
#include "cli/to_args.hpp"
#include "cli/version.hpp"
#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"

namespace cli {

using ErrorKind = argwright::ErrorKind;

// Why a parse produced no record. kind() and message() are the contract;
// word_index() is the offending word's index in the argument list, when one
// word is to blame; suggestions() holds "did you mean" names; render()
// decorates the message for a terminal.
using ParseError = argwright::Error;

// The complete root command definition. It is constant data: building it
// allocates nothing, and each call returns an independent value.
argwright::Command build_root_command() noexcept;

std::expected<Cli, ParseError> parse_args(const std::vector<std::string>& arguments);
std::expected<Cli, ParseError> parse_args(std::initializer_list<std::string_view> arguments);
std::expected<Cli, ParseError> parse_args(std::span<const std::string_view> arguments);
std::expected<Cli, ParseError> parse_args(int argc, const char* const* argv);

}  // namespace cli
