// What a command-line program does with the outcome of a parse: which
// stream gets the text, how it is presented there, and the exit status.
//
//   int main(int argc, char** argv) {
//     argwright::Matches matches;
//     const std::span<const char* const> words(argv, static_cast<std::size_t>(argc));
//     if (auto parsed = argwright::parse(kRoot, words, matches); !parsed)
//       return argwright::report(parsed.error());  // help, the version or a usage error
//     ...
//   }
//
// Contract of `report`:
//  - Help and version that were asked for (HelpShown, VersionShown) are
//    written to standard output; the status is kExitSuccess (0).
//  - Every other kind is a usage error, written to standard error with status
//    kExitUsage (2). HelpOnEmptyInput is one: the help is shown because a
//    command was missing, and a script that ran the program with an empty
//    command word must not look successful.
//  - GrammarInvalid is the program's own fault, not the user's: standard
//    error, status kExitSoftware (70, EX_SOFTWARE).
//  - The text is written and flushed, and both are checked. Help or a version
//    that could not be delivered (a closed descriptor, a full disk) turns the
//    status into kExitIoError (74, EX_IOERR), with a best-effort line on
//    standard error: "<program>: cannot write to standard output: <reason>".
//    A failure keeps its own status when its message is lost: the caller
//    still learns the command line was wrong.
//  - Each stream is presented on its own terms (`presentation_for`): colour
//    and the terminal's width on a terminal, plain text 100 columns wide
//    elsewhere, as the environment variables below allow.
//  - The program's name in the failure line is the one usage, errors and the
//    version show (see `program_name` in "argwright/render/help_document.hpp").
//  - C stdio only, so a program that uses it needs no iostreams. Nothing is
//    thrown: when the decorated text cannot be built (out of memory), the
//    plain message the error already holds is written instead.
//  - Reads the environment and asks the terminal for its size; like getenv
//    itself it must not race with setenv or putenv on another thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "argwright/errors/error.hpp"
#include "argwright/render/style.hpp"

namespace argwright {

// Exit statuses. The two faults are those of sysexits.h, which is not
// included, so that the header builds where it is missing.
inline constexpr int kExitSuccess = 0;    // a command, or help or the version asked for
inline constexpr int kExitUsage = 2;      // the command line does not fit the grammar or names no command
inline constexpr int kExitSoftware = 70;  // EX_SOFTWARE: a fault of the program itself
inline constexpr int kExitIoError = 74;   // EX_IOERR: output could not be written

// Where the text of an error goes, and the status it ends the program with.
enum class Channel : unsigned char { kStandardOutput, kStandardError };

struct Disposition {
  Channel channel;
  int status;  // when the text is delivered
};

// The table of the contract above, by error kind.
Disposition disposition_for(ErrorKind kind) noexcept;

// How text written to a stream is presented: with or without colour, and
// laid out for how many columns.
struct Presentation {
  Style style;
  std::size_t width;  // columns to lay text out for
};

// For a terminal: its width (from the terminal itself, else COLUMNS), at most
// kMessageWidth, and colour unless the environment turns it off.
// For anything else: kMessageWidth, and no colour unless CLICOLOR_FORCE asks.
//
// Colour follows the usual conventions, first match wins:
//   NO_COLOR set and not empty        off  (https://no-color.org)
//   CLICOLOR_FORCE set, not empty/"0" on, even in a pipe
//   not a terminal                    off
//   CLICOLOR=0                        off  (https://bixense.com/clicolors)
//   TERM=dumb                         off
//   otherwise                         on
Presentation presentation_for(std::FILE* stream) noexcept;

// Shows `error` as the contract above says and returns the exit status.
int report(const Error& error) noexcept;
// The same with `out` and `err` standing in for standard output and error.
int report(const Error& error, std::FILE* out, std::FILE* err) noexcept;

// Writes `text` to `stream` and flushes it; returns `status`. When the text
// cannot be delivered, a kExitSuccess becomes kExitIoError, reported on
// standard error as for `report`; any other status is kept.
int deliver(std::FILE* stream, std::string_view text, int status, std::string_view program) noexcept;

// Writes `text` to `stream` and flushes it. Returns the errno of the first
// failure, or 0: with a closed descriptor or a full disk the buffered write
// succeeds and only the flush fails, so both are checked.
int write_all(std::FILE* stream, std::string_view text) noexcept;

// Best effort "<program>: <what>: <strerror(error_number)>" on standard
// error, without the reason when `error_number` is 0; for when nothing better
// is left. Allocates nothing.
void report_failure(std::string_view program, std::string_view what, int error_number = 0) noexcept;

}  // namespace argwright
