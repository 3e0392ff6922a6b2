// From a record back to the words that parse to it.
//
// The tool starts some of its own commands (the Psyche wrapper that
// `live start` runs, the Spine and Touch wrappers, the echo commune handler)
// and builds their argument lists from typed values:
//
//   cli::Commands wrapper = cli::Commands::PsycheWrapper{"waffle", 600, 3, "-session 1"};
//   auto words = cli::to_args(wrapper);
//   // {"kiv", "_psyche-wrapper", "waffle", "600", "3", "--", "-session 1"}
//
// `parse_args(*to_args(c))` gives a record equal to `c` for every record that
// any argument list can give. The words are the shortest that do so: defaults
// and absent values are left out, flags are written only when true, a value
// that would read as an option is attached (`--name=-x`), and `--` comes
// before the first positional that would read as an option. Options stand
// before positionals that `--` or a trailing list would swallow.
//
// A value no argument list can carry fails with an error that names the field
// instead of giving words that parse to something else: a NUL byte (an argv
// word ends at one), a text that is not valid UTF-8, an empty path, and an
// optional positional that is absent while a later one is given (positionals
// are matched in order; no kiv command has such a pair today).
//
// `to_shell_line` joins words into one command line for POSIX sh, for logs
// and `sh -c`: each word is quoted so that sh splits the line back into the
// same words. All of this is the engine's (see "argwright/records/record_to_args.hpp")
// for kiv's records.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/records.hpp"
#include "argwright/records/record_to_args.hpp"

namespace cli {

// Why a record has no argument list.
using ArgsError = argwright::ArgsError;

// The argument list, program name "kiv" first, that parses to `command`.
std::expected<std::vector<std::string>, ArgsError> to_args(const Commands& command);

using argwright::shell_quote;
using argwright::to_shell_line;

// The argument list of `command` as one shell line.
std::expected<std::string, ArgsError> to_shell_line(const Commands& command);

}  // namespace cli
