// How help and error texts are decorated.
//
// The library never looks at a terminal or the environment: the caller
// decides (typically: a terminal, and NO_COLOR unset) and asks for kAnsi.
#pragma once

#include <string>
#include <string_view>

namespace argwright {

enum class Style : unsigned char { kPlain, kAnsi };

enum class Role : unsigned char {
  kErrorLabel,  // "error:"
  kHeading,     // "Usage:", "Commands:", ...
  kLiteral,     // command and option names in help
  kInvalid,     // the offending word
  kValid,       // a suggested replacement
  kNone,        // not decorated
};

// Appends `text`, wrapped in the escape codes of `role` when `style` is kAnsi.
inline void append_styled(std::string& out, Style style, Role role, std::string_view text) {
  if (style == Style::kPlain || role == Role::kNone || text.empty()) {
    out += text;
    return;
  }
  switch (role) {
    case Role::kErrorLabel: out += "\x1b[1;31m"; break;
    case Role::kHeading: out += "\x1b[1;4m"; break;
    case Role::kLiteral: out += "\x1b[1m"; break;
    case Role::kInvalid: out += "\x1b[33m"; break;
    case Role::kValid: out += "\x1b[32m"; break;
    case Role::kNone: break;
  }
  out += text;
  out += "\x1b[0m";
}

}  // namespace argwright
