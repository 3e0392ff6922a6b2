#include "argwright/render/help.hpp"

#include <algorithm>

#include "argwright/text/escape.hpp"

namespace argwright {
namespace {

using Row = HelpDocument::Row;
using Section = HelpDocument::Section;

// Where a row's description goes: beside its term, or on the lines below it
// (as clap decides: when the terms take over 40% of the width and a
// description does not fit beside them, or when the terms leave no room).
constexpr std::size_t kBelowIndent = 10;

// Decides for the whole section, so that its descriptions share one layout. At width 100, a
// longest term of 36 takes 40 columns, and 400 <= 400 keeps descriptions beside the terms; at 37
// they move below only if one of them is wider than the 59 columns left.
bool descriptions_below(const Section& section, std::size_t longest, std::size_t width) {
  const std::size_t taken = longest + 4;  // two spaces before the term, two after
  // Must come before the `width - taken` below, which is unsigned and would wrap round if the
  // terms took more than the width.
  if (taken >= width) return true;
  if (taken * 10 <= width * 4) return false;
  return std::any_of(section.rows.begin(), section.rows.end(),
                     [&](const Row& r) { return display_width(r.description) > width - taken; });
}

void append_section(std::string& out, const Section& section, Style style, std::size_t width) {
  // A section without rows prints nothing, not even its heading; `help_document` adds "Options:"
  // before it knows whether any row will follow.
  if (section.rows.empty()) return;
  std::size_t longest = 0;
  for (const Row& r : section.rows) longest = std::max(longest, display_width(r.term));
  const bool below = descriptions_below(section, longest, width);
  // The usage and each printed section end with a line feed, so this one leaves a blank line
  // between them.
  out += '\n';
  append_styled(out, style, Role::kHeading, section.heading);
  out += '\n';
  for (const Row& r : section.rows) {
    out += "  ";
    std::size_t column = 2;
    // A term that fails this test has `longest + 2 > width`, so `below` is already true. The
    // padding in the other layout therefore only follows terms written on one line.
    if (2 + display_width(r.term) <= width) {
      append_styled(out, style, Role::kLiteral, r.term);
      column += display_width(r.term);
    } else {
      // Later lines of a term too wide for any line sit under its name.
      column = append_wrapped(out, words_of(r.term, Role::kLiteral), style, width, column, 6);
    }
    if (!r.description.empty()) {
      if (below) {
        out += '\n';
        out.append(kBelowIndent, ' ');
        append_wrapped(out, words_of(r.description), style, width, kBelowIndent, kBelowIndent);
      } else {
        // The description column: two spaces, the longest term, two more spaces. With `longest` 10
        // it is 14, and a term 4 wide ends at column 6 and gets 8 spaces. `column` is at most
        // `longest + 2` here, so the subtraction cannot wrap round.
        const std::size_t at = 2 + longest + 2;
        out.append(at - column, ' ');
        append_wrapped(out, words_of(r.description), style, width, at, at);
      }
    }
    out += '\n';
  }
}

}  // namespace

void append_usage(std::string& out, const std::vector<std::string>& usage, Style style, std::size_t width) {
  constexpr std::string_view kLabel = "Usage:";
  append_styled(out, style, Role::kHeading, kLabel);
  // The label ends at column 6, and later lines are indented to 7, one column past it.
  append_wrapped(out, std::span<const std::string>(usage), style, width, kLabel.size(), kLabel.size() + 1);
  out += '\n';
}

std::string render_help(const HelpDocument& help, Style style, std::size_t width) {
  std::string out;
  if (!help.about.empty()) {
    append_wrapped(out, words_of(help.about), style, width, 0, 0);
    out += "\n\n";
  }
  append_usage(out, help.usage, style, width);
  for (const Section& section : help.sections) append_section(out, section, style, width);
  return out;
}

std::string render_help(const CommandPath& path, Style style, std::size_t width) {
  return render_help(help_document(path), style, width);
}

}  // namespace argwright
