#include "kiv/output.hpp"

#include <cerrno>
#include <cstring>

namespace kiv {

int write_all(std::FILE* stream, std::string_view text) noexcept {
  errno = 0;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return errno != 0 ? errno : EIO;
  if (std::fflush(stream) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

void report_failure(std::string_view what, int error_number) noexcept {
  // Unbuffered stderr writes straight through; if even that fails there is
  // no one left to tell, and the exit status still carries the failure.
  std::fputs("kiv: ", stderr);
  std::fwrite(what.data(), 1, what.size(), stderr);
  if (error_number != 0) {
    std::fputs(": ", stderr);
    std::fputs(std::strerror(error_number), stderr);
  }
  std::fputc('\n', stderr);
}

}  // namespace kiv
