// The exit statuses of `kiv`, shared with the manual page generator so that
// the page cannot drift from what the program does.
#pragma once

#include <string_view>

namespace kiv {

inline constexpr int kExitSuccess = 0;  // a command, or help or the version asked for
inline constexpr int kExitUsage = 2;    // the command line does not fit the grammar or names no command
// From sysexits.h, which the program does not include: a fault of the program
// itself (EX_SOFTWARE) and output that could not be written (EX_IOERR).
inline constexpr int kExitInternal = 70;
inline constexpr int kExitOutput = 74;

struct ExitStatusDoc {
  int status;
  std::string_view meaning;
};

inline constexpr ExitStatusDoc kExitStatusDocs[] = {
    {kExitSuccess, "Success: the command line was accepted, or the help or version that was asked for was printed"},
    {kExitUsage,
     "Usage error: the command line does not fit the grammar, or names no command (as kiv or kiv live alone "
     "do). The reason, or that help, is printed on standard error"},
    {kExitInternal, "Internal error, such as running out of memory or a fault in the program's own grammar"},
    {kExitOutput, "Output could not be written, for example to a closed standard output or a full disk"},
};

}  // namespace kiv
