// Shell completion answered by the engine itself.
//
// Given the words typed so far, the last being the word under the cursor
// (empty when the cursor follows a blank), `complete` asks the parser's own
// walk where it stands at the cursor (`walk_to_cursor` in
// "argwright/walk/cursor.hpp") and says what may come there: sub-command names,
// option names not yet given (the global ones of the commands above
// included), a value's choices that the parser reads there as values, or
// that a file name is due. Anything the
// parser would reject before the cursor (an unknown word, a repeated option,
// a value of the wrong type) leaves nothing to offer, because no completion
// could make that command line valid.
//
// Hidden commands and hidden aliases are never offered (shown aliases are,
// as help lists them), but one typed in full is
// followed like any other, as the parser does. Once `--` has been given no
// option is offered; once a trailing list has its first word, only a file
// name is offered, where the list holds paths.
//
// An option is offered by each name help shows: its long and short names,
// its shown aliases and, for a negatable flag, `--no-NAME`. Repeated
// options, counts and negatable flags are offered again once given, as the
// parser takes them again, and the global options of the commands above
// are offered below them. A value with choices offers the choices; one
// hinted as a directory asks for directory names only.
//
// Thread-safe and allocation-light: the walk keeps its state on the stack,
// and only the returned candidates allocate.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "argwright/text/arg_list.hpp"
#include "argwright/check/command.hpp"

namespace argwright {

struct Candidate {
  std::string word;              // replaces the word under the cursor
  std::string_view description;  // about or help text of the grammar; may be empty
};

struct Completion {
  // In declaration order: sub-commands then `help`, or options (the
  // command's own, then the global ones from the root down, then help and
  // version): the long spelling, the short one, then the shown aliases,
  // each long one followed by its `--no-` form for a negatable flag.
  std::vector<Candidate> candidates;
  // A file name is due. It is completed from the part of the current word
  // after `file_prefix` (for example after "--message-file=" or "-f"), and
  // each file name offered keeps that prefix in front of it.
  bool files = false;
  // A directory name is due, completed as a file name is (`files` is then
  // false): a value hinted `ValueHint::kDirectory`.
  bool directories = false;
  std::string file_prefix;  // owned: the caller's words may be gone before it is read
  // The value due at the cursor when one is, as usage names it ("TARGET")
  // and with its help text, for shells that can show a note where nothing
  // can be offered. Empty when no value is due.
  std::string_view value_name;
  std::string_view value_help;
};

// `words[0]` is the program name and is not matched; the last word is the
// one under the cursor. Fewer than two words offer nothing.
Completion complete(const Command& root, ArgList words);

}  // namespace argwright
