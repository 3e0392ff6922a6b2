/*
 * Fills a completion script template in two steps. The grammar is first scanned for the features
 * that decide which marked lines stay; the template is then copied line by line, dropping lines or
 * stripping their marks and replacing placeholders in the rest.
 */
#include "argwright/docs/model.hpp"

namespace argwright::docs::detail {
namespace {

// What a grammar asks of its completion scripts (see `fill_shim`).
struct Needs {
  bool directories = false;
  bool choices = false;
};

// Flags are only ever set, so one match anywhere in the tree is enough. Hidden commands are
// scanned too.
void scan(const argwright::Command& command, Needs& needs) {
  for (const argwright::Arg& arg : command.arguments) {
    if (arg.hint == argwright::ValueHint::kDirectory) needs.directories = true;
    if (!arg.is_positional() && !arg.choice_list.empty()) needs.choices = true;
  }
  for (const argwright::Command& sub : command.subcommands) scan(sub, needs);
}

// Whether the line of the template starting at `line` is kept, and how
// long its mark is.
bool kept(std::string_view line, const Needs& needs, std::size_t& mark) {
  mark = 0;
  if (line.size() < 3 || line[0] != '@' || (line[1] != '+' && line[1] != '-')) return true;
  const std::size_t end = line.find('@', 2);
  if (end == std::string_view::npos) return true;
  // For "@+choices@" `end` is 9, so the name is the 7 letters from 2 and the mark is 10 long. An
  // unknown name leaves the mark at 0, and the line is kept as it stands.
  const std::string_view name = line.substr(2, end - 2);
  bool needed = false;
  if (name == "directories") needed = needs.directories;
  else if (name == "choices") needed = needs.choices;
  else return true;
  mark = end + 1;
  return needed == (line[1] == '+');
}

}  // namespace

std::string fill_shim(std::string_view text, const argwright::Command& root, const ProgramDocs& docs) {
  Needs needs;
  scan(root, needs);
  std::string prefix = "_";
  // "my-tool" gives "_my_tool".
  for (char c : root.name) prefix += c == '-' ? '_' : c;
  std::string out;
  out.reserve(text.size() + 64);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    // The line includes its line break, so a dropped line leaves no blank one behind.
    stop = stop == std::string_view::npos ? text.size() : stop + 1;
    const std::string_view line = text.substr(start, stop - start);
    start = stop;
    std::size_t mark = 0;
    if (!kept(line, needs, mark)) continue;
    // Inserted text goes straight to `out` and is not searched for placeholders again.
    for (std::size_t pos = mark; pos < line.size();) {
      if (line.substr(pos, 3) == "@P@") {
        out += root.name;
        pos += 3;
      } else if (line.substr(pos, 3) == "@F@") {
        out += prefix;
        pos += 3;
      } else if (line.substr(pos, 3) == "@G@") {
        out += docs.generator;
        pos += 3;
      } else {
        out += line[pos++];
      }
    }
  }
  return out;
}

}  // namespace argwright::docs::detail
