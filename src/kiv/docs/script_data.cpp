/*
 * Flattens the depth-first list of shown commands into one table per command, which the script
 * generators turn into shell code. Nodes refer to each other by index into that list, so ids and
 * transition targets stay valid only for the same, unreordered vector. The string helpers below
 * serve the same generators.
 */
#include "kiv/docs/script_data.hpp"

namespace kiv::docs {

std::vector<ScriptNode> script_nodes(const std::vector<Node>& nodes) {
  std::vector<ScriptNode> out(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ScriptNode& s = out[i];
    s.id = i;
    // Points into the caller's vector, which must outlive the result and not reallocate.
    s.node = &nodes[i];
    const cmdline::Command& command = *nodes[i].command;
    for (const Option& option : options_of(command)) {
      std::vector<std::string> words;
      if (option.short_name != '\0') words.push_back(std::string("-") + option.short_name);
      if (!option.long_name.empty()) words.push_back("--" + std::string(option.long_name));
      // Only an option with both spellings makes a pair.
      if (words.size() == 2) s.pairs.push_back(words[0] + "=" + words[1]);
      for (const std::string& word : words) {
        s.option_words.push_back(word);
        if (option.takes_value) s.value_options.push_back(word);
        if (option.takes_path) s.path_options.push_back(word);
      }
    }
    s.trailing = trailing_index(command);
    // Children follow their parent in depth-first order; a child's path is
    // one name longer and starts with the parent's.
    for (std::size_t j = i + 1; j < nodes.size() && nodes[j].path.size() > nodes[i].path.size(); ++j) {
      if (nodes[j].path.size() != nodes[i].path.size() + 1) continue;
      const cmdline::Command& sub = *nodes[j].command;
      s.offered_subcommands.emplace_back(sub.name);
      s.transitions.emplace_back(std::string(sub.name), j);
      for (const cmdline::Alias& alias : sub.aliases)
        if (alias.shown) s.transitions.emplace_back(std::string(alias.name), j);
    }
  }
  return out;
}

std::string join(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  // The search resumes after each match in the source, so inserted text is never rescanned and "%"
  // to "%%" terminates. `from` must not be empty, or pos would not advance.
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  out.append(text, pos);
  return out;
}

std::string function_prefix(const cmdline::Command& root) { return "_" + replace_all(root.name, "-", "_"); }

}  // namespace kiv::docs
