// `check_grammar`: the checks of "argwright/check/validate.hpp" run on a
// grammar built at run time.
//
// Kept out of parser.cpp on purpose: the checks are a large body of code,
// and in the parser's file their size alone made g++ inline less of the
// parse path (about 4% more instructions per parse).
#include <string>
#include <string_view>

#include "argwright/text/escape.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/check/validate.hpp"

namespace argwright {

std::expected<void, Error> check_grammar(const Command& root) {
  const Problem problem = find_problem(root);
  if (!problem) return {};
  CommandPath path;
  path.program = display_word(root.name.empty() ? std::string_view("program") : root.name);
  const auto quoted_word = [](std::string_view word) { return "'" + display_word(word) + "'"; };
  std::string detail = "the command-line grammar is invalid: " + std::string(rule_text(problem.rule)) + ": " +
                       quoted_word(problem.culprit.view()) + " of " + quoted_word(problem.command.view());
  return std::unexpected(Error::usage(ErrorKind::GrammarInvalid, std::move(detail), path));
}

}  // namespace argwright
