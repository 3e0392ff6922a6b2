// What kiv's generated files add to its grammar: what a run prints, where
// the package puts the completion scripts, command lines to try, related
// pages, and the names the files go by. The docs tests run every example
// through the parser.
#pragma once

#include <string_view>

#include "argwright/docs/docs.hpp"

namespace kiv::docs {

using argwright::docs::Example;
using argwright::docs::Phrase;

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

// Where cmake/install.cmake and the Debian package put the scripts, and
// which of those folders each shell searches.
inline constexpr Phrase kKivCompletionSetup[] = {
    {"Installed under /usr, as the Debian package installs them, the scripts are found without set-up: "
     "bash-completion searches share/bash-completion/completions, zsh searches share/zsh/vendor-completions, and "
     "fish searches share/fish/vendor_completions.d. Installed under /usr/local, bash and zsh find them as well "
     "(zsh in share/zsh/site-functions), but Debian's fish searches vendor_completions.d only under /usr and under "
     "the folders of "},
    {"XDG_DATA_DIRS", true},
    {". For fish there, write the script where fish looks first, once:"},
};

inline constexpr std::string_view kKivExamplePath[] = {"kiv", "live", "start"};

inline constexpr argwright::docs::ProgramDocs kKivPage{
    .generator = "kiv-gen-docs",
    .description = "On success the parsed command is printed on standard output in its one-line text form.",
    .completion_setup = kKivCompletionSetup,
    .examples = kKivExamples,
    .see_also = kKivSeeAlso,
    .see_also_text =
        "The same commands as a one-page reference, kiv-commands.md, and as data for programs, kiv-grammar.json "
        "with its JSON Schema kiv-grammar.schema.json, are installed in share/doc/kiv.",
    .json_format = "kiv-grammar",
    .schema_title = "kiv command-line grammar",
    .schema_description = "Every command help shows, depth first in declaration order, with its arguments in "
                          "declaration order. Written by kiv-gen-docs json.",
    .example_path = kKivExamplePath,
};

}  // namespace kiv::docs
