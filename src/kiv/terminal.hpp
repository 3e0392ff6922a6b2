// How text written to a stream is presented: with or without colour, and
// laid out for how many columns.
#pragma once

#include <cstddef>
#include <cstdio>

#include "cmdline/style.hpp"

namespace kiv {

struct Presentation {
  cmdline::Style style;
  std::size_t width;  // columns to lay text out for
};

// For a terminal: its width (from the terminal itself, else COLUMNS), at most
// cmdline::kMessageWidth, and colour unless the environment turns it off.
// For anything else: kMessageWidth, and no colour unless CLICOLOR_FORCE asks.
//
// Colour follows the usual conventions, first match wins:
//   NO_COLOR set and not empty        off  (https://no-color.org)
//   CLICOLOR_FORCE set, not empty/"0" on, even in a pipe
//   not a terminal                    off
//   CLICOLOR=0                        off  (https://bixense.com/clicolors)
//   TERM=dumb                         off
//   otherwise                         on
Presentation presentation_for(std::FILE* stream) noexcept;

}  // namespace kiv
