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

// Where the parser's walk stands at the cursor, for completion: what the
// last word, the one under the cursor, may be after the words before it.
struct CursorPlace {
  enum class Kind : unsigned char {
    kNothing,     // a word before the cursor is refused, or no word can come here
    kSubcommand,  // a sub-command of `command`, or `help`
    kHelpTopic,   // after `help`: a sub-command of `command`, or `help` where `help_named`
    kOptionName,  // an option of `command`: the word starts with '-' and holds no value yet
    kValue,       // a value of `arg`, from `value_offset` of the word on
  };
  Kind kind = Kind::kNothing;
  const Command* command = nullptr;  // the command the words before the cursor reached
  const Arg* arg = nullptr;
  // What comes before the value in the word: "--dir=" or "-fm" (0 for a
  // value of a word of its own).
  std::size_t value_offset = 0;
  // A bit per argument of `command` given before the cursor that may not
  // be given again (repeated options, counts and negatable flags may).
  std::bitset<kMaxArgsPerCommand> given;
  // The commands above `command`, the root first, whose global options it
  // accepts too (kOptionName), each with its bits as `given` has them.
  std::array<const Command*, kMaxDepth> above{};
  std::array<std::bitset<kMaxArgsPerCommand>, kMaxDepth> above_given{};
  std::size_t above_count = 0;
  bool options_ended = false;  // `--` came before the cursor
  // kValue: the value is a word of its own that the parser reads as an
  // option when it looks like one (a negative number aside, where `arg`
  // takes one): not attached to its option, not after `--`, not in a
  // trailing list, not for an option that takes hyphen values.
  bool options_read = false;
  // kValue of a positional: the digits that name short options there, so
  // that `-1` is an option and no value (`ls -1`).
  std::bitset<10> digit_options;
  bool help_named = false;     // `help` is taken here (kSubcommand, kHelpTopic)
};

// Walks `words` by the parser's own rules up to the last word, which it
// reads only to say what it may be. Anything the parser would refuse before
// the cursor gives kNothing, as does a list of fewer than two words. Keeps
// its state on the stack and makes no error.
CursorPlace walk_to_cursor(const Command& root, ArgList words);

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
