/*
 * Walks the grammar for the generators and picks the generator for a format. One recursive walk
 * turns the shown commands into a flat list of nodes, another checks their names and stops at the
 * first bad one. Both descend through the same filter for hidden commands, so a hidden command
 * takes everything below it out of the list and the check. Generation starts only once the names
 * have passed.
 */
#include <algorithm>

#include "argwright/docs/docs.hpp"
#include "argwright/docs/model.hpp"
#include "argwright/check/validate.hpp"

namespace argwright::docs {
namespace detail {
namespace {

// `path` is shared by the whole recursion: each call adds its own name and takes it off again, so
// a sibling starts from its parent's path. The node keeps a copy, which the later pops leave
// alone.
void collect(const argwright::Command& command, std::vector<std::string_view>& path, std::vector<Node>& out) {
  path.push_back(command.name);
  out.push_back(Node{path, &command});
  for (const argwright::Command* sub : shown_subcommands(command)) collect(*sub, path, out);
  path.pop_back();
}

// The engine's own rule for names (see "argwright/check/validate.hpp"), so that a
// grammar the checks accept is one every generator can write.
bool is_plain_name(std::string_view name) { return argwright::is_legal_name(name); }

// `where` is the parent's full path, empty for the root, so messages name a command as typed:
// "tool", then "tool remote".
std::expected<void, std::string> check_command(const argwright::Command& command, std::string_view where) {
  const std::string here = where.empty() ? std::string(command.name) : std::string(where) + " " + std::string(command.name);
  if (!is_plain_name(command.name)) return std::unexpected("command name '" + here + "' is not a plain word");
  // A hidden alias of a command is passed over here, while the aliases of an option are checked
  // below whether shown or not.
  for (const argwright::Alias& alias : command.aliases)
    if (alias.shown && !is_plain_name(alias.name))
      return std::unexpected("alias '" + std::string(alias.name) + "' of '" + here + "' is not a plain word");
  for (const argwright::Arg& arg : command.arguments) {
    if (arg.is_positional()) continue;
    if (!arg.long_name.empty() && !is_plain_name(arg.long_name))
      return std::unexpected("option '--" + std::string(arg.long_name) + "' of '" + here + "' is not a plain word");
    for (const argwright::Alias& alias : arg.long_aliases)
      if (!is_plain_name(alias.name))
        return std::unexpected("option alias '--" + std::string(alias.name) + "' of '" + here + "' is not a plain word");
    // '\0' stands for an option without a short name.
    if (arg.short_name != '\0' && !argwright::is_legal_short_name(arg.short_name))
      return std::unexpected("option '-" + std::string(1, arg.short_name) + "' of '" + here +
                             "' is not a letter or digit");
  }
  for (const argwright::Command* sub : shown_subcommands(command))
    if (auto checked = check_command(*sub, here); !checked) return checked;
  return {};
}

}  // namespace

// With "-" as separator, the path tool, remote, add gives "tool-remote-add".
std::string Node::joined(std::string_view separator) const {
  std::string out;
  for (std::string_view name : path) {
    if (!out.empty()) out += separator;
    out += name;
  }
  return out;
}

std::vector<Node> shown_nodes(const argwright::Command& root) {
  std::vector<Node> out;
  std::vector<std::string_view> path;
  collect(root, path, out);
  return out;
}

// The pointers refer to the grammar's own commands, so they, and the nodes built from them, must
// not outlive it.
std::vector<const argwright::Command*> shown_subcommands(const argwright::Command& command) {
  std::vector<const argwright::Command*> out;
  for (const argwright::Command& sub : command.subcommands)
    if (!sub.hidden) out.push_back(&sub);
  return out;
}

}  // namespace detail

std::expected<void, std::string> check_names(const argwright::Command& root) { return detail::check_command(root, ""); }

std::expected<std::string, std::string> generate(Format format, const argwright::Command& root, std::string_view date,
                                                 const ProgramDocs& docs) {
  if (auto checked = check_names(root); !checked) return std::unexpected(checked.error());
  switch (format) {
    case Format::kBash: return bash_completion(root, docs);
    case Format::kZsh: return zsh_completion(root, docs);
    case Format::kFish: return fish_completion(root, docs);
    case Format::kMan: return man_page(root, date, docs);
    case Format::kJson: return grammar_json(root, docs);
    case Format::kJsonSchema: return json_schema(docs);
    case Format::kMarkdown: return markdown_reference(root, docs);
  }
  // Reached only by a value of `format` that matches no case above.
  return std::unexpected(std::string("unknown format"));
}

}  // namespace argwright::docs
