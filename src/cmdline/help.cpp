/*
 * Builds help, usage and version texts from the declarations along a command path. Help is
 * appended to one string in order: the about text, the usage line, then sections for sub-commands,
 * positionals and options. Each section is first collected as rows, because its column width
 * depends on the widest left entry. The usage line and the positional rows share one spelling
 * function, so an argument reads the same in both. The path must hold at least one command, since
 * its first or last entry is read unchecked.
 */
#include "cmdline/help.hpp"

#include <algorithm>
#include <vector>

#include "cmdline/builtin_texts.hpp"
#include "cmdline/escape.hpp"

namespace cmdline {
namespace {

bool has_named_args(const Command& cmd) {
  return std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                     [](const Arg& a) { return !a.is_positional(); });
}

bool has_positionals(const Command& cmd) {
  return std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                     [](const Arg& a) { return a.is_positional(); });
}

bool has_shown_subcommands(const Command& cmd) {
  return std::any_of(cmd.subcommands.begin(), cmd.subcommands.end(),
                     [](const Command& c) { return !c.hidden; });
}

// One row of a help section: the left column and its description.
struct Row {
  std::string left;
  std::string right;
};

// Writes nothing for an empty section, not even the heading. Left entries "<ID>" and "[MODE]" give
// a width of 6, so "<ID>" is followed by 6 - 4 + 2 = 4 blanks.
void append_section(std::string& out, Style style, std::string_view heading, const std::vector<Row>& rows) {
  if (rows.empty()) return;
  std::size_t width = 0;
  for (const Row& r : rows) width = std::max(width, display_width(r.left));
  out += '\n';
  append_styled(out, style, Role::kHeading, heading);
  out += '\n';
  for (const Row& r : rows) {
    out += "  ";
    append_styled(out, style, Role::kLiteral, r.left);
    if (!r.right.empty()) {
      // The width is taken from the unstyled text, so escape codes added by the style do not shift
      // the column.
      out.append(width - display_width(r.left) + 2, ' ');
      out += r.right;
    }
    out += '\n';
  }
}

std::string with_default(const Arg& a) {
  std::string text(a.help);
  if (a.has_default) {
    if (!text.empty()) text += ' ';
    text += "[default: ";
    text += a.default_text;
    text += ']';
  }
  return text;
}

std::string option_spec(const Arg& a) {
  std::string s;
  if (a.short_name != '\0') {
    s += '-';
    s += a.short_name;
    s += ", ";
  } else {
    // Four blanks take the place of "-x, ", which keeps the long names aligned.
    s += "    ";
  }
  s += "--";
  s += a.long_name;
  if (a.takes_value()) {
    s += " <";
    s += a.value_name;
    s += '>';
  }
  return s;
}

}  // namespace

// An option goes by its long name and falls back to the short one.
std::string describe_arg(const Arg& arg) {
  std::string s;
  if (!arg.is_positional()) {
    if (!arg.long_name.empty()) {
      s += "--";
      s += arg.long_name;
    } else {
      s += '-';
      s += arg.short_name;
    }
    if (arg.takes_value()) {
      s += " <";
      s += arg.value_name;
      s += '>';
    }
    return s;
  }
  s += arg.is_required ? '<' : '[';
  s += arg.value_name;
  s += arg.is_required ? '>' : ']';
  // The dots follow the bracket: an optional trailing list reads "[MESSAGE]...".
  if (arg.kind == ArgKind::kTrailing) s += "...";
  return s;
}

std::string program_name(std::string_view first_word, std::string_view fallback) {
  const auto slash = first_word.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? first_word : first_word.substr(slash + 1);
  // Reached for an empty first word and for one that ends in a slash.
  if (base.empty()) base = fallback;
  return display_word(base);
}

std::string render_usage(const CommandPath& path) {
  std::string out;
  out += path.program;
  // Starts at 1 because the program name already stands for the root.
  for (std::size_t i = 1; i < path.depth; ++i) {
    out += ' ';
    out += path.commands[i].name;
  }
  const Command& cmd = path.leaf();
  if (has_named_args(cmd)) out += " [OPTIONS]";
  for (const Arg& a : cmd.arguments) {
    // "[OPTIONS]" covers the optional options; a required one is also spelled out, so that the
    // usage line shows what must be given.
    if (a.is_positional() || a.is_required) {
      out += ' ';
      out += describe_arg(a);
    }
  }
  if (cmd.has_subcommands()) out += cmd.subcommand_required ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string render_help(const CommandPath& path, Style style) {
  const Command& cmd = path.leaf();
  std::string out;
  if (!cmd.about.empty()) {
    out += cmd.about;
    out += "\n\n";
  }
  append_styled(out, style, Role::kHeading, "Usage:");
  out += ' ';
  out += render_usage(path);
  out += '\n';

  // When every sub-command is hidden the whole section is dropped, the "help" row included.
  if (has_shown_subcommands(cmd)) {
    std::vector<Row> rows;
    for (const Command& sub : cmd.subcommands) {
      if (sub.hidden) continue;
      std::string about(sub.about);
      std::string shown;
      for (const Alias& alias : sub.aliases) {
        if (!alias.shown) continue;
        // The first shown alias opens the bracket and later ones add a comma, so "a" and "b" give
        // "[aliases: a, b]"; hidden aliases alone leave no empty bracket.
        shown += shown.empty() ? "[aliases: " : ", ";
        shown += alias.name;
      }
      if (!shown.empty()) about += (about.empty() ? "" : " ") + shown + "]";
      rows.push_back({std::string(sub.name), std::move(about)});
    }
    rows.push_back({"help", std::string(kHelpCommandAbout)});
    append_section(out, style, "Commands:", rows);
  }

  if (has_positionals(cmd)) {
    std::vector<Row> rows;
    for (const Arg& a : cmd.arguments)
      if (a.is_positional()) rows.push_back({describe_arg(a), with_default(a)});
    append_section(out, style, "Arguments:", rows);
  }

  std::vector<Row> options;
  for (const Arg& a : cmd.arguments)
    if (!a.is_positional()) options.push_back({option_spec(a), with_default(a)});
  // This row is unconditional, so the options section appears even for a command without
  // arguments.
  options.push_back({"-h, --help", std::string(kHelpOptionAbout)});
  if (!cmd.version.empty()) options.push_back({"-V, --version", std::string(kVersionOptionAbout)});
  append_section(out, style, "Options:", options);
  return out;
}

std::string render_version(const CommandPath& path) {
  // Name and version come from the root, however deep the path goes.
  const Command& root = path.commands[0];
  std::string out(root.name);
  out += ' ';
  out += root.version;
  out += '\n';
  return out;
}

}  // namespace cmdline
