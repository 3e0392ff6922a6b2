// Reading the bytes of a name a word at a time, the same at compile time
// and at run time, so that a table the compiler computes from a grammar's
// names serves lookups of the words a program is given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace argwright::detail {

// Little-endian reads of 8 and 4 bytes, the same at compile time and at run
// time, so that a table computed by the compiler serves lookups at run time.
constexpr std::uint64_t read_le(const char* p, std::size_t n) noexcept {
  if !consteval {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, n);
      return v;
    }
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

// The first eight bytes of a name of `n` bytes, as little-endian bytes
// past its end read as zero: loads that may overlap, none past the name.
constexpr std::uint64_t name_head(const char* p, std::size_t n) noexcept {
  if !consteval {
    if (n >= 8) return read_le(p, 8);
    if (n >= 4) return read_le(p, 4) | (read_le(p + n - 4, 4) << (8 * (n - 4)));
    if (n == 0) return 0;
    return read_le(p, 1) | (read_le(p + n / 2, 1) << (8 * (n / 2))) | (read_le(p + n - 1, 1) << (8 * (n - 1)));
  }
  return read_le(p, n < 8 ? n : 8);
}

// Compares bytes with word loads: two loads that may overlap cover any
// length from 4 to 16 bytes without a library call.
constexpr bool same_bytes(const char* a, const char* b, std::size_t n) noexcept {
  if !consteval {
    if (n >= 8 && n <= 16)
      return read_le(a, 8) == read_le(b, 8) && read_le(a + n - 8, 8) == read_le(b + n - 8, 8);
    if (n >= 4 && n < 8)
      return read_le(a, 4) == read_le(b, 4) && read_le(a + n - 4, 4) == read_le(b + n - 4, 4);
    if (n > 16) return std::memcmp(a, b, n) == 0;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace argwright::detail
