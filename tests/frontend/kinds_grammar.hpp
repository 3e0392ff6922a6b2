// A grammar with every kind of argument beyond one value given once:
// choices, an optional value, shown and hidden option aliases, variables
// (one read by two options), negatable flags, a count, a repeated option,
// a directory value, and global options declared at two levels.
//
//   kinds [-v]... [--color[=<WHEN>]] [--[no-]pager] [COMMAND]    -v and --color global
//     sync [OPTIONS] <SOURCE>      --dir (directory, KINDS_DIR), -x/--exclude (repeated),
//                                  --mode (choices, --method shown, --how hidden),
//                                  --[no-]progress, --token (KINDS_TOKEN)
//     remote <COMMAND>             --host global (KINDS_HOST)
//       add <URL>                  --token (KINDS_TOKEN)
#pragma once

#include <string_view>

#include "cmdline/command.hpp"

namespace kinds {

using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueType;

inline constexpr std::string_view kWhen[] = {"auto", "always", "never"};
inline constexpr std::string_view kModes[] = {"fast", "safe"};
inline constexpr cmdline::Alias kColorAliases[] = {{"colour", true}};
inline constexpr cmdline::Alias kModeAliases[] = {{"method", true}, {"how", false}};

inline constexpr Arg kRootArgs[] = {
    cmdline::count<"verbose">().with_short('v').global().with_help("Say more, once for each -v"),
    cmdline::option<"color">()
        .with_value_name("WHEN")
        .choices(kWhen)
        .optional_value("always")
        .default_value("auto")
        .aliases(kColorAliases)
        .global()
        .with_help("When to colour the output"),
    cmdline::flag<"pager">().negatable().with_help("Page long output"),
};

inline constexpr Arg kSyncArgs[] = {
    cmdline::option<"dir">()
        .with_type(ValueType::kPath)
        .value_hint(cmdline::ValueHint::kDirectory)
        .env("KINDS_DIR")
        .with_help("Where to put the files"),
    cmdline::option<"exclude">().with_short('x').repeated().with_help("Leave out the files matching a pattern"),
    cmdline::option<"mode">().choices(kModes).aliases(kModeAliases).default_value("fast").with_help("How to copy"),
    cmdline::flag<"progress">().negatable().default_value("true").with_help("Show progress"),
    cmdline::option<"token">().env("KINDS_TOKEN").with_help("Token to sign in with"),
    cmdline::positional<"source">().with_type(ValueType::kPath).required(),
};

inline constexpr Arg kRemoteArgs[] = {
    cmdline::option<"host">().global().env("KINDS_HOST").with_help("The host to talk to"),
};

inline constexpr Arg kAddArgs[] = {
    cmdline::positional<"url">().required(),
    cmdline::option<"token">().env("KINDS_TOKEN").with_help("Token of the new remote"),
};

inline constexpr Command kRemoteSubs[] = {
    cmdline::command("add", "Add a remote").args<kAddArgs>(),
};

inline constexpr Command kSubs[] = {
    cmdline::command("sync", "Copy files to a place").args<kSyncArgs>(),
    cmdline::command("remote", "Manage remotes").args<kRemoteArgs>().with_subcommands(kRemoteSubs).require_subcommand(),
};

inline constexpr Command kKindsRoot = cmdline::command("kinds", "Exercise every kind of argument")
                                          .args<kRootArgs>()
                                          .with_subcommands<kSubs>()
                                          .with_version("1.0");

}  // namespace kinds
