#include "argwright/walk/parser.hpp"

#include <optional>
#include <string>

#include "argwright/walk/walker.hpp"
#include "argwright/walk/walker_cursor.hpp"
#include "argwright/walk/walker_help.hpp"
#include "argwright/walk/walker_options.hpp"

namespace argwright {
namespace {

using detail::Parser;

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

std::expected<void, Error> parse(const Command& root, ArgList words, Matches& out, const Environment& env) {
  return Parser<false>(root, words, out, env).run();
}

CursorPlace walk_to_cursor(const Command& root, ArgList words) {
  if (words.size() < 2) return {};
  Matches matches;
  const Environment no_variables;
  Parser<true> walk(root, words, matches, no_variables);
  if (!walk.run()) return {};
  return walk.place();
}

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
