// Argument lists that more than one command takes, top-level and under `live`.
#pragma once

#include "cli/grammar/declare.hpp"

namespace cli::grammar {

// `stop` and `live stop`.
inline constexpr Arg kStopArgs[] = {
    positional<"id">(),
    flag<"all">(),
};

// `list-working`, and `live commune`, `live psyche-download`, `live clear-psyche`.
inline constexpr Arg kSelfIdArgs[] = {
    positional<"self_id">(),
};

}  // namespace cli::grammar
