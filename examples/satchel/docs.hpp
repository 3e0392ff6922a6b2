// What satchel's manual page and completion scripts add to its grammar. The
// generator (gen_docs.cpp) writes the installed files with it, and the
// program answers `COMPLETE=<shell> satchel` with it, so that the script it
// prints is the installed one.
#pragma once

#include <string_view>

#include "argwright/docs/docs.hpp"

namespace satchel {

inline constexpr argwright::docs::Example kExamples[] = {
    {"satchel archive -cf site.tar.zst --zstd public --exclude .cache",
     "Prints the record of packing the folder public into site.tar.zst with zstd, leaving out .cache."},
    {"satchel -vv -C /srv a -x -f backup.tar etc/nginx",
     "Prints the record of taking etc/nginx out of backup.tar into /srv, naming every member."},
    {"satchel exec -f tools.tar -- make check", "Prints the record of running make check in the unpacked tools.tar."},
};

inline constexpr std::string_view kSeeAlso[] = {"tar(1)", "bash(1)", "zsh(1)", "fish(1)"};

// Where examples/satchel/CMakeLists.txt installs the scripts.
inline constexpr argwright::docs::Phrase kCompletionSetup[] = {
    {"Its build installs them under its prefix to share/bash-completion/completions, share/zsh/site-functions "
     "and share/fish/vendor_completions.d. Under /usr/local, bash-completion and Debian's zsh find them without "
     "set-up; Debian's fish searches vendor_completions.d only under /usr and under the folders of "},
    {"XDG_DATA_DIRS", true},
    {". For fish elsewhere, write the script where fish looks first, once:"},
};

inline constexpr argwright::docs::ProgramDocs kDocs{
    .generator = "satchel-docs",
    .description = "On success the command line is printed as the record it gives, in its one-line text form; "
                   "nothing is archived.",
    .completion_setup = kCompletionSetup,
    .examples = kExamples,
    .see_also = kSeeAlso,
};

}  // namespace satchel
