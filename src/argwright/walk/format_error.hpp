// Errors raised outside the parser, by code that reads the matches (the
// records' conversion among it), made to read as the parser's own: the
// same headline, usage and closing line, for the command they concern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/walk/matches.hpp"

namespace argwright {

// Formats an error raised outside the parser (by code that reads the matches)
// against `root`, so that it carries the same decoration as the parser's own.
Error format_error(const Command& root, std::string_view first_word, ErrorKind kind, std::string detail);
// The same against the command that `matches` (a parse of the words against
// `root`) selected `level` levels below the root, 0 being the root itself,
// so that the usage shown is that of the command the error concerns. Each
// command is found at the index the parser kept once its name confirms it,
// else by name (matches built by hand); the path ends at a name none of
// the commands has.
Error format_error(const Command& root, const Matches& matches, std::size_t level, ErrorKind kind,
                   std::string detail);

}  // namespace argwright
