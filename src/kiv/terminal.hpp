// Whether text written to a stream may carry colour.
#pragma once

#include <cstdio>

#include "cmdline/style.hpp"

namespace kiv {

// kAnsi only when `stream` is a terminal and NO_COLOR is unset or empty
// (https://no-color.org: present and non-empty disables colour). Pipes and
// files never get escape codes, whatever the environment says.
cmdline::Style style_for(std::FILE* stream) noexcept;

}  // namespace kiv
