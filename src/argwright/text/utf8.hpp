#pragma once

// Strict UTF-8 decoding. Argument words and paths arrive as raw bytes, so the
// decoder never assumes validity: it reports each malformed byte on its own,
// which lets callers render the valid parts of a mostly-valid path normally.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace argwright::utf8 {

// For an invalid byte: length 1, valid false and code_point holds the byte
// value, so the caller can show it and resume at the next byte.
struct Decoded {
  char32_t code_point;
  std::uint8_t length;
  bool valid;
};

namespace detail {

constexpr unsigned byte_at(std::string_view text, std::size_t pos) noexcept {
  return static_cast<unsigned char>(text[pos]);
}

constexpr bool in_range(unsigned byte, unsigned low, unsigned high) noexcept {
  return byte >= low && byte <= high;
}

}  // namespace detail

// Decodes the character starting at `pos`. Accepts exactly the well-formed
// sequences of Unicode's table 3-7: the lead byte narrows the range of the
// second byte so that overlong forms, surrogates (U+D800..U+DFFF) and values
// above U+10FFFF are rejected at the first byte that gives them away.
//
// With pos >= text.size() there is nothing to decode: {0, 0, false}.
constexpr Decoded decode(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) {
    return {0, 0, false};
  }
  const unsigned lead = detail::byte_at(text, pos);
  const Decoded invalid{static_cast<char32_t>(lead), 1, false};
  if (lead < 0x80) {
    return {static_cast<char32_t>(lead), 1, true};
  }

  std::uint8_t length = 0;
  unsigned second_low = 0x80;
  unsigned second_high = 0xBF;
  char32_t value = 0;
  if (detail::in_range(lead, 0xC2, 0xDF)) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (detail::in_range(lead, 0xE0, 0xEF)) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) {
      second_low = 0xA0;  // below: overlong
    } else if (lead == 0xED) {
      second_high = 0x9F;  // above: surrogates
    }
  } else if (detail::in_range(lead, 0xF0, 0xF4)) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) {
      second_low = 0x90;  // below: overlong
    } else if (lead == 0xF4) {
      second_high = 0x8F;  // above: beyond U+10FFFF
    }
  } else {
    // 0x80..0xC1 (continuation or overlong 2-byte lead) and 0xF5..0xFF.
    return invalid;
  }

  if (text.size() - pos < length) {
    return invalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned byte = detail::byte_at(text, pos + i);
    const bool ok = (i == 1) ? detail::in_range(byte, second_low, second_high)
                             : detail::in_range(byte, 0x80, 0xBF);
    if (!ok) {
      return invalid;
    }
    value = (value << 6) | (byte & 0x3Fu);
  }
  return {value, length, true};
}

constexpr bool is_valid(std::string_view text) noexcept {
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    // Almost every argument word is plain ASCII; test eight bytes per step.
    if !consteval {
      constexpr std::uint64_t high_bits = 0x8080808080808080u;
      while (size - pos >= sizeof(std::uint64_t)) {
        std::uint64_t chunk;
        std::memcpy(&chunk, text.data() + pos, sizeof chunk);
        if ((chunk & high_bits) != 0) {
          break;
        }
        pos += sizeof chunk;
      }
      if (pos == size) {
        break;
      }
    }
    if (detail::byte_at(text, pos) < 0x80) {
      ++pos;
      continue;
    }
    const Decoded decoded = decode(text, pos);
    if (!decoded.valid) {
      return false;
    }
    pos += decoded.length;
  }
  return true;
}

}  // namespace argwright::utf8
