// The rules of "argwright/check/validate.hpp" applied to a grammar built at
// run time, which nothing checked when it compiled.
#pragma once

#include <expected>

#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"

namespace argwright {

// The checks of "argwright/check/validate.hpp" for a grammar built at run time: the
// first mistake as an error of kind GrammarInvalid whose message names the
// rule, the command and the culprit:
//   error: the command-line grammar is invalid: long option names must be
//   unique within a command: '--level' of 'tool add'
std::expected<void, Error> check_grammar(const Command& root);

}  // namespace argwright
