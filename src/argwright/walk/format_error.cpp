#include "argwright/walk/format_error.hpp"

#include <optional>
#include <utility>

namespace argwright {
namespace {

// The sub-command of `parent` that `selected` holds the matches of: the one
// at the index the parser kept, once its name confirms it, else the one of
// that name (matches hold names, never aliases), or null.
const Command* selected_subcommand(const Command& parent, MatchesView selected) {
  const std::size_t index = selected.index();
  if (index < parent.subcommands.size() && same_name(parent.subcommands[index].name, selected.name()))
    return &parent.subcommands[index];
  for (const Command& sub : parent.subcommands)
    if (same_name(sub.name, selected.name())) return &sub;
  return nullptr;
}

}  // namespace

Error format_error(const Command& root, std::string_view first_word, ErrorKind kind, std::string detail) {
  CommandPath path;
  path.program = program_name(first_word, root.name);
  path.push(root);
  return Error::usage(kind, std::move(detail), std::move(path));
}

Error format_error(const Command& root, const Matches& matches, std::size_t level, ErrorKind kind,
                   std::string detail) {
  const ArgList words = matches.words();
  CommandPath path;
  path.program = program_name(words.empty() ? std::string_view{} : words[0], root.name);
  path.push(root);
  std::optional<MatchesView> selected = matches.root();
  for (std::size_t depth = 0; depth < level; ++depth) {
    selected = selected->subcommand();
    if (!selected) break;
    const Command* sub = selected_subcommand(path.leaf(), *selected);
    if (sub == nullptr) break;
    path.push(*sub);
  }
  return Error::usage(kind, std::move(detail), std::move(path));
}

}  // namespace argwright
