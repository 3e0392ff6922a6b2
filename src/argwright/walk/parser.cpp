/*
 * Runs one walk in two forms: `Parser<false>` fills the caller's matches, while `Parser<true>`
 * yields a cursor's place using matches of its own.
 */
#include "argwright/walk/parser.hpp"

#include "argwright/walk/cursor.hpp"
#include "argwright/walk/walker.hpp"
#include "argwright/walk/walker_cursor.hpp"
#include "argwright/walk/walker_help.hpp"
#include "argwright/walk/walker_options.hpp"

namespace argwright {

using detail::Parser;

std::expected<void, Error> parse(const Command& root, ArgList words, Matches& out, const Environment& env) {
  return Parser<false>(root, words, out, env).run();
}

CursorPlace walk_to_cursor(const Command& root, ArgList words) {
  if (words.size() < 2) return {};
  Matches matches;
  const Environment no_variables;
  Parser<true> walk(root, words, matches, no_variables);
  // A failed walk gives the same default place as fewer than two words.
  if (!walk.run()) return {};
  return walk.place();
}

}  // namespace argwright
