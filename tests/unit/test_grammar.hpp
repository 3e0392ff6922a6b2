// A small grammar for exercising the generic engine without the kiv tables:
// every feature the engine offers appears here once, so that a fault in the
// engine shows up on a grammar whose shape the tests fully control.
//
//   tool [COMMAND]                      version 2.0.1, help when given nothing
//     fetch (alias get shown, grab hidden)
//         <SOURCE> [TARGET] [MODE=fast] --count <u64=10> --dir <path> --force -m/--message <text>
//     tally <N: u32> <LABEL>
//     note  <TITLE> -l/--loud [WORDS]...
//     group [--verbose] <COMMAND>       sub-command required, no help on empty
//         leaf [NAME]
//         ghost (hidden)
//     box <COMMAND>                     sub-command required, help when given nothing
//         item
//     secret [CODE]                     hidden
#pragma once

#include "argwright/check/command.hpp"

namespace engine_test {

using argwright::Alias;
using argwright::Arg;
using argwright::command;
using argwright::flag;
using argwright::option;
using argwright::positional;
using argwright::ValueType;

inline constexpr Alias kFetchAliases[] = {{"get", true}, {"grab", false}};

inline constexpr Arg kFetchArgs[] = {
    positional("source", "SOURCE").required(),
    positional("target", "TARGET"),
    positional("mode", "MODE").default_value("fast"),
    option("count", "count", "COUNT").with_type(ValueType::kU64).default_value("10").with_help("How many to fetch"),
    option("dir", "dir", "DIR").with_type(ValueType::kPath),
    flag("force", "force", "FORCE").with_help("Overwrite the target"),
    option("message", "message", "MESSAGE").with_short('m'),
};

inline constexpr Arg kTallyArgs[] = {
    positional("n", "N").with_type(ValueType::kU32).required(),
    positional("label", "LABEL").required(),
};

inline constexpr Arg kNoteArgs[] = {
    positional("title", "TITLE").required(),
    flag("loud", "loud", "LOUD").with_short('l'),
    positional("words", "WORDS").trailing(),
};

inline constexpr Arg kGroupArgs[] = {
    flag("verbose", "verbose", "VERBOSE"),
};

inline constexpr Arg kLeafArgs[] = {
    positional("name", "NAME"),
};

inline constexpr Arg kSecretArgs[] = {
    positional("code", "CODE"),
};

inline constexpr argwright::Command kGroupSubcommands[] = {
    command("leaf", "A leaf").args<kLeafArgs>(),
    command("ghost", "A hidden leaf").hide(),
};

inline constexpr argwright::Command kBoxSubcommands[] = {
    command("item", "An item"),
};

inline constexpr argwright::Command kToolSubcommands[] = {
    command("fetch", "Copy a source to a target").args<kFetchArgs>().with_aliases(kFetchAliases),
    command("tally", "Count things").args<kTallyArgs>(),
    command("note", "Write a note").args<kNoteArgs>(),
    command("group", "Grouped commands").args<kGroupArgs>().with_subcommands(kGroupSubcommands).require_subcommand(),
    command("box", "Boxed commands").with_subcommands(kBoxSubcommands).require_subcommand().show_help_on_empty(),
    command("secret", "Not for people").args<kSecretArgs>().hide(),
};

// The root finds its sub-commands through the table computed at compile
// time; the nested commands scan theirs, as a grammar built at run time does.
inline constexpr auto kTool = command("tool", "Exercise the command-line engine")
                                  .with_subcommands<kToolSubcommands>()
                                  .with_version("2.0.1")
                                  .show_help_on_empty();

}  // namespace engine_test
