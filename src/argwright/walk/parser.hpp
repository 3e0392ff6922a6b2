// Matching an argument list against a declared command tree.
//
// The parser walks the words once, left to right:
//  - words[0] is the program name and is not matched; usage and help show
//    its file-name part;
//  - a word in command position selects the sub-command whose name or alias
//    equals it exactly (no abbreviation, case-sensitive); the matches record
//    the name, never the alias; `help [COMMAND]...` answers with help;
//  - `--name value`, `--name=value`, `-x value`, `-xvalue`, `-x=value` give
//    named arguments, before, between or after positionals; a flag takes no
//    value; a value that looks like an option must be attached with `=`;
//  - short flags run together: `-abc` is `-a -b -c`, and the last letter may
//    take a value as a single one does (`-abo value`, `-aboVALUE`,
//    `-abo=VALUE`); an error in such a word blames the letter at fault;
//  - a repeated option adds a value each time it is given, a counted flag
//    counts, a negatable flag's `--no-NAME` turns it off (the last wins); an
//    option with an optional value takes one only when it is attached;
//  - a global option is accepted by every command below the one declaring it
//    and is stored there;
//  - `--` ends option parsing for the current command;
//  - other words fill positionals in declaration order; a trailing list, once
//    its first word is taken, takes every later word, `--help` included; a
//    repeated positional takes words among which options are still read; a
//    positional declared `last()` takes only words after `--`;
//  - '-' alone, and '-' followed by a digit (`-5`, `-1.5`), are values,
//    for an option or a positional alike (`looks_like_option`), unless the
//    digit is a declared short name (`ls -1`); where a signed or decimal
//    number is expected, any negative number is a value (`-.5`);
//  - `-h`/`--help` on every command, `-V`/`--version` where a version is set,
//    unless the grammar declares the name for an argument of its own; the
//    first of them answers, wherever it stands in a word of short options
//    (`-hV` is help, `-Vh` the version);
//  - afterwards: help when a command that asks for it was given nothing, a
//    missing sub-command or required argument fails, values missing from the
//    words are read from their environment variables, defaults are applied
//    and absent flags read false; then conflicts, requirements and groups
//    are checked, and an error blames the later of the words at fault. Each
//    of the two steps goes from the innermost command up (the order in which
//    their words end), and all relations come after every other check; a
//    command's checks wait for the words below it, so that `tool sub --help`
//    answers before a fault of `tool`'s.
// Values are checked by type as they are matched (see "argwright/values/value.hpp").
//
// Any grammar is safe to parse, also one built at run time that never met
// the compile-time checks of "argwright/check/validate.hpp". The rules the parser
// relies on are checked where it relies on them, so a checked grammar pays a
// compare per command: at most kMaxArgsPerCommand arguments per command and
// kMaxDepth levels, flags of flag type and values of other types, defaults
// that are values of their type. A grammar that breaks one fails with
// GrammarInvalid once a parse reaches the fault. The other rules (distinct
// names and ids, ordered positionals) leave the parse sound but its matches
// surprising; `is_sound` checks them all, at run time too.
//
// Thread-safe: the parser keeps no state between calls and the command tree
// is read-only.
#pragma once

#include <array>
#include <cstddef>
#include <bitset>
#include <cstdint>
#include <expected>
#include <string_view>

#include "argwright/text/arg_list.hpp"
#include "argwright/check/command.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/walk/matches.hpp"

namespace argwright {

// Whether the parser reads `word` as an option (or as `--`) where an option
// may stand. "-" alone is a value (by convention standard input), and so is a
// negative number: no option name starts with a digit, and taking "-5" as a
// value gives the clearer "invalid value" error where a number was expected.
constexpr bool looks_like_option(std::string_view word) noexcept {
  return word.size() >= 2 && word[0] == '-' && (word[1] < '0' || word[1] > '9');
}

// Matches `words` against `root` into `out`. On failure `out` holds whatever
// was matched before the error and must not be read.
// Values that the words do not give are read from `env` where an argument
// names a variable.
std::expected<void, Error> parse(const Command& root, ArgList words, Matches& out, const Environment& env = kNoVariables);

}  // namespace argwright
