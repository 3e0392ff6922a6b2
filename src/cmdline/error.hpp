// Parse errors as values.
//
// Every way a parse can end without matches, help and version requests
// included, is an `Error` with a kind from one flat enum and a message that is
// ready to show. Usage errors are decorated the usual way:
//
//   error: unexpected argument '--timout' found
//
//     kiv poll myid --timout 5
//                   ^^^^^^^^
//
//     tip: a similar argument exists: '--timeout'
//
//   Usage: kiv poll [OPTIONS] <ID> [MODE]
//
//   For more information, try '--help'.
//
// `message()` is that text without colour, laid out at kMessageWidth;
// `render(Style::kAnsi, columns)` is the same text with escape codes, laid out
// for a terminal of that width. Words from the argument list are shown
// escaped and shortened, so hostile input can neither inject terminal control
// sequences nor blow up the message.
//
// An error owns everything it shows: it copies what it needs from the
// grammar when it is made, so it can be kept and rendered after a grammar
// built at run time is gone.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/arg_list.hpp"
#include "cmdline/help.hpp"
#include "cmdline/style.hpp"

namespace cmdline {

enum class ErrorKind : unsigned char {
  HelpOnEmptyInput,       // a command that shows help when given nothing was given nothing
  HelpShown,              // -h, --help or the help sub-command
  VersionShown,           // -V or --version
  CommandNotRecognized,   // a word in command position names no sub-command
  ArgumentNotRecognized,  // an undeclared option, a surplus word, a repeated option
  RequiredValueMissing,   // a required argument is absent
  ValueInvalid,           // a value is missing after its option, or does not parse as its type
  CommandRequired,        // a sub-command is required and none was given
  // The grammar breaks a rule the parser relies on (see "cmdline/parser.hpp").
  // A fault of the program that declared it, never of the words: a grammar
  // that passes `cmdline::is_sound` at compile time cannot produce it.
  GrammarInvalid,
};

std::string_view to_string(ErrorKind kind) noexcept;

// The letters of a word that an error concerns, in bytes from the word's
// start: "-x" in the cluster "-abx" is offset 3, length 1. Length 0 stands
// for the whole word.
struct WordPart {
  std::size_t offset = 0;
  std::size_t length = 0;
};

class Error {
 public:
  // The help of `path.leaf()` (kinds HelpOnEmptyInput, HelpShown).
  static Error help(ErrorKind kind, const CommandPath& path);
  // The version of the root of `path`.
  static Error version(const CommandPath& path);
  // A usage error. `detail` is the raw message ("unrecognized subcommand 'x'");
  // `word_index`, when set, is the offending word's index in `words`, and
  // `part` the letters of it at fault, which the carets then stand under.
  static Error usage(ErrorKind kind, std::string detail, const CommandPath& path,
                     std::optional<std::size_t> word_index = std::nullopt, ArgList words = {}, WordPart part = {});

  // Adds the tip line `lead` + `suggestion` + `trail`. The parts are only
  // ever joined, never searched, so a word the user typed cannot be taken
  // for a placeholder. `suggestion`, when not empty, is highlighted and kept
  // in `suggestions()`.
  Error& with_tip(std::string lead, std::string suggestion = {}, std::string trail = {});

  ErrorKind kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }
  const std::string& detail() const noexcept { return detail_; }
  std::optional<std::size_t> word_index() const noexcept { return word_index_; }
  // The letters of the offending word at fault; length 0 when it is all of it.
  WordPart word_part() const noexcept { return word_part_; }
  std::span<const std::string> suggestions() const noexcept { return suggestions_; }
  // The program's name as the message shows it (see `program_name`):
  // "kiv" for "/usr/local/bin/kiv".
  const std::string& program() const noexcept { return program_; }
  // The declared names of the commands the error concerns, from the root
  // down: {"kiv", "live", "start"}.
  std::span<const std::string> command_names() const noexcept { return command_names_; }

  // The message laid out for `width` columns (see kMinimumWidth), in `style`.
  std::string render(Style style, std::size_t width = kMessageWidth) const;
  // "Error { kind: ValueInvalid, word: 3, detail: \"...\", message: \"...\" }"
  std::string debug_string() const;

 private:
  struct Tip {
    std::string lead;
    std::string suggestion;
    std::string trail;
  };
  Error(ErrorKind kind, const CommandPath& path);

  ErrorKind kind_;
  std::string program_;
  std::vector<std::string> command_names_;
  std::string detail_;
  std::optional<std::size_t> word_index_;
  WordPart word_part_;
  // The words around the offending one, escaped: before it, it, after it.
  // When only a part of it is at fault, its letters before and after that
  // part go with the words before and after.
  std::string context_before_;
  std::string context_word_;
  std::string context_after_;
  std::vector<Tip> tips_;
  std::vector<std::string> suggestions_;
  std::vector<std::string> usage_;     // usage errors: the usage words, empty for none
  std::optional<HelpDocument> help_;   // help kinds
  std::string message_;
};

// Writes `debug_string()`: test frameworks and streams find it through ADL,
// from any namespace. Defined in its own file, so that a program that never
// streams an error links no stream code.
std::ostream& operator<<(std::ostream& os, const Error& error);

}  // namespace cmdline
