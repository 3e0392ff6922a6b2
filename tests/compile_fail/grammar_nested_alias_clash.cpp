// Sub-commands two levels down whose names clash, under KIV_MISTAKE with an
// alias: `with_subcommands<Array>()` checks the tree below it and names the
// command that holds the clash.
#include "cmdline/command.hpp"

namespace check {

#ifdef KIV_MISTAKE
inline constexpr cmdline::Alias kAliases[] = {{"rm", false}, {"rename", false}};
#else
inline constexpr cmdline::Alias kAliases[] = {{"rm", false}};
#endif
inline constexpr cmdline::Command kRemote[] = {
    cmdline::command("remove", "Remove").with_aliases(kAliases),
    cmdline::command("rename", "Rename"),
};
inline constexpr cmdline::Command kTop[] = {cmdline::command("remote", "Remotes").with_subcommands<kRemote>()};
inline constexpr auto kTool = cmdline::command("tool", "A tool").with_subcommands<kTop>();

}  // namespace check
