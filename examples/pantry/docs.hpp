// What pantry's manual page and completion scripts add to its grammar. The
// generator (gen_docs.cpp) writes the installed files with it, and the
// program answers `COMPLETE=<shell> pantry` with it, so that the script it
// prints is the installed one.
#pragma once

#include <string_view>

#include "argwright/docs/docs.hpp"

namespace pantry {

inline constexpr argwright::docs::Example kExamples[] = {
    {"pantry add rice -n 3 -s top", "Prints the record of stocking three of rice on the shelf top."},
    {"pantry -v ls -a", "Prints the record of listing every item, empty ones too, saying more."},
    {"pantry sh label set top dry-goods", "Prints the record of labelling the shelf top."},
};

inline constexpr std::string_view kSeeAlso[] = {"bash(1)", "zsh(1)", "fish(1)"};

// Where examples/pantry/CMakeLists.txt installs the scripts.
inline constexpr argwright::docs::Phrase kCompletionSetup[] = {
    {"Its build installs them under its prefix to share/bash-completion/completions, share/zsh/site-functions "
     "and share/fish/vendor_completions.d. Under /usr/local, bash-completion and Debian's zsh find them without "
     "set-up; Debian's fish searches vendor_completions.d only under /usr and under the folders of "},
    {"XDG_DATA_DIRS", true},
    {". For fish elsewhere, write the script where fish looks first, once:"},
};

inline constexpr argwright::docs::ProgramDocs kDocs{
    .generator = "pantry-docs",
    .description = "On success the command line is printed as the record it gives, in its one-line text form.",
    .completion_setup = kCompletionSetup,
    .examples = kExamples,
    .see_also = kSeeAlso,
};

}  // namespace pantry
