// The completion scripts are thin shims: each asks the program itself what
// fits (`COMPLETE=<shell> PROGRAM -- WORDS...`), so they hold no grammar and
// cannot drift from the parser. This fills a script template with a
// program's name and the prefix of the functions it defines.
#pragma once

#include <string>
#include <string_view>

#include "cmdline/command.hpp"

namespace kiv::docs {

// `text` with every @P@ replaced by the program name and every @F@ by the
// function prefix ("_kiv" for `kiv`, '-' turned into '_').
std::string fill_shim(std::string_view text, const cmdline::Command& root);

}  // namespace kiv::docs
