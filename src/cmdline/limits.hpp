// The engine's limits. Matches are stored in fixed-size arrays, so a parse
// allocates nothing; the checks of "cmdline/validate.hpp" hold a grammar to
// these numbers, and the parser fails with GrammarInvalid on a grammar built
// at run time that exceeds them.
#pragma once

#include <cstddef>

namespace cmdline {

inline constexpr std::size_t kMaxArgsPerCommand = 16;
inline constexpr std::size_t kMaxDepth = 4;  // the root and up to three nested sub-commands
// Sub-commands of one command: a table computed at compile time keeps their
// positions in 16 bits.
inline constexpr std::size_t kMaxSubcommands = 65535;

}  // namespace cmdline
