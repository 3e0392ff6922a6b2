// kiv's grammar as data for the peers' generator (large/gen_kiv_peers.py):
// every command, hidden ones included, each with its path from the root,
// its aliases (shown or not), whether it needs a sub-command, and its
// arguments, in declaration order. Read from the declared tables, so that
// the peers parse what kiv's grammar says and nothing written twice. The
// documents kiv-gen-docs writes hold only what help shows.
//
//   kiv_grammar_data > kiv-grammar-all.json
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grammar/root.hpp"

namespace {

std::string json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string_view kind_of(const argwright::Arg& a) {
  if (a.kind == argwright::ArgKind::kTrailing) return "trailing";
  if (a.is_positional()) return "positional";
  return a.kind == argwright::ArgKind::kSetTrue ? "flag" : "option";
}

std::string_view type_of(argwright::ValueType type) { return argwright::type_name(type); }

void walk(std::string& out, const argwright::Command& cmd, std::vector<std::string_view>& path) {
  path.push_back(cmd.name);
  out += out.size() > 2 ? ",\n" : "\n";
  out += "  {\"path\": [";
  for (std::size_t i = 0; i < path.size(); ++i) out += (i == 0 ? "" : ", ") + json(path[i]);
  out += "], \"hidden\": ";
  out += cmd.hidden ? "true" : "false";
  out += ", \"subcommand_required\": ";
  out += cmd.subcommand_required ? "true" : "false";
  out += ", \"aliases\": [";
  for (std::size_t i = 0; i < cmd.aliases.size(); ++i) {
    out += (i == 0 ? "{\"name\": " : ", {\"name\": ") + json(cmd.aliases[i].name) + ", \"shown\": ";
    out += cmd.aliases[i].shown ? "true}" : "false}";
  }
  out += "], \"arguments\": [";
  for (std::size_t i = 0; i < cmd.arguments.size(); ++i) {
    const argwright::Arg& a = cmd.arguments[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"id\": " + json(a.id) + ", \"kind\": " + json(kind_of(a));
    out += ", \"long\": " + (a.long_name.empty() ? std::string("null") : json(a.long_name));
    out += ", \"short\": " + (a.short_name == '\0' ? std::string("null") : json(std::string(1, a.short_name)));
    out += ", \"value_type\": " + json(type_of(a.type));
    out += std::string(", \"required\": ") + (a.is_required ? "true" : "false");
    out += ", \"default\": " + (a.has_default ? json(a.default_text) : std::string("null")) + "}";
  }
  out += "]}";
  for (const argwright::Command& sub : cmd.subcommands) walk(out, sub, path);
  path.pop_back();
}

}  // namespace

int main() {
  std::string out = "[";
  std::vector<std::string_view> path;
  walk(out, cli::grammar::kRoot, path);
  out += "\n]\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
