/*
 * Decides colour and layout width for a stream from its descriptor and the environment.
 * presentation_for first settles whether the stream is a terminal, and both choices follow from
 * that answer.
 */
#include "kiv/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "cmdline/layout.hpp"

namespace kiv {
namespace {

// Unset and empty variables both come back as an empty view; the view borrows the environment's
// own storage.
std::string_view env(const char* name) noexcept {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view(value);
}

bool colour_wanted(bool is_terminal) noexcept {
  if (!env("NO_COLOR").empty()) return false;
  const std::string_view force = env("CLICOLOR_FORCE");
  if (!force.empty() && force != "0") return true;
  if (!is_terminal) return false;
  if (env("CLICOLOR") == "0") return false;
  return env("TERM") != "dumb";
}

// The terminal's own idea of its width, else COLUMNS (which a shell sets
// for its children, though often without exporting it).
std::size_t terminal_columns(int fd) noexcept {
  winsize size{};
  // A terminal may report zero columns when its size is unknown, so that also falls through to
  // COLUMNS.
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const std::string_view columns = env("COLUMNS");
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(columns.data(), columns.data() + columns.size(), value);
  // The whole value must be a positive number: "120" counts, while "80x", "0" and an empty string
  // give the default.
  if (error == std::errc{} && end == columns.data() + columns.size() && value > 0) return value;
  return cmdline::kMessageWidth;
}

}  // namespace

Presentation presentation_for(std::FILE* stream) noexcept {
  const int fd = fileno(stream);
  const bool is_terminal = fd >= 0 && isatty(fd) == 1;
  // COLUMNS is not consulted for a pipe or file, so the layout there doesn't vary with the
  // caller's window.
  const std::size_t width = is_terminal ? std::min(terminal_columns(fd), cmdline::kMessageWidth) : cmdline::kMessageWidth;
  return {colour_wanted(is_terminal) ? cmdline::Style::kAnsi : cmdline::Style::kPlain, width};
}

}  // namespace kiv
