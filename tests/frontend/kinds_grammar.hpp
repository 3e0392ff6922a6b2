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

#include "argwright/check/command.hpp"

namespace kinds {

using argwright::Arg;
using argwright::Command;
using argwright::ValueType;

inline constexpr std::string_view kWhen[] = {"auto", "always", "never"};
inline constexpr std::string_view kModes[] = {"fast", "safe"};
inline constexpr argwright::Alias kColorAliases[] = {{"colour", true}};
inline constexpr argwright::Alias kModeAliases[] = {{"method", true}, {"how", false}};

inline constexpr Arg kRootArgs[] = {
    argwright::count<"verbose">().with_short('v').global().with_help("Say more, once for each -v"),
    argwright::option<"color">()
        .with_value_name("WHEN")
        .choices(kWhen)
        .optional_value("always")
        .default_value("auto")
        .aliases(kColorAliases)
        .global()
        .with_help("When to colour the output"),
    argwright::flag<"pager">().negatable().with_help("Page long output"),
};

inline constexpr Arg kSyncArgs[] = {
    argwright::option<"dir">()
        .with_type(ValueType::kPath)
        .value_hint(argwright::ValueHint::kDirectory)
        .env("KINDS_DIR")
        .with_help("Where to put the files"),
    argwright::option<"exclude">().with_short('x').repeated().with_help("Leave out the files matching a pattern"),
    argwright::option<"mode">().choices(kModes).aliases(kModeAliases).default_value("fast").with_help("How to copy"),
    argwright::flag<"progress">().negatable().default_value("true").with_help("Show progress"),
    argwright::option<"token">().env("KINDS_TOKEN").with_help("Token to sign in with"),
    argwright::positional<"source">().with_type(ValueType::kPath).required(),
};

inline constexpr Arg kRemoteArgs[] = {
    argwright::option<"host">().global().env("KINDS_HOST").with_help("The host to talk to"),
};

inline constexpr Arg kAddArgs[] = {
    argwright::positional<"url">().required(),
    argwright::option<"token">().env("KINDS_TOKEN").with_help("Token of the new remote"),
};

inline constexpr Command kRemoteSubs[] = {
    argwright::command("add", "Add a remote").args<kAddArgs>(),
};

inline constexpr Command kSubs[] = {
    argwright::command("sync", "Copy files to a place").args<kSyncArgs>(),
    argwright::command("remote", "Manage remotes")
        .args<kRemoteArgs>()
        .with_subcommands(kRemoteSubs)
        .require_subcommand(),
};

inline constexpr Command kKindsRoot = argwright::command("kinds", "Exercise every kind of argument")
                                          .args<kRootArgs>()
                                          .with_subcommands<kSubs>()
                                          .with_version("1.0");

}  // namespace kinds
