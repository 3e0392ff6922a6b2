// What the bash and fish scripts need to know about each shown command.
//
// Both scripts walk the words before the cursor with the same small machine:
// the state is a node number, a word naming a shown sub-command (or shown
// alias) moves to that node, an option that takes a value skips the next
// word, `--` ends options, and anything else in command position (a hidden
// command, a mistake) stops completion altogether.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kiv/docs/docs.hpp"

namespace kiv::docs {

struct ScriptNode {
  std::size_t id = 0;
  const Node* node = nullptr;
  std::vector<std::string> offered_subcommands;                 // shown names, in order
  std::vector<std::pair<std::string, std::size_t>> transitions;  // word -> node id, shown aliases included
  std::vector<std::string> option_words;                        // "-h", "--help", ...
  std::vector<std::string> value_options;                       // option words that take a value
  std::vector<std::string> path_options;                        // those whose value is a file name
  std::vector<std::string> pairs;                               // "-m=--message": two spellings of one option
  int trailing = -1;
};

std::vector<ScriptNode> script_nodes(const std::vector<Node>& nodes);

std::string join(const std::vector<std::string>& words, std::string_view separator = " ");
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// "_kiv" for `kiv`: the prefix of every function a script defines.
std::string function_prefix(const cmdline::Command& root);

}  // namespace kiv::docs
