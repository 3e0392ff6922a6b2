// Sub-commands two levels down whose names clash, under KIV_MISTAKE with an
// alias: `with_subcommands<Array>()` checks the tree below it and names the
// command that holds the clash.
#include "argwright/check/command.hpp"

namespace check {

#ifdef KIV_MISTAKE
inline constexpr argwright::Alias kAliases[] = {{"rm", false}, {"rename", false}};
#else
inline constexpr argwright::Alias kAliases[] = {{"rm", false}};
#endif
inline constexpr argwright::Command kRemote[] = {
    argwright::command("remove", "Remove").with_aliases(kAliases),
    argwright::command("rename", "Rename"),
};
inline constexpr argwright::Command kTop[] = {argwright::command("remote", "Remotes").with_subcommands<kRemote>()};
inline constexpr auto kTool = argwright::command("tool", "A tool").with_subcommands<kTop>();

}  // namespace check
