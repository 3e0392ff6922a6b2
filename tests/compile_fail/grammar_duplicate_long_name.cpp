// Two options of one command, under KIV_MISTAKE with the same long name:
// `args<Array>()` checks the array it is given with no opt-in, and names it.
#include "argwright/check/command.hpp"

namespace check {

inline constexpr argwright::Arg kAddArgs[] = {
    argwright::option("level", "level", "LEVEL"),
#ifdef KIV_MISTAKE
    argwright::option("depth", "level", "DEPTH"),
#else
    argwright::option("depth", "depth", "DEPTH"),
#endif
};
inline constexpr auto kAdd = argwright::command("add", "Add a level").args<kAddArgs>();

}  // namespace check
