// Typed values of argument words.
//
// Argument lists are untrusted input, so numbers are read strictly: ASCII
// decimal digits only, within the type's range. No sign, no white space, no
// base prefix, no grouping; leading zeros are decimal ("010" is ten).
// Everything here is constexpr so that a grammar's default values can be
// checked at compile time with the same code that checks words at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "cmdline/utf8.hpp"

namespace cmdline {

enum class ValueType : std::uint8_t {
  kText,  // any word, which must be valid UTF-8
  kU64,   // decimal digits, 0 to 18446744073709551615
  kU32,   // decimal digits, 0 to 4294967295
  kPath,  // any non-empty word, bytes kept as given
  kFlag,  // no value: present means true
};

// std::from_chars would serve at run time, but it is not constexpr in the
// standard library we target, and defaults are validated at compile time.
constexpr std::optional<std::uint64_t> parse_unsigned(std::string_view word, std::uint64_t max) noexcept {
  if (word.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

constexpr std::uint64_t max_of(ValueType type) noexcept {
  return type == ValueType::kU32 ? std::numeric_limits<std::uint32_t>::max()
                                 : std::numeric_limits<std::uint64_t>::max();
}

// Most words are ASCII, which is valid UTF-8. At run time the bytes are
// tested eight or four at a time, the last group overlapping the one before.
constexpr bool is_ascii(std::string_view word) noexcept {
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
    case ValueType::kFlag:
      return "a flag takes no value";
  }
  return "unknown value type";
}

}  // namespace cmdline
