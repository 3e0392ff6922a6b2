#pragma once

// One-line "debug" rendering of texts: everything that could be invisible,
// break the line, or merge with a neighbouring character is shown as an
// escape, so the rendered form identifies the text exactly. Texts that are
// not valid UTF-8 (file-system paths keep raw bytes) are rendered too: each
// malformed byte appears with the byte's value, as \u{ff} in the records'
// text form (its established rule) and as \xff in messages, where a person
// must not read the byte as the character U+00FF.

#include <cstddef>
#include <string>
#include <string_view>

namespace argwright {

// How a byte that is not part of a well-formed UTF-8 sequence is written.
enum class InvalidByte : unsigned char {
  kCodePoint,  // \u{ff}
  kHex,        // \xff
};

// Appends the escaped body of `text` (no surrounding quotes) to `out`.
void append_escaped(std::string& out, std::string_view text, InvalidByte invalid = InvalidByte::kCodePoint);

// `"` + escaped body + `"`.
std::string quoted(std::string_view text);

// Terminal columns of an already-escaped text (wide characters count two,
// everything else one per code point).
std::size_t display_width(std::string_view escaped) noexcept;

// A word from an argument list as messages show it: escaped (invalid bytes
// as \xff), and shortened
// (with "...") past 48 characters, so that hostile input can neither inject
// terminal control sequences nor blow up a message.
std::string display_word(std::string_view word);

}  // namespace argwright
