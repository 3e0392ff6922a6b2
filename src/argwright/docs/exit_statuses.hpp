// What each exit status of the program conventions means, as a manual
// page states it. Kept beside the generators, with the statuses themselves
// named from "argwright/program/program.hpp", so that the page cannot drift
// from what `report` does.
#pragma once

#include <string_view>

#include "argwright/program/program.hpp"

namespace argwright {

// What each status means, for a program's manual page, so that the page
// cannot drift from what `report` does.
struct ExitStatusDoc {
  int status;
  std::string_view meaning;
};

inline constexpr ExitStatusDoc kExitStatusDocs[] = {
    {kExitSuccess, "Success: the command line was accepted, or the help or version that was asked for was printed"},
    {kExitUsage,
     "Usage error: the command line does not fit the grammar, or names no command where one is needed (the "
     "program or a command group given alone). The reason, or that help, is printed on standard error"},
    {kExitSoftware, "Internal error, such as running out of memory or a fault in the program's own grammar"},
    {kExitIoError, "Output could not be written, for example to a closed standard output or a full disk"},
};

}  // namespace argwright
