// The sub-commands the engine answers itself, declared as a grammar's own
// are, so that their help is shown like any other.
#pragma once

#include "argwright/check/command.hpp"
#include "argwright/grammar/builtin_texts.hpp"

namespace argwright {

// The engine's `help` sub-command, offered by every command that has
// sub-commands: `help [COMMAND]...`. Its own help is shown like any other.
inline constexpr Arg kHelpCommandArgs[] = {
    positional("command", "COMMAND").trailing().with_help(kHelpCommandArgumentAbout),
};
inline constexpr Command kHelpCommand = command("help", kHelpCommandAbout).args<kHelpCommandArgs>();

}  // namespace argwright
