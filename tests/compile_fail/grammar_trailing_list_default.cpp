// A command whose last positional is a trailing list, under KIV_MISTAKE
// with a default: its words come from the command line alone, so
// `args<Array>()` refuses one.
#include "argwright/check/command.hpp"

namespace check {

inline constexpr argwright::Arg kToolArgs[] = {
    argwright::positional("program", "PROGRAM").required(),
#ifdef KIV_MISTAKE
    argwright::positional("rest", "REST").trailing().default_value("--help"),
#else
    argwright::positional("rest", "REST").trailing(),
#endif
};
inline constexpr auto kTool = argwright::command("tool", "A tool").args<kToolArgs>();

}  // namespace check
