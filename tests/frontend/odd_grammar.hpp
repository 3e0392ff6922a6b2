// A grammar whose texts try to break out of the generated groff and of the
// shells' completion code: texts that are groff requests, escapes, shell code
// and _arguments syntax.
#pragma once

#include <string_view>

#include "cmdline/command.hpp"

namespace odd {

using cmdline::Arg;
using cmdline::Command;

inline constexpr std::string_view kOddAbout = ".TH it's \"odd\" $(touch pwned) `touch pwned` [x]: 50% \\ \u2014 end";
inline constexpr Arg kOddArgs[] = {
    cmdline::option("file", "file", "FILE").with_type(cmdline::ValueType::kPath).with_help(".starts like a request"),
    cmdline::flag("quote", "quote", "QUOTE").with_help("'starts like a request too; it's $HOME"),
    cmdline::option("level", "level", "LEVEL").with_short('l').with_help("back\\slash \\fB not bold -- `ticks`"),
    cmdline::positional("word", "WORD").with_help("a [bracketed]: word"),
    cmdline::option("into", "into", "DIR").value_hint(cmdline::ValueHint::kDirectory).with_help("a folder: $(touch pwned)"),
};
inline constexpr Command kOddSubs[] = {
    cmdline::command("odd", kOddAbout).args<kOddArgs>(),
    cmdline::command("plain", "Nothing special"),
    // Never emitted, so its name need not be a plain word.
    cmdline::command("$(touch pwned) secret", "Hidden: never shown").hide(),
};
inline constexpr Command kOddRoot = cmdline::command("tool", "A tool with odd texts").with_subcommands(kOddSubs).with_version("0.1");

}  // namespace odd
