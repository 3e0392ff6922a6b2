#include "argwright/text/escape.hpp"

#include "argwright/text/unicode.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright {
namespace {

// Printable ASCII other than the two characters that delimit or introduce
// escapes; the common case, so it is decided without a table lookup.
constexpr bool plain_ascii(unsigned char byte) noexcept {
  return byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\';
}

void append_code_point_escape(std::string& out, char32_t value) {
  constexpr char digits[] = "0123456789abcdef";
  char buffer[8];  // U+10FFFF needs six digits
  std::size_t start = sizeof buffer;
  do {
    buffer[--start] = digits[value & 0xFu];
    value >>= 4;
  } while (value != 0);
  out += "\\u{";
  out.append(buffer + start, sizeof buffer - start);
  out += '}';
}

void append_byte_escape(std::string& out, unsigned char byte) {
  constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xFu];
}

void append_ascii_escape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\0': out += "\\0"; break;
    default: append_code_point_escape(out, byte); break;
  }
}

}  // namespace

void append_escaped(std::string& out, std::string_view text, InvalidByte invalid) {
  out.reserve(out.size() + text.size());
  // Characters that stand as they are accumulate in a run [run_start, pos)
  // that is copied with one append when an escape interrupts it.
  std::size_t run_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (plain_ascii(byte)) {
      ++pos;
      continue;
    }
    if (byte < 0x80) {
      out.append(text.data() + run_start, pos - run_start);
      append_ascii_escape(out, byte);
      run_start = ++pos;
      continue;
    }
    const utf8::Decoded decoded = utf8::decode(text, pos);
    if (decoded.valid && unicode::stands_as_is(decoded.code_point)) {
      pos += decoded.length;
      continue;
    }
    // An invalid byte reports its own value as its code point.
    out.append(text.data() + run_start, pos - run_start);
    if (!decoded.valid && invalid == InvalidByte::kHex)
      append_byte_escape(out, static_cast<unsigned char>(decoded.code_point));
    else
      append_code_point_escape(out, decoded.code_point);
    pos += decoded.length;
    run_start = pos;
  }
  out.append(text.data() + run_start, pos - run_start);
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  append_escaped(out, text);
  out += '"';
  return out;
}

std::size_t display_width(std::string_view escaped) noexcept {
  std::size_t width = 0;
  std::size_t pos = 0;
  while (pos < escaped.size()) {
    const utf8::Decoded decoded = utf8::decode(escaped, pos);
    width += (decoded.valid && unicode::is_wide(decoded.code_point)) ? 2u : 1u;
    pos += decoded.length;
  }
  return width;
}

namespace {
// Longest word a message shows in full, in code points.
constexpr std::size_t kShownWordLength = 48;
}  // namespace

std::string display_word(std::string_view word) {
  // Most words are short and printable ASCII, shown as they are.
  if (word.size() <= kShownWordLength) {
    bool plain = true;
    for (const char c : word) plain &= plain_ascii(static_cast<unsigned char>(c));
    if (plain) return std::string(word);
  }
  std::size_t end = 0;
  std::size_t count = 0;
  while (end < word.size() && count < kShownWordLength) {
    end += utf8::decode(word, end).length;
    ++count;
  }
  std::string out;
  append_escaped(out, word.substr(0, end), InvalidByte::kHex);
  if (end < word.size()) out += "...";
  return out;
}

}  // namespace argwright
