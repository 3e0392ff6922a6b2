// Test helper: a styled text without its terminal escape sequences.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// Removes CSI sequences ("\x1b[" ... final byte '@'..'~'); the styles use
// only SGR ("\x1b[...m"). A raw ESC that starts no sequence is kept, so a
// check for leaked escapes still sees it.
inline std::string strip_ansi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !(text[i] >= '@' && text[i] <= '~')) ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace test_support
