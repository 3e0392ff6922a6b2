// The engine's side of the differential test against clap 4: reads the
// grammars and lines that generate.py writes (JSON Lines, one grammar a
// line), builds each grammar at run time as a caller of the library would,
// parses each of its lines, and prints one outcome a line in the normal form
// that the clap driver (clap/src/main.rs) prints too:
//
//   G<TAB>L<TAB>ok tool sub | tool{id=cl:5 f=-:false} sub{list=cl:["a","b"]}
//   G<TAB>L<TAB>err unknown_argument @4
//   G<TAB>*<TAB>skip <why>           (a grammar the engine's checks refuse)
//
// An accepted line names the path of commands and, per command, every
// declared argument with where its value came from (cl: the words, def: its
// default, env: its variable, -: a flag or count not given) and the value;
// a refused one names a coarse class of error and, after '@', the index of
// the word the engine blames, when it blames one (compare.py compares the
// classes only and reads the index to tell which fault each tool reports).
//
//   kiv_differential_driver GRAMMARS.jsonl > OUTCOMES.tsv
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "argwright/check/command.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/walk/parser.hpp"

namespace {

using argwright::Arg;
using argwright::ArgGroup;
using argwright::ArgKind;
using argwright::Command;
using argwright::ValueType;
using nlohmann::json;

// Owns everything one grammar's declarations point into.
class Grammar {
 public:
  explicit Grammar(const json& root) : root_(build(root)) {}
  const Command& root() const { return root_; }

 private:
  std::string_view keep(const std::string& s) { return strings_.emplace_back(s); }
  std::string_view text(const json& j, const char* key) {
    if (!j.contains(key) || j[key].is_null()) return {};
    return keep(j[key].get<std::string>());
  }
  std::span<const std::string_view> ids(const json& j, const char* key) {
    if (!j.contains(key)) return {};
    auto& out = id_lists_.emplace_back();
    for (const auto& id : j[key]) out.push_back(keep(id.get<std::string>()));
    return out;
  }
  std::span<const argwright::Alias> aliases(const json& j) {
    if (!j.contains("aliases")) return {};
    auto& out = aliases_.emplace_back();
    for (const auto& a : j["aliases"]) out.push_back({keep(a["name"].get<std::string>()), a["shown"].get<bool>()});
    return out;
  }

  static ValueType type_of(const std::string& t) {
    if (t == "u64") return ValueType::kU64;
    if (t == "u32") return ValueType::kU32;
    if (t == "i64") return ValueType::kI64;
    if (t == "i32") return ValueType::kI32;
    if (t == "f64") return ValueType::kF64;
    if (t == "path") return ValueType::kPath;
    if (t == "flag") return ValueType::kFlag;
    return ValueType::kText;
  }

  Arg argument(const json& j) {
    const std::string kind = j["kind"].get<std::string>();
    const std::string_view id = text(j, "id");
    const std::string_view long_name = text(j, "long");
    Arg a;
    if (kind == "flag") a = argwright::flag(id, long_name);
    else if (kind == "count") a = argwright::count(id, long_name);
    else if (long_name.empty() && j["short"].is_null()) a = argwright::positional(id, text(j, "value_name"));
    else a = argwright::option(id, long_name, text(j, "value_name"));
    if (!j["short"].is_null()) a = a.with_short(j["short"].get<std::string>()[0]);
    if (kind != "flag" && kind != "count") a = a.with_type(type_of(j["value_type"].get<std::string>()));
    if (kind == "repeated" || kind == "positional_list") a = a.repeated();
    if (kind == "trailing") a = a.trailing();
    if (j["required"].get<bool>()) a = a.required();
    if (!j["default"].is_null()) a = a.default_value(text(j, "default"));
    if (j.contains("choices")) a = a.choices(ids(j, "choices"));
    a = a.aliases(aliases(j));
    if (j.contains("env")) a = a.env(text(j, "env"));
    if (j.contains("missing_value")) a = a.optional_value(text(j, "missing_value"));
    if (j.value("negatable", false)) a = a.negatable();
    if (j.value("global", false)) a = a.global();
    if (j.value("last", false)) a = a.last();
    if (j.value("hyphen_values", false)) a = a.allow_hyphen_values();
    if (j.contains("conflicts_with")) a = a.conflicts_with(ids(j, "conflicts_with"));
    if (j.contains("requires")) a = a.requires_args(ids(j, "requires"));
    return a;
  }

  Command build(const json& j) {
    Command c = argwright::command(text(j, "name"), text(j, "about"));
    if (!j["version"].is_null()) c = c.with_version(text(j, "version"));
    c = c.with_aliases(aliases(j));
    if (j["hidden"].get<bool>()) c = c.hide();
    if (j["subcommand_required"].get<bool>()) c = c.require_subcommand();
    if (j["help_on_empty"].get<bool>()) c = c.show_help_on_empty();
    auto& args = args_.emplace_back();
    for (const auto& a : j["arguments"]) args.push_back(argument(a));
    c = c.args(args);
    auto& groups = groups_.emplace_back();
    for (const auto& g : j["groups"]) {
      const std::string rule = g["rule"].get<std::string>();
      const auto members = ids(g, "ids");
      const std::string_view name = text(g, "name");
      groups.push_back(rule == "exactly_one"   ? argwright::exactly_one(name, members)
                       : rule == "at_most_one" ? argwright::at_most_one(name, members)
                                               : argwright::at_least_one(name, members));
    }
    c = c.with_groups(groups);
    if (!j["subcommands"].empty()) {
      std::vector<Command> subs;
      for (const auto& s : j["subcommands"]) subs.push_back(build(s));
      c = c.with_subcommands(commands_.emplace_back(std::move(subs)));
    }
    return c;
  }

  std::deque<std::string> strings_;
  std::deque<std::vector<std::string_view>> id_lists_;
  std::deque<std::vector<argwright::Alias>> aliases_;
  std::deque<std::vector<Arg>> args_;
  std::deque<std::vector<ArgGroup>> groups_;
  std::deque<std::vector<Command>> commands_;
  Command root_;
};

// A value as a JSON string; a byte that is not UTF-8 becomes U+FFFD.
std::string quoted(std::string_view s) { return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace); }

std::string_view source_name(argwright::Source s) {
  switch (s) {
    case argwright::Source::kCommandLine: return "cl";
    case argwright::Source::kDefault: return "def";
    case argwright::Source::kEnvironment: return "env";
    case argwright::Source::kAbsent: return "absent";
  }
  return "?";
}

// One argument of an accepted line: `id=src:value`.
std::string shown(const Arg& arg, const argwright::ArgMatch& slot, argwright::MatchesView view) {
  std::string out = std::string(arg.id) + "=";
  const bool from_line = slot.source == argwright::Source::kCommandLine;
  if (arg.kind == ArgKind::kSetTrue) return out + (from_line ? "cl:" : "-:") + (slot.flag ? "true" : "false");
  if (arg.kind == ArgKind::kCount) return out + (from_line ? "cl:" : "-:") + std::to_string(slot.number);
  if (slot.source == argwright::Source::kAbsent) return out + "absent";
  out += std::string(source_name(slot.source)) + ":";
  if (arg.is_list()) {
    std::string items;
    for (const std::string_view v : view.values(slot)) items += (items.empty() ? "" : ",") + quoted(v);
    return out + "[" + items + "]";
  }
  switch (arg.type) {
    case ValueType::kU64:
    case ValueType::kU32: return out + std::to_string(slot.number);
    case ValueType::kI64:
    case ValueType::kI32: return out + std::to_string(static_cast<std::int64_t>(slot.number));
    default: return out + quoted(slot.text);
  }
}

std::string accepted(const Command& root, const argwright::Matches& matches) {
  std::string path = std::string(root.name);
  std::string levels;
  const Command* cmd = &root;
  std::optional<argwright::MatchesView> view = matches.root();
  while (view) {
    levels += " " + std::string(cmd->name) + "{";
    for (std::size_t i = 0; i < cmd->arguments.size(); ++i)
      levels += (i == 0 ? "" : " ") + shown(cmd->arguments[i], *view->slot(i), *view);
    levels += "}";
    view = view->subcommand();
    if (view) {
      const Command* next = nullptr;
      for (const Command& sub : cmd->subcommands)
        if (sub.name == view->name()) next = &sub;
      if (next == nullptr) return "ok " + path + " | (lost)";
      cmd = next;
      path += " " + std::string(cmd->name);
    }
  }
  return "ok " + path + " |" + levels;
}

// The coarse class of a refusal. Some kinds hold more than one class, told
// apart by the detail the engine writes for each.
std::string refused(const argwright::Error& e) {
  const std::string& detail = e.detail();
  switch (e.kind()) {
    case argwright::ErrorKind::HelpOnEmptyInput:
    case argwright::ErrorKind::HelpShown: return "err help";
    case argwright::ErrorKind::VersionShown: return "err version";
    case argwright::ErrorKind::CommandNotRecognized: return "err unknown_command";
    case argwright::ErrorKind::ArgumentNotRecognized:
      if (detail.find("cannot be used multiple times") != std::string::npos) return "err conflict";
      return "err unknown_argument";
    case argwright::ErrorKind::RequiredValueMissing: return "err missing_required";
    case argwright::ErrorKind::CommandRequired: return "err missing_command";
    case argwright::ErrorKind::ValueInvalid:
      if (detail.find("a value is required") != std::string::npos) return "err missing_value";
      return "err invalid_value";
    case argwright::ErrorKind::ArgumentConflict: return "err conflict";
    case argwright::ErrorKind::GrammarInvalid: return "err grammar_invalid";
  }
  return "err ?";
}

// One line of output: no tab or line feed inside the normal form.
std::string one_line(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\t') c = ' ';
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kiv_differential_driver GRAMMARS.jsonl\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string record;
  std::string out;
  auto matches = std::make_unique<argwright::Matches>();
  while (std::getline(in, record)) {
    if (record.empty()) continue;
    const json g = json::parse(record, nullptr, false);
    if (g.is_discarded()) {
      std::cerr << "not JSON: " << record.substr(0, 80) << "\n";
      return 1;
    }
    const std::string gi = std::to_string(g["index"].get<long>());
    const Grammar grammar(g["root"]);
    if (auto checked = argwright::check_grammar(grammar.root()); !checked) {
      std::cout << gi << "\t*\tskip " << one_line(checked.error().detail()) << "\n";
      continue;
    }
    std::vector<std::string> env_entries;
    for (const auto& [name, value] : g["env"].items()) env_entries.push_back(name + "=" + value.get<std::string>());
    const std::vector<std::string_view> env_views(env_entries.begin(), env_entries.end());
    const argwright::Environment env{std::span<const std::string_view>(env_views)};
    std::size_t li = 0;
    for (const auto& line : g["lines"]) {
      std::vector<std::string> words;
      for (const auto& w : line) words.push_back(w.get<std::string>());
      const auto parsed = argwright::parse(grammar.root(), words, *matches, env);
      out = gi + "\t" + std::to_string(li++) + "\t";
      if (parsed) {
        out += one_line(accepted(grammar.root(), *matches));
      } else {
        out += refused(parsed.error());
        // A grammar the checks passed is never invalid at parse time: say why on stderr.
        if (parsed.error().kind() == argwright::ErrorKind::GrammarInvalid)
          std::cerr << "grammar " << gi << " line " << li - 1 << ": " << parsed.error().detail() << "\n";
        if (const auto at = parsed.error().word_index()) out += " @" + std::to_string(*at);
      }
      std::cout << out << "\n";
    }
  }
  return 0;
}
