// The commands a parse has walked through, from the root down.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "argwright/grammar/command_def.hpp"

namespace argwright {

// A command together with the commands above it, as a usage line names it:
// what the parser has walked through when it builds an error. Errors copy
// what they show out of it, so it is only read while they are built.
// Any depth: the documentation generators walk grammars built at run time,
// which the parser's kMaxDepth does not bound.
struct CommandPath {
  std::string program;  // shown in place of the root's name: see `program_name`
  std::vector<Command> commands;
  std::size_t depth = 0;

  const Command& leaf() const { return commands[depth - 1]; }
  void push(const Command& c) {
    commands.push_back(c);
    depth = commands.size();
  }
};

}  // namespace argwright
