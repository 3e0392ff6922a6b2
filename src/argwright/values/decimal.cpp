// Decimal numbers where the standard library has no floating-point
// std::from_chars (libc++ 19 has only the integral one): strtod, which
// rounds correctly as from_chars does, in the C locale whatever the
// program's, so that the decimal point is always '.'.
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "argwright/values/value.hpp"

namespace argwright {

std::optional<double> parse_decimal_by_strtod(std::string_view word) noexcept {
  // Made once, on first use; never freed, as the process's own locales are not.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (c_locale == locale_t{} || word.empty()) return std::nullopt;
  // strtod wants the word ended by a NUL: copied to the stack, or for a
  // word longer than any ordinary number, to the heap.
  char buffer[128];
  std::string long_word;
  const char* text = buffer;
  if (word.size() < sizeof buffer) {
    word.copy(buffer, word.size());
    buffer[word.size()] = '\0';
  } else {
    long_word.assign(word);
    text = long_word.c_str();
  }
  char* end = nullptr;
  errno = 0;
  const double value = strtod_l(text, &end, c_locale);
  if (end != text + word.size()) return std::nullopt;
  // ERANGE: too large, or too small for any double but zero, where
  // from_chars refuses too; a subnormal result, also ERANGE, it keeps.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace argwright
