#include <algorithm>
#include <string>
#include <vector>

#include "argwright/docs/docs.hpp"
#include "argwright/docs/model.hpp"
#include "argwright/render/help.hpp"

namespace argwright::docs {
namespace {

using detail::Node;

// Text in a Markdown paragraph or table cell: characters that would start
// markup are escaped, and line breaks become blanks.
std::string md_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': case '`': case '*': case '_': case '[': case ']': case '<': case '>': case '|': case '#':
        out += '\\';
        out += c;
        break;
      case '\n': case '\r': case '\t': out += ' '; break;
      default: out += c; break;
    }
  }
  return out;
}

// Code in backticks: a run longer than any in the code delimits it. A blank
// goes inside each delimiter where the span would otherwise merge with a
// backtick at the code's end, or take off a blank that the code starts and
// ends with. `code` holds no line break.
std::string code_span(std::string_view code) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (char c : code) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(longest + 1, '`');
  const bool blank_ends = code.starts_with(' ') && code.ends_with(' ') && code.find_first_not_of(' ') != code.npos;
  const bool pad = code.starts_with('`') || code.ends_with('`') || blank_ends;
  return fence + (pad ? " " : "") + std::string(code) + (pad ? " " : "") + fence;
}

// A span shows a line break as a blank; written as one, it cannot end the
// paragraph or the table row the span is in.
std::string without_line_breaks(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

std::string md_code(std::string_view text) { return code_span(without_line_breaks(text)); }

// Code in a table cell. GFM splits a row at each '|' that no backslash
// precedes before it reads any span, and drops that backslash only then: so
// a '|' in code is escaped as it is in text, and the span shows it bare.
std::string md_cell_code(std::string_view text) {
  std::string code;
  for (char c : without_line_breaks(text)) {
    if (c == '|') code += '\\';
    code += c;
  }
  return code_span(code);
}

std::string usage_of(const Node& node, const argwright::Command& root) {
  argwright::CommandPath path;
  path.program = std::string(root.name);
  const argwright::Command* current = &root;
  path.push(*current);
  for (std::size_t i = 1; i < node.path.size(); ++i) {
    for (const argwright::Command& sub : current->subcommands) {
      if (sub.name != node.path[i]) continue;
      current = &sub;
      path.push(sub);
      break;
    }
  }
  return argwright::render_usage(path);
}

std::string anchor(const Node& node) {
  std::string out;
  for (char c : node.joined("-")) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

// As help lists it: "<ID>", "-l, --level <LEVEL>", "-C <PATH>", "--[no-]pager".
std::string argument_cell(const argwright::Arg& arg) {
  return md_cell_code(arg.is_positional() ? argwright::describe_arg(arg) : argwright::list_option(arg));
}

// What the description cell says after the help text, each a sentence:
// what help's notes say and what the manual page adds to them. `where` is
// the command declaring the argument, as typed.
std::vector<std::string> argument_facts(const argwright::Arg& arg, const std::string& where) {
  const auto code_list = [](const auto& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + md_cell_code(item);
    return out;
  };
  std::vector<std::string> facts;
  if (arg.is_required) facts.emplace_back("Required.");
  if (arg.has_default) facts.push_back("Default: " + md_cell_code(argwright::describe_default(arg)) + ".");
  if (!arg.choice_list.empty())
    facts.push_back("Possible values: " + code_list(arg.choice_list) + ".");
  if (arg.has_missing_value) {
    const std::string name = argwright::option_name(arg);
    facts.push_back(md_cell_code(name) + " alone means " +
                    md_cell_code(name + (arg.long_name.empty() ? "" : "=") + std::string(arg.missing_text)) + ".");
  }
  if (!arg.env_var.empty()) facts.push_back("Read from " + md_cell_code(arg.env_var) + " when not given.");
  std::vector<std::string> aliases;
  for (const argwright::Alias& alias : arg.long_aliases)
    if (alias.shown) aliases.push_back("--" + std::string(alias.name));
  if (!aliases.empty())
    facts.push_back("Aliases: " + code_list(aliases) + ".");
  if (!arg.is_positional() && arg.kind == argwright::ArgKind::kAppend)
    facts.emplace_back("May be given more than once.");
  if (arg.kind == argwright::ArgKind::kCount)
    facts.emplace_back("May be given more than once; it counts the times given.");
  if (arg.is_global) facts.push_back("Accepted by every command below " + md_cell_code(where) + " too.");
  return facts;
}

}  // namespace

std::string markdown_reference(const argwright::Command& root, const ProgramDocs& docs) {
  std::string out = "# " + md_text(root.name) + " command reference\n\n";
  out += md_text(root.about) + ".";
  if (!root.version.empty()) out += " Version " + md_text(root.version) + ".";
  out += "\n\nGenerated by " + md_text(docs.generator) +
         " from the grammar the parser uses. Every command accepts `-h` and `--help`";
  if (!root.version.empty()) out += "; " + md_code(std::string(root.name)) + " also accepts `-V` and `--version`";
  out += ".\n";
  const std::vector<Node> nodes = detail::shown_nodes(root);
  // The list of commands, unless the root is the only one shown.
  if (nodes.size() > 1) out += "\n## Commands\n\n";
  for (const Node& node : nodes) {
    if (node.path.size() == 1) continue;
    out += std::string(2 * (node.path.size() - 2), ' ') + "- [" + md_text(node.joined()) + "](#" + anchor(node) +
           ")\n";
  }
  for (const Node& node : nodes) {
    const argwright::Command& command = *node.command;
    out += "\n## " + md_text(node.joined()) + "\n\n";
    if (!command.about.empty()) out += md_text(command.about) + "\n\n";
    out += "```\n" + usage_of(node, root) + "\n```\n";
    std::string aliases;
    for (const argwright::Alias& alias : command.aliases)
      if (alias.shown) aliases += (aliases.empty() ? "" : ", ") + md_code(alias.name);
    if (!aliases.empty()) out += "\nAliases: " + aliases + "\n";
    if (!command.arguments.empty()) {
      out += "\n| Argument | Description |\n|---|---|\n";
      for (const argwright::Arg& arg : command.arguments) {
        std::string text = md_text(arg.help);
        const std::vector<std::string> facts = argument_facts(arg, node.joined());
        if (!text.empty() && !text.ends_with('.') && !facts.empty()) text += '.';
        for (const std::string& fact : facts) text += (text.empty() ? "" : " ") + fact;
        out += "| " + argument_cell(arg) + " | " + text + " |\n";
      }
    }
    const std::vector<const argwright::Command*> subs = detail::shown_subcommands(command);
    if (!subs.empty()) {
      out += "\nCommands:";
      for (std::size_t i = 0; i < subs.size(); ++i) {
        Node child{node.path, subs[i]};
        child.path.push_back(subs[i]->name);
        out += std::string(i == 0 ? " " : ", ") + "[" + md_text(subs[i]->name) + "](#" + anchor(child) + ")";
      }
      out += "\n";
    }
  }
  if (!docs.examples.empty()) {
    out += "\n## Examples\n\n";
    for (const Example& example : docs.examples)
      out += "```sh\n" + std::string(example.line) + "\n```\n\n" + md_text(example.meaning) + "\n\n";
    out.pop_back();
  }
  return out;
}

}  // namespace argwright::docs
