// Two options of one command, under KIV_MISTAKE with the same long name:
// `args<Array>()` checks the array it is given with no opt-in, and names it.
#include "cmdline/command.hpp"

namespace check {

inline constexpr cmdline::Arg kAddArgs[] = {
    cmdline::option("level", "level", "LEVEL"),
#ifdef KIV_MISTAKE
    cmdline::option("depth", "level", "DEPTH"),
#else
    cmdline::option("depth", "depth", "DEPTH"),
#endif
};
inline constexpr auto kAdd = cmdline::command("add", "Add a level").args<kAddArgs>();

}  // namespace check
