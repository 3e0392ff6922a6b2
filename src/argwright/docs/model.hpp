// What the generators share: the shown commands of a grammar,
// and the filling of the completion shims. Not installed; the docs tests
// include it to walk the same commands the page documents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/docs/docs.hpp"

namespace argwright::docs::detail {

// One shown command with the names that lead to it, the root's name first.
struct Node {
  std::vector<std::string_view> path;
  const argwright::Command* command = nullptr;

  std::string joined(std::string_view separator = " ") const;
};

// The root and every shown command below it, depth first in declaration order.
std::vector<Node> shown_nodes(const argwright::Command& root);

// The shown commands directly under `command`, in declaration order.
std::vector<const argwright::Command*> shown_subcommands(const argwright::Command& command);

// The completion scripts are thin shims: each asks the program itself what
// fits (`COMPLETE=<shell> PROGRAM -- WORDS...`), so they hold no grammar and
// cannot drift from the parser. This fills a script template: every @P@
// becomes the program's name, every @F@ the prefix of the functions it
// defines ("_tool" for `tool`, '-' turned into '_'), every @G@ the
// generator named in ProgramDocs.
//
// A script holds only the code for the answers its program can give. A
// line starting with @+NAME@ is kept (without the mark) only when the
// grammar, hidden commands included, needs NAME, and one starting with
// @-NAME@ only when it does not:
//   directories  a value hinted as a directory (the `directories` answer);
//   choices      an option whose value has choices, which may be attached
//                with `=`.
std::string fill_shim(std::string_view text, const argwright::Command& root, const ProgramDocs& docs);

}  // namespace argwright::docs::detail
