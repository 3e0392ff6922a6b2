// The engine's limits. Matches are stored in fixed-size arrays, so a parse
// allocates nothing; the checks of "argwright/check/validate.hpp" hold a grammar to
// these numbers, and the parser fails with GrammarInvalid on a grammar built
// at run time that exceeds them.
#pragma once

#include <cstddef>

namespace argwright {

// Arguments one command declares (curl has about 250 on one level).
inline constexpr std::size_t kMaxArgsPerCommand = 512;
// Arguments of the commands along one path from the root, which the
// matches hold at once.
inline constexpr std::size_t kMaxArgsOnPath = 1024;
inline constexpr std::size_t kMaxDepth = 8;  // the root and up to seven nested sub-commands
// Sub-commands of one command: a table computed at compile time keeps their
// positions in 16 bits.
inline constexpr std::size_t kMaxSubcommands = 65535;

}  // namespace argwright
