#include <string>
#include <string_view>

#include "argwright/records/record_to_args.hpp"

namespace argwright {
namespace {

// Characters that no POSIX sh treats specially anywhere in a word. `=` is
// left out: in front of a command name `a=b` is an assignment, not a word.
// `~` and `#` only matter at the start of a word, but quoting them is simpler
// than saying where.
constexpr bool is_plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '/' || c == ',' || c == ':' || c == '+' || c == '@' || c == '%';
}

}  // namespace

std::string shell_quote(std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && is_plain(c);
  if (plain) return std::string(word);
  // Inside single quotes every byte but the quote itself stands for itself;
  // a quote ends the quoting, goes in escaped, and quoting starts again.
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string to_shell_line(std::span<const std::string> words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += shell_quote(word);
  }
  return line;
}

}  // namespace argwright
