/*
 * Expands a template text in one left-to-right pass, so inserted names are never searched for
 * markers again.
 */
#include "cmdline/docs/model.hpp"

namespace cmdline::docs::detail {

std::string fill_shim(std::string_view text, const cmdline::Command& root, const ProgramDocs& docs) {
  std::string prefix = "_";
  // Only dashes are replaced: a root named "my-tool" gives the prefix "_my_tool".
  for (char c : root.name) prefix += c == '-' ? '_' : c;
  std::string out;
  out.reserve(text.size() + 64);
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, 3) == "@P@") {
      out += root.name;
      pos += 3;
    } else if (text.substr(pos, 3) == "@F@") {
      out += prefix;
      pos += 3;
    } else if (text.substr(pos, 3) == "@G@") {
      out += docs.generator;
      pos += 3;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

}  // namespace cmdline::docs::detail
