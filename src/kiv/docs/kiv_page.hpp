// What kiv's manual page and command reference add to its grammar: command
// lines to try and related pages. The docs tests run every example through
// the parser.
#pragma once

#include <string_view>

#include "kiv/docs/docs.hpp"

namespace kiv::docs {

inline constexpr Example kKivExamples[] = {
    {"kiv poll myid --timeout 250",
     "Prints how kiv reads the line: a poll of the perch myid with a timeout of 250, every other argument at its "
     "default."},
    {"kiv send reviewer --deferred", "Prints a send to the perch reviewer with deferred delivery."},
    {"kiv live start waffle --period 600", "Prints the start of the live agent waffle with a period of 600."},
    {"kiv poll myid --timout 250", "Reports the unknown option, suggests --timeout, and exits with status 2."},
    {"kiv help live start", "Prints the help of kiv live start, as kiv live start --help does."},
};

inline constexpr std::string_view kKivSeeAlso[] = {"bash(1)", "zsh(1)", "fish(1)", "less(1)"};

inline constexpr PageExtras kKivPage{
    kKivExamples, kKivSeeAlso,
    "The same commands as a one-page reference, kiv-commands.md, and as data for programs, kiv-grammar.json "
    "with its JSON Schema kiv-grammar.schema.json, are installed in share/doc/kiv."};

}  // namespace kiv::docs
