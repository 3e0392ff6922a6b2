// A grammar whose texts try to break out of the generated groff and of the
// shells' completion code: texts that are groff requests, escapes, shell code
// and _arguments syntax.
#pragma once

#include <string_view>

#include "argwright/check/command.hpp"

namespace odd {

using argwright::Arg;
using argwright::Command;

inline constexpr std::string_view kOddAbout = ".TH it's \"odd\" $(touch pwned) `touch pwned` [x]: 50% \\ \u2014 end";
inline constexpr Arg kOddArgs[] = {
    argwright::option("file", "file", "FILE")
        .with_type(argwright::ValueType::kPath)
        .with_help(".starts like a request"),
    argwright::flag("quote", "quote", "QUOTE").with_help("'starts like a request too; it's $HOME"),
    argwright::option("level", "level", "LEVEL").with_short('l').with_help("back\\slash \\fB not bold -- `ticks`"),
    argwright::positional("word", "WORD").with_help("a [bracketed]: word"),
    argwright::option("into", "into", "DIR")
        .value_hint(argwright::ValueHint::kDirectory)
        .with_help("a folder: $(touch pwned)"),
};
inline constexpr Command kOddSubs[] = {
    argwright::command("odd", kOddAbout).args<kOddArgs>(),
    argwright::command("plain", "Nothing special"),
    // Never emitted, so its name need not be a plain word.
    argwright::command("$(touch pwned) secret", "Hidden: never shown").hide(),
};
inline constexpr Command kOddRoot =
    argwright::command("tool", "A tool with odd texts").with_subcommands(kOddSubs).with_version("0.1");

}  // namespace odd
