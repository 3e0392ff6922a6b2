#include "argwright/program/program.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "argwright/render/layout.hpp"

namespace argwright {
namespace {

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
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const std::string_view columns = env("COLUMNS");
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(columns.data(), columns.data() + columns.size(), value);
  if (error == std::errc{} && end == columns.data() + columns.size() && value > 0) return value;
  return kMessageWidth;
}

void write_failure(std::FILE* err, std::string_view program, std::string_view what, int error_number) noexcept {
  // An unbuffered stderr writes straight through; if even that fails there
  // is no one left to tell, and the exit status still carries the failure.
  std::fwrite(program.data(), 1, program.size(), err);
  std::fputs(": ", err);
  std::fwrite(what.data(), 1, what.size(), err);
  if (error_number != 0) {
    std::fputs(": ", err);
    std::fputs(std::strerror(error_number), err);
  }
  std::fputc('\n', err);
  std::fflush(err);
}

// Writes `text`; a success that could not be delivered becomes
// kExitIoError, told on `err` as "<program>: <failure>: <reason>".
int emit(std::FILE* stream, std::FILE* err, std::string_view text, int status, std::string_view program,
         std::string_view failure) noexcept {
  const int error_number = write_all(stream, text);
  if (error_number == 0 || status != kExitSuccess) return status;
  write_failure(err, program, failure, error_number);
  return kExitIoError;
}

std::string_view cannot_write(Channel channel) noexcept {
  return channel == Channel::kStandardOutput ? "cannot write to standard output" : "cannot write to standard error";
}

}  // namespace

Disposition disposition_for(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::HelpShown:
    case ErrorKind::VersionShown: return {Channel::kStandardOutput, kExitSuccess};
    case ErrorKind::GrammarInvalid: return {Channel::kStandardError, kExitSoftware};
    case ErrorKind::HelpOnEmptyInput:
    case ErrorKind::CommandNotRecognized:
    case ErrorKind::ArgumentNotRecognized:
    case ErrorKind::RequiredValueMissing:
    case ErrorKind::ValueInvalid:
    case ErrorKind::CommandRequired:
    case ErrorKind::ArgumentConflict: break;
  }
  return {Channel::kStandardError, kExitUsage};
}

Presentation presentation_for(std::FILE* stream) noexcept {
  const int fd = fileno(stream);
  const bool is_terminal = fd >= 0 && isatty(fd) == 1;
  const std::size_t width = is_terminal ? std::min(terminal_columns(fd), kMessageWidth) : kMessageWidth;
  return {colour_wanted(is_terminal) ? Style::kAnsi : Style::kPlain, width};
}

int report(const Error& error) noexcept { return report(error, stdout, stderr); }

int report(const Error& error, std::FILE* out, std::FILE* err) noexcept {
  const Disposition disposition = disposition_for(error.kind());
  std::FILE* const stream = disposition.channel == Channel::kStandardOutput ? out : err;
  const Presentation shown = presentation_for(stream);
  const std::string_view failure = cannot_write(disposition.channel);
  // A pipe gets the text laid out as message() lays it; a terminal or a
  // forced colour gets it for its width and style.
  const bool as_message = shown.style == Style::kPlain && shown.width == kMessageWidth;
#if defined(__cpp_exceptions)
  // Laying the text out allocates. Without memory for it, the headline is
  // written as it stands, and a help or version that cannot be shown is a
  // failure, not a success.
  try {
    const std::string text = as_message ? error.message() : error.render(shown.style, shown.width);
    return emit(stream, err, text, disposition.status, error.program(), failure);
  } catch (...) {
    if (error.detail().empty()) {
      write_failure(err, error.program(), "cannot lay out the message", ENOMEM);
      return kExitSoftware;
    }
    std::fputs("error: ", err);
    std::fwrite(error.detail().data(), 1, error.detail().size(), err);
    std::fputc('\n', err);
    std::fflush(err);
    return disposition.status;
  }
#else
  const std::string text = as_message ? error.message() : error.render(shown.style, shown.width);
  return emit(stream, err, text, disposition.status, error.program(), failure);
#endif
}

int deliver(std::FILE* stream, std::string_view text, int status, std::string_view program) noexcept {
  return emit(stream, stderr, text, status, program,
              stream == stdout ? "cannot write to standard output"
              : stream == stderr ? "cannot write to standard error"
                                 : "cannot write the output");
}

int write_all(std::FILE* stream, std::string_view text) noexcept {
  errno = 0;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return errno != 0 ? errno : EIO;
  if (std::fflush(stream) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

void report_failure(std::string_view program, std::string_view what, int error_number) noexcept {
  write_failure(stderr, program, what, error_number);
}

}  // namespace argwright
