// Typed values of argument words.
//
// Argument lists are untrusted input, so numbers are read strictly: ASCII
// decimal digits only, within the type's range. Signed integers and decimal
// numbers may start with '-', never with '+'; no white space, no base
// prefix, no grouping, no `inf` or `nan`; leading zeros are decimal ("010"
// is ten). Everything here but a decimal number's range is constexpr, so
// that a grammar's default values can be checked at compile time with the
// same code that checks words at run time.
//
// A program's own value type joins through a codec written beside the type,
// found by argument-dependent lookup:
//
//   bool cmdline_read(std::string_view word, Duration& out, std::string& why);  // false: `why` says why
//   std::string cmdline_write(const Duration& value);                           // the word that reads back
//   constexpr std::string_view cmdline_type_name(argwright::TypeTag<Duration>);    // "DURATION", for help
//
// A `cmdline_read` that is constexpr for every word also has the defaults and
// choices of its type checked at compile time, where the standard library
// lets `std::string` live in a constant expression (libstdc++ 12 does under
// g++ but not under clang); otherwise they are checked when the grammar is
// checked at run time.
//
// and an enum chooses among words with
//
//   constexpr std::array<std::string_view, 3> cmdline_choices(argwright::TypeTag<Color>) {
//     return {"auto", "always", "never"};  // enumerator I is word I
//   }
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "argwright/text/utf8.hpp"

namespace argwright {

enum class ValueType : std::uint8_t {
  kText,  // any word, which must be valid UTF-8
  kU64,   // decimal digits, 0 to 18446744073709551615
  kU32,   // decimal digits, 0 to 4294967295
  kPath,  // any non-empty word, bytes kept as given
  kFlag,  // no value: present means true
  kI64,   // an optional '-' and decimal digits, within 64 bits
  kI32,   // an optional '-' and decimal digits, within 32 bits
  kF64,   // a decimal number: -12, 0.5, 1e-3 (no '+', no inf, no nan, no hexadecimal)
  kCustom,  // a program's own type, read by its codec (see `ValueCodec`)
};

// The name a type goes by in generated files: "text", "u64", "i32", "f64"...
constexpr std::string_view type_name(ValueType type) noexcept {
  switch (type) {
    case ValueType::kText: return "text";
    case ValueType::kU64: return "u64";
    case ValueType::kU32: return "u32";
    case ValueType::kPath: return "path";
    case ValueType::kFlag: return "flag";
    case ValueType::kI64: return "i64";
    case ValueType::kI32: return "i32";
    case ValueType::kF64: return "f64";
    case ValueType::kCustom: return "custom";
  }
  return "text";
}

// The type a template names, for the codec functions of a program's own types.
template <class T>
struct TypeTag {};

// What the engine knows of a program's own value type.
struct ValueCodec {
  std::string_view name;  // shown as the value name where none is declared
  // Whether `word` is a value; when not, `why` says why.
  bool (*check)(std::string_view word, std::string& why);
  // Whether `check` runs in a constant expression, so that the grammar's
  // checks can try defaults and choices at compile time.
  bool checks_at_compile_time = false;
};

namespace value_detail {

// Reads one word in a constant expression, or is no constant expression.
template <class T>
constexpr bool read_one_word() {
  T value{};
  std::string why;
  (void)cmdline_read(std::string_view("0"), value, why);
  return true;
}

template <class T>
concept ReadsAtCompileTime = requires { typename std::bool_constant<(read_one_word<T>(), true)>; };

}  // namespace value_detail

template <class T>
inline constexpr ValueCodec kCodecOf{
    cmdline_type_name(TypeTag<T>{}),
    [](std::string_view word, std::string& why) {
      T value{};
      return cmdline_read(word, value, why);
    },
    value_detail::ReadsAtCompileTime<T>,
};

// An enum's words, enumerator I being word I.
template <class E>
inline constexpr auto kChoicesOf = cmdline_choices(TypeTag<E>{});

// std::from_chars would serve at run time, but it is not constexpr in the
// standard library we target, and defaults are validated at compile time.
// Nineteen digits cannot pass 2^64, so a word of up to that many is read
// without a check per digit; a longer one checks each step for overflow.
constexpr std::optional<std::uint64_t> parse_unsigned(std::string_view word, std::uint64_t max) noexcept {
  if (word.empty()) return std::nullopt;
  constexpr std::size_t kSafeDigits = 19;
  std::uint64_t value = 0;
  if (word.size() <= kSafeDigits) [[likely]] {
    for (const char c : word) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
  }
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// An optional '-' then digits; the range is [-(max + 1), max].
constexpr std::optional<std::int64_t> parse_signed(std::string_view word, std::uint64_t max) noexcept {
  const bool negative = !word.empty() && word[0] == '-';
  const auto magnitude = parse_unsigned(negative ? word.substr(1) : word, negative ? max + 1 : max);
  if (!magnitude) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(*magnitude);
  // -(max + 1) has no positive counterpart, so negate in unsigned arithmetic.
  return static_cast<std::int64_t>(std::uint64_t{0} - *magnitude);
}

// The form of a decimal number: an optional '-', digits with an optional
// fraction (or a fraction alone), and an optional exponent.
constexpr bool is_decimal_form(std::string_view word) noexcept {
  std::size_t i = word.starts_with('-') ? 1 : 0;
  std::size_t digits = 0;
  while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++digits;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
    std::size_t exponent_digits = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == word.size();
}

// The same as `parse_decimal`, through strtod in the C locale: for a
// standard library without a floating-point std::from_chars (libc++ 19).
std::optional<double> parse_decimal_by_strtod(std::string_view word) noexcept;

// A decimal number's value. Only for a word of `is_decimal_form`; nothing
// when it is too large for a double.
inline std::optional<double> parse_decimal(std::string_view word) noexcept {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
#else
  return parse_decimal_by_strtod(word);
#endif
}

// Whether a word reads as a negative number, which is a value wherever a
// number is expected rather than an option.
[[gnu::always_inline]] constexpr bool is_negative_number(std::string_view word) noexcept {
  return word.size() >= 2 && word[0] == '-' && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.') &&
         is_decimal_form(word);
}

constexpr bool is_number_type(ValueType type) noexcept {
  return type == ValueType::kU64 || type == ValueType::kU32 || type == ValueType::kI64 || type == ValueType::kI32 ||
         type == ValueType::kF64;
}

// Whether a value of `type` is kept as a number (see `ArgMatch::number`).
constexpr bool is_integer_type(ValueType type) noexcept {
  return type == ValueType::kU64 || type == ValueType::kU32 || type == ValueType::kI64 || type == ValueType::kI32;
}

// Whether a value of `type` may start with '-'.
constexpr bool is_signed_type(ValueType type) noexcept {
  return type == ValueType::kI64 || type == ValueType::kI32 || type == ValueType::kF64;
}

constexpr std::uint64_t max_of(ValueType type) noexcept {
  switch (type) {
    case ValueType::kU32: return std::numeric_limits<std::uint32_t>::max();
    case ValueType::kI64: return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    case ValueType::kI32: return static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    default: return std::numeric_limits<std::uint64_t>::max();
  }
}

// Most words are ASCII, which is valid UTF-8. At run time the bytes are
// tested eight or four at a time, the last group overlapping the one before.
[[gnu::always_inline]] constexpr bool is_ascii(std::string_view word) noexcept {
  const std::size_t n = word.size();
  if !consteval {
    const char* p = word.data();
    if (n >= 8) {
      std::uint64_t any = 0;
      for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p + i, 8);
        any |= chunk;
      }
      std::uint64_t last;
      std::memcpy(&last, p + n - 8, 8);
      return ((any | last) & 0x8080808080808080u) == 0;
    }
    if (n >= 4) {
      std::uint32_t first;
      std::uint32_t last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      return ((first | last) & 0x80808080u) == 0;
    }
  }
  for (const char c : word)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Why a word is not a valid value of a type; empty when it is valid.
constexpr std::string_view value_problem(ValueType type, std::string_view word) noexcept {
  switch (type) {
    case ValueType::kText:
      return is_ascii(word) || utf8::is_valid(word) ? std::string_view{} : "invalid UTF-8 in the value";
    case ValueType::kPath:
      return word.empty() ? "a path must not be empty" : std::string_view{};
    case ValueType::kU64:
      return parse_unsigned(word, max_of(type)) ? std::string_view{}
                                                : "expected a decimal number from 0 to 18446744073709551615";
    case ValueType::kU32:
      return parse_unsigned(word, max_of(type)) ? std::string_view{}
                                                : "expected a decimal number from 0 to 4294967295";
    case ValueType::kI64:
      return parse_signed(word, max_of(type))
                 ? std::string_view{}
                 : "expected an integer from -9223372036854775808 to 9223372036854775807";
    case ValueType::kI32:
      return parse_signed(word, max_of(type)) ? std::string_view{}
                                              : "expected an integer from -2147483648 to 2147483647";
    case ValueType::kF64:
      if (!is_decimal_form(word)) return "expected a decimal number such as 12, -0.5 or 1e-3";
      if !consteval {
        if (!parse_decimal(word)) return "expected a decimal number from -1.7976931348623157e308 to 1.7976931348623157e308";
      }
      return {};
    case ValueType::kCustom:
      return {};  // the codec decides (see `ValueCodec`)
    case ValueType::kFlag:
      return "a flag takes no value";
  }
  return "unknown value type";
}

}  // namespace argwright
