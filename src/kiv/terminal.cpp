#include "kiv/terminal.hpp"

#include <unistd.h>

#include <cstdlib>

namespace kiv {

cmdline::Style style_for(std::FILE* stream) noexcept {
  const int fd = fileno(stream);
  if (fd < 0 || isatty(fd) != 1) return cmdline::Style::kPlain;
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') return cmdline::Style::kPlain;
  return cmdline::Style::kAnsi;
}

}  // namespace kiv
