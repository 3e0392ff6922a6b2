#include <string>

#include "kiv/docs/docs.hpp"
#include "kiv/docs/script_data.hpp"

namespace kiv::docs {
namespace {

// A word for the shell: single quotes keep everything literal, and a single
// quote itself is closed, escaped and reopened.
std::string shell_quoted(std::string_view text) { return "'" + replace_all(text, "'", R"('\'')") + "'"; }

// Text inside an _arguments spec or a _describe entry, where `[`, `]` and
// `:` delimit fields and a backslash escapes.
std::string spec_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '[' || c == ']' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

// Messages go through prompt expansion, where `%` starts an escape.
std::string message_text(std::string_view text) { return replace_all(spec_text(text), "%", "%%"); }

std::string option_specs(const cmdline::Command& command) {
  std::string out;
  for (const Option& option : options_of(command)) {
    std::vector<std::string> names;
    if (option.short_name != '\0') names.push_back(std::string("-") + option.short_name);
    if (!option.long_name.empty()) names.push_back("--" + std::string(option.long_name));
    // Help and version end the command line; any other option may be given
    // once, so it is excluded after its first use.
    const bool final = option.long_name == "help" || option.long_name == "version";
    std::string spec = final ? "(- *)" : "(" + join(names) + ")";
    std::string forms;
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string form = names[i];
      // -m+ takes "-mVALUE" or "-m VALUE"; --name= takes "--name=VALUE" or "--name VALUE".
      if (option.takes_value) form += names[i].size() == 2 ? "+" : "=";
      forms += (i == 0 ? "" : ",") + form;
    }
    std::string rest;
    if (!option.help.empty()) rest += "[" + spec_text(option.help) + "]";
    if (option.takes_value)
      rest += ":" + message_text(option.value_name) + ":" + (option.takes_path ? "_files" : " ");
    out += "    " + shell_quoted(spec);
    out += names.size() > 1 ? "{" + forms + "}" : forms;
    out += shell_quoted(rest) + " \\\n";
  }
  return out;
}

std::string positional_specs(const cmdline::Command& command) {
  std::string out;
  for (const cmdline::Arg& arg : command.arguments) {
    if (!arg.is_positional()) continue;
    std::string spec = arg.kind == cmdline::ArgKind::kTrailing ? "*:" : arg.is_required ? ":" : "::";
    spec += message_text(arg.value_name) + ":" + (arg.type == cmdline::ValueType::kPath ? "_files" : " ");
    out += "    " + shell_quoted(spec) + " \\\n";
  }
  return out;
}

std::string function_name(const std::string& prefix, const Node& node) {
  return node.path.size() == 1 ? prefix : prefix + "__" + node.joined("__").substr(node.path[0].size() + 2);
}

// _arguments keeps offering options after a trailing list has started, but
// the parser gives every such word to the list, so the function stops first.
std::string trailing_guard(const std::string& prefix, const ScriptNode& s) {
  if (s.trailing < 0) return {};
  std::string out = "  local REPLY\n";
  out += "  " + prefix + "_positionals";
  for (const std::string& option : s.value_options) out += " " + option;
  out += "\n  (( REPLY > " + std::to_string(s.trailing) + " )) && return 1\n";
  return out;
}

void positionals_function(std::string& out, const std::string& prefix) {
  out += "# Sets REPLY to the number of positional words before the cursor; $@ are\n";
  out += "# the options of the command that take a value.\n";
  out += prefix + "_positionals() {\n";
  out += "  local -a vopts=(\"$@\")\n";
  out += "  local -i i ended=0\n";
  out += "  REPLY=0\n";
  out += "  for ((i = 2; i < CURRENT; i++)); do\n";
  out += "    if (( ! ended )) && [[ $words[i] == -?* ]]; then\n";
  out += "      if [[ $words[i] == -- ]]; then\n";
  out += "        ended=1\n";
  out += "      elif [[ $words[i] != *=* ]] && (( ${vopts[(Ie)$words[i]]} )); then\n";
  out += "        (( i++ ))\n";
  out += "      fi\n";
  out += "    else\n";
  out += "      (( REPLY++ ))\n";
  out += "    fi\n";
  out += "  done\n";
  out += "}\n\n";
}

void leaf_function(std::string& out, const std::string& prefix, const ScriptNode& s) {
  const Node& node = *s.node;
  out += function_name(prefix, node) + "() {\n";
  out += trailing_guard(prefix, s);
  out += "  _arguments -s -S \\\n";
  out += option_specs(*node.command);
  out += positional_specs(*node.command);
  out += "    && return 0\n  return 1\n}\n\n";
}

void branch_function(std::string& out, const std::string& prefix, const ScriptNode& s,
                     const std::vector<Node>& nodes) {
  const Node& node = *s.node;
  const std::string path = node.joined();
  out += function_name(prefix, node) + "() {\n";
  out += "  local curcontext=$curcontext state state_descr line\n";
  out += "  typeset -A opt_args\n";
  out += "  local -i ret=1\n";
  out += "  _arguments -C -s -S \\\n";
  out += option_specs(*node.command);
  out += positional_specs(*node.command);
  out += "    ': :->command' \\\n";
  out += "    '*:: :->argument' && ret=0\n";
  out += "  case $state in\n";
  out += "    (command)\n";
  out += "      local -a commands=(\n";
  for (const auto& [word, target] : s.transitions) {
    const cmdline::Command& sub = *nodes[target].command;
    if (word != sub.name) continue;  // aliases are recognised, never offered
    out += "        " + shell_quoted(spec_text(word) + ":" + std::string(sub.about)) + "\n";
  }
  out += "        " + shell_quoted("help:" + std::string(kHelpCommandAbout)) + "\n";
  out += "      )\n";
  out += "      _describe -t commands " + shell_quoted(path + " command") + " commands && ret=0\n";
  out += "      ;;\n";
  out += "    (argument)\n";
  out += "      curcontext=${curcontext%:*:*}:" + replace_all(path, " ", "-") + "-$words[1]:\n";
  out += "      case $words[1] in\n";
  for (const auto& [word, target] : s.transitions)
    out += "        (" + word + ") " + function_name(prefix, nodes[target]) + " && ret=0 ;;\n";
  out += "        (help) " + prefix + "_help " + std::to_string(s.id) + " && ret=0 ;;\n";
  out += "      esac\n";
  out += "      ;;\n";
  out += "  esac\n";
  out += "  return ret\n";
  out += "}\n\n";
}

// `help [COMMAND]...` under node $1: follow the words typed so far through the
// shown sub-commands and offer the names at the end.
void help_function(std::string& out, const std::string& prefix, const std::vector<ScriptNode>& data) {
  out += prefix + "_help() {\n";
  out += "  local -A next=(\n";
  for (const ScriptNode& s : data)
    for (const auto& [word, target] : s.transitions)
      out += "    " + std::to_string(s.id) + ":" + word + " " + std::to_string(target) + "\n";
  out += "  )\n";
  out += "  local -A subs=(\n";
  for (const ScriptNode& s : data)
    if (!s.offered_subcommands.empty())
      out += "    " + std::to_string(s.id) + " " + shell_quoted(join(s.offered_subcommands)) + "\n";
  out += "  )\n";
  out += "  local node=$1 word expl\n";
  out += "  for word in ${words[2,CURRENT-1]}; do\n";
  out += "    node=${next[$node:$word]-}\n";
  out += "    [[ -n $node ]] || return 1\n";
  out += "  done\n";
  out += "  local -a names=(${=subs[$node]-})\n";
  out += "  (( $#names )) || return 1\n";
  out += "  _wanted commands expl command compadd -a names\n";
  out += "}\n\n";
}

}  // namespace

std::string zsh_completion(const cmdline::Command& root) {
  const std::string name(root.name);
  const std::string prefix = function_prefix(root);
  const std::vector<Node> nodes = shown_nodes(root);
  const std::vector<ScriptNode> data = script_nodes(nodes);

  std::string out = "#compdef " + name + "\n";
  out += "# zsh completion for " + name + ".\n";
  out += "# Generated by kiv-gen-docs from the command-line grammar; edits are lost on rebuild.\n\n";
  for (const ScriptNode& s : data) {
    if (s.offered_subcommands.empty())
      leaf_function(out, prefix, s);
    else
      branch_function(out, prefix, s, nodes);
  }
  help_function(out, prefix, data);
  positionals_function(out, prefix);
  // Autoloaded from $fpath this file is the body of the completion function;
  // sourced, it registers itself.
  out += "if [[ $funcstack[1] == " + prefix + " ]]; then\n";
  out += "  " + prefix + " \"$@\"\n";
  out += "else\n";
  out += "  compdef " + prefix + " " + name + "\n";
  out += "fi\n";
  return out;
}

}  // namespace kiv::docs
