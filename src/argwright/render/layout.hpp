// Texts laid out on lines of a given number of terminal columns.
//
// Help and usage are wrapped the way clap-based tools wrap them: at the
// spaces between words, later lines indented under the first, and a word
// split only when it alone is wider than the room a line has for it. Widths
// are terminal columns (a wide character takes two), not bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/render/style.hpp"

namespace argwright {

// The width messages are laid out at when nobody asks for another, so that
// they read the same everywhere.
inline constexpr std::size_t kMessageWidth = 100;
// Narrower requests are laid out at this width: below it even the fixed
// prefixes ("Usage: ", the indents) leave no room for words.
inline constexpr std::size_t kMinimumWidth = 20;

// A piece of a word and how it is decorated.
struct Fragment {
  std::string text;
  Role role = Role::kNone;
};

// A unit a line is never broken inside (unless it alone is too wide). `gap`
// is the number of spaces before it when it continues a line; a word that
// begins a line drops its gap, except the first word of the first line.
struct Word {
  std::vector<Fragment> fragments;
  std::size_t gap = 1;
  bool breaks_line = false;  // starts a new line, as a '\n' in the text did
};

// The words of `text`, split at runs of spaces (each run kept as the next
// word's gap) and at line feeds; every word takes `role`.
std::vector<Word> words_of(std::string_view text, Role role = Role::kNone);

// One word of a single fragment.
Word single_word(std::string text, Role role = Role::kNone, std::size_t gap = 1);

// Appends `words` to `out`, whose current line already holds `column`
// columns. No line passes `width` (at least kMinimumWidth); each later line
// starts with `indent` spaces (at most half the width, so that room always
// remains). No line feed follows the last word. Returns the column at which
// the last line ends.
std::size_t append_wrapped(std::string& out, const std::vector<Word>& words, Style style, std::size_t width,
                    std::size_t column, std::size_t indent);

// The same for words of one undecorated fragment each, one space apart.
std::size_t append_wrapped(std::string& out, std::span<const std::string> words, Style style, std::size_t width,
                           std::size_t column, std::size_t indent);

}  // namespace argwright
