/*
 * Turns a command tree into the flat lists the generators work from, and picks the generator for a
 * requested format. A private depth-first walk builds the node list, and a second one checks
 * names; both descend through the same filter for hidden commands, so what is listed is also what
 * is checked. Dispatch runs the name check first and returns its message instead of any output.
 * Results hold views and pointers into the tree, which must outlive them.
 */
#include <algorithm>

#include "kiv/docs/docs.hpp"

namespace kiv::docs {
namespace {

// `path` is one scratch stack for the whole walk: each call pushes its name and pops it before
// returning, so siblings start from the same prefix. The node stores a copy, which later pushes
// and pops don't change.
void collect(const cmdline::Command& command, std::vector<std::string_view>& path, std::vector<Node>& out) {
  path.push_back(command.name);
  out.push_back(Node{path, &command});
  for (const cmdline::Command* sub : shown_subcommands(command)) collect(*sub, path, out);
  path.pop_back();
}

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The empty test must come first, since front() on an empty view is undefined.
bool is_plain_name(std::string_view name) {
  return !name.empty() && name.front() != '-' && std::all_of(name.begin(), name.end(), is_word_char);
}

// Stops at the first bad name, parents before children. `where` is the parent's joined path, empty
// for the root, so messages show the full path, such as 'kiv live start'.
std::expected<void, std::string> check_command(const cmdline::Command& command, std::string_view where) {
  const std::string here = where.empty() ? std::string(command.name) : std::string(where) + " " + std::string(command.name);
  if (!is_plain_name(command.name)) return std::unexpected("command name '" + here + "' is not a plain word");
  for (const cmdline::Alias& alias : command.aliases)
    if (alias.shown && !is_plain_name(alias.name))
      return std::unexpected("alias '" + std::string(alias.name) + "' of '" + here + "' is not a plain word");
  for (const Option& option : options_of(command)) {
    if (!option.long_name.empty() && !is_plain_name(option.long_name))
      return std::unexpected("option '--" + std::string(option.long_name) + "' of '" + here + "' is not a plain word");
    if (option.short_name != '\0' && (option.short_name == '-' || !is_word_char(option.short_name)))
      return std::unexpected("option '-" + std::string(1, option.short_name) + "' of '" + here +
                             "' is not a letter or digit");
  }
  for (const cmdline::Command* sub : shown_subcommands(command))
    if (auto checked = check_command(*sub, here); !checked) return checked;
  return {};
}

}  // namespace

// With "-" the path kiv, live, start gives "kiv-live-start".
std::string Node::joined(std::string_view separator) const {
  std::string out;
  for (std::string_view name : path) {
    if (!out.empty()) out += separator;
    out += name;
  }
  return out;
}

std::vector<Node> shown_nodes(const cmdline::Command& root) {
  std::vector<Node> out;
  std::vector<std::string_view> path;
  collect(root, path, out);
  return out;
}

std::vector<const cmdline::Command*> shown_subcommands(const cmdline::Command& command) {
  std::vector<const cmdline::Command*> out;
  // Skipping a hidden command also cuts off its whole subtree from the walks, even parts not
  // marked hidden themselves.
  for (const cmdline::Command& sub : command.subcommands)
    if (!sub.hidden) out.push_back(&sub);
  return out;
}

std::vector<Option> options_of(const cmdline::Command& command) {
  std::vector<Option> out;
  for (const cmdline::Arg& arg : command.arguments) {
    if (arg.is_positional()) continue;
    out.push_back(Option{arg.long_name, arg.short_name, arg.help, arg.value_name, arg.takes_value(),
                         arg.takes_value() && arg.type == cmdline::ValueType::kPath});
  }
  out.push_back(Option{"help", 'h', kHelpOptionAbout, {}, false, false});
  // Same condition as is_version_option, so the option is offered only where the parser answers
  // it.
  if (!command.version.empty()) out.push_back(Option{"version", 'V', kVersionOptionAbout, {}, false, false});
  return out;
}

int trailing_index(const cmdline::Command& command) {
  int index = 0;
  for (const cmdline::Arg& arg : command.arguments) {
    // Options don't advance the index: an option, a plain positional and then the trailing list
    // give 1.
    if (!arg.is_positional()) continue;
    if (arg.kind == cmdline::ArgKind::kTrailing) return index;
    ++index;
  }
  return -1;
}

std::expected<void, std::string> check_names(const cmdline::Command& root) { return check_command(root, ""); }

std::expected<std::string, std::string> generate(Format format, const cmdline::Command& root, std::string_view date,
                                                 const PageExtras& extras) {
  if (auto checked = check_names(root); !checked) return std::unexpected(checked.error());
  switch (format) {
    case Format::kBash: return bash_completion(root);
    case Format::kZsh: return zsh_completion(root);
    case Format::kFish: return fish_completion(root);
    case Format::kMan: return man_page(root, date, extras);
    case Format::kJson: return grammar_json(root);
    case Format::kJsonSchema: return json_schema();
    case Format::kMarkdown: return markdown_reference(root, extras);
  }
  // Reached only when `format` holds a value outside the enumerators, for example from a cast
  // integer.
  return std::unexpected(std::string("unknown format"));
}

}  // namespace kiv::docs
