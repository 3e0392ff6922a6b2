// The exit statuses of `kiv` are the engine's (see "cmdline/program.hpp"),
// which decides them; the manual page generator lists them from here.
#pragma once

#include "cmdline/program.hpp"

namespace kiv {

using cmdline::ExitStatusDoc;
using cmdline::kExitStatusDocs;

}  // namespace kiv
