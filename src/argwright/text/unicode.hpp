#pragma once

// Character classification for rendering texts on one terminal line. The
// answers come from tables generated from ICU (see unicode_tables.inc), so the
// library does not load ICU at run time.

namespace argwright::unicode {

// True for a character that can be shown literally: printable (a letter,
// number, punctuation, symbol, spacing mark or space separator) and not
// Grapheme_Extend, which would merge with its neighbour. False for anything
// above U+10FFFF.
bool stands_as_is(char32_t c) noexcept;

// True for a character that occupies two terminal columns (East Asian Width
// Wide or Fullwidth).
bool is_wide(char32_t c) noexcept;

}  // namespace argwright::unicode
