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
// An error keeps what its text is made of (the headline, the excerpt of the
// command line, the tips, the usage words or the help document) and lays it
// out only when asked, so that building one needs no layout code and a
// program that only looks at `kind()` pays for none. `message()` is that
// text without colour, laid out at kMessageWidth, with the headline, the
// excerpt and the tips each on one line whatever their length;
// `render(style)` is the same text in a style. `render(style,
// columns)` lays the text out for a terminal of that width: the headline and
// the tips wrap between words (never inside a quoted word), and the excerpt
// of the command line is a window around the blamed word, with "..." where
// words are left out, so that it and its carets each fit on one row. When
// everything fits in kMessageWidth, `render(Style::kPlain, kMessageWidth)`
// is `message()`. Words from the argument list are shown escaped and shortened,
// so hostile input can neither inject terminal control sequences nor blow up
// the message.
//
// An error owns everything it shows: it copies what it needs from the
// grammar when it is made, so it can be kept and rendered after a grammar
// built at run time is gone.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/grammar/command_path.hpp"
#include "argwright/render/help_document.hpp"
#include "argwright/render/style.hpp"
#include "argwright/text/arg_list.hpp"

namespace argwright {

enum class ErrorKind : unsigned char {
  HelpOnEmptyInput,       // a command that shows help when given nothing was given nothing
  HelpShown,              // -h, --help or the help sub-command
  VersionShown,           // -V or --version
  CommandNotRecognized,   // a word in command position names no sub-command
  ArgumentNotRecognized,  // an undeclared option, a surplus word, a repeated option
  RequiredValueMissing,   // a required argument is absent
  ValueInvalid,           // a value is missing after its option, or does not parse as its type
  CommandRequired,        // a sub-command is required and none was given
  // The grammar breaks a rule the parser relies on (see "argwright/walk/parser.hpp").
  // A fault of the program that declared it, never of the words: a grammar
  // that passes `argwright::is_sound` at compile time cannot produce it.
  GrammarInvalid,
  // Arguments given together that may not be: a conflict, or two of a group
  // of which at most one may be given.
  ArgumentConflict,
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
  // The version of `path.leaf()` (see `render_version`).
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

  Error(const Error& other);
  Error& operator=(const Error& other);
  Error(Error&&) noexcept = default;
  Error& operator=(Error&&) noexcept = default;
  ~Error();

  ErrorKind kind() const noexcept { return kind_; }
  // The whole text as a pipe shows it: render(Style::kPlain).
  std::string message() const;
  const std::string& detail() const noexcept { return parts().detail_; }
  std::optional<std::size_t> word_index() const noexcept { return parts().word_index_; }
  // The letters of the offending word at fault; length 0 when it is all of it.
  WordPart word_part() const noexcept { return parts().word_part_; }
  std::span<const std::string> suggestions() const noexcept { return parts().suggestions_; }
  // The program's name as the message shows it (see `program_name`):
  // "kiv" for "/usr/local/bin/kiv".
  const std::string& program() const noexcept { return parts().program_; }
  // The declared names of the commands the error concerns, from the root
  // down: {"kiv", "live", "start"}.
  std::span<const std::string> command_names() const noexcept { return parts().command_names_; }

  // message() in `style`: the same text and lines, with escape codes for kAnsi.
  std::string render(Style style) const;
  // The message laid out for a terminal of `width` columns (see
  // kMinimumWidth), in `style`.
  std::string render(Style style, std::size_t width) const;
  // "Error { kind: ValueInvalid, word: 3, detail: \"...\", message: \"...\" }"
  std::string debug_string() const;

 private:
  struct Tip {
    std::string lead;
    std::string suggestion;
    std::string trail;
  };
  Error(ErrorKind kind, const CommandPath& path);
  // `fit`: lay the headline, excerpt and tips out for `width`; otherwise
  // each stays on one line, as message() shows them.
  std::string render_usage_error(Style style, std::size_t width, bool fit) const;
  // The parts of that text: the headline and the excerpt, one tip, and what
  // follows the tips.
  void append_head(std::string& out, Style style, std::size_t width, bool fit) const;
  static void append_tip(std::string& out, const Tip& tip, Style style, std::size_t width, bool fit);
  void append_tail(std::string& out, Style style, std::size_t width, bool fit) const;
  void append_excerpt(std::string& out, Style style, std::size_t width, bool fit) const;
  // Which part of the excerpt is shown: how many of the words before and
  // after the offending one, and whether the program name is.
  struct Window {
    std::size_t before;
    std::size_t after;
    bool program;
  };
  // What comes before the offending word (with its blank) and after it.
  void append_before(std::string& out, const Window& window) const;
  void append_after(std::string& out, const Window& window) const;
  std::size_t excerpt_width(const Window& window, std::string_view word) const;

  // What the message is made of, behind one pointer: an error travels by
  // value through several results on its way out of a parse, and moving a
  // pointer costs a small part of moving these strings and vectors.
  struct Parts {
    std::string program_;
    std::vector<std::string> command_names_;
    std::string detail_;
    std::optional<std::size_t> word_index_;
    WordPart word_part_;
    // The excerpt of the command line, each word escaped: the program name,
    // up to kContextWords words on each side of the offending one, and whether
    // words beyond those were left out.
    std::string context_program_;
    std::vector<std::string> context_before_;
    std::string context_word_;
    // When only a part of the offending word is at fault, `context_word_` is
    // that part and these are its letters before and after it.
    std::string context_word_before_;
    std::string context_word_after_;
    std::vector<std::string> context_after_;
    bool context_elided_before_ = false;
    bool context_elided_after_ = false;
    std::vector<Tip> tips_;
    std::vector<std::string> suggestions_;
    std::vector<std::string> usage_;     // usage errors: the usage words, empty for none
    std::optional<HelpDocument> help_;   // help kinds
    std::string version_;                // VersionShown: the version line
  };
  // An error moved from reads as one with no parts.
  const Parts& parts() const noexcept;

  ErrorKind kind_;
  std::unique_ptr<Parts> parts_;
};

// Writes `debug_string()`: test frameworks and streams find it through ADL,
// from any namespace. Defined in its own file, so that a program that never
// streams an error links no stream code.
std::ostream& operator<<(std::ostream& os, const Error& error);

}  // namespace argwright
