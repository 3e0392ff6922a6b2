// A command whose last positional is a trailing list, under KIV_MISTAKE
// with a default: its words come from the command line alone, so
// `args<Array>()` refuses one.
#include "cmdline/command.hpp"

namespace check {

inline constexpr cmdline::Arg kToolArgs[] = {
    cmdline::positional("program", "PROGRAM").required(),
#ifdef KIV_MISTAKE
    cmdline::positional("rest", "REST").trailing().default_value("--help"),
#else
    cmdline::positional("rest", "REST").trailing(),
#endif
};
inline constexpr auto kTool = cmdline::command("tool", "A tool").args<kToolArgs>();

}  // namespace check
