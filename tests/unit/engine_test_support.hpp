// Helpers shared by the engine tests: run the parser on a word list and
// describe the outcome in one comparable line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"

namespace engine_test {

// A parse together with the words its matches point into. Held by pointer so
// that the matches' views stay valid however the result is moved.
struct Parsed {
  std::vector<std::string> words;
  argwright::Matches matches;
  std::expected<void, argwright::Error> result;

  explicit Parsed(const argwright::Command& root, std::vector<std::string> w)
      : words(std::move(w)), result(argwright::parse(root, std::span<const std::string>(words), matches)) {}
};

inline std::unique_ptr<Parsed> run(const argwright::Command& root, std::vector<std::string> words) {
  return std::make_unique<Parsed>(root, std::move(words));
}

inline const argwright::Command* find_child(const argwright::Command& cmd, std::string_view name) {
  for (const argwright::Command& sub : cmd.subcommands)
    if (sub.name == name) return &sub;
  return nullptr;
}

// "tool fetch source=\"a\" mode=\"fast\"* count=10* force=false*": the
// selected commands from the root down, each followed by the arguments that
// have a value, in declaration order, read through the typed accessors. A
// trailing `*` marks a value that came from a default rather than a word; an
// argument with no value is left out, and shown only if an accessor reads
// one for it.
inline std::string render_matches(const argwright::Command& root, const argwright::Matches& matches) {
  std::string out;
  const argwright::Command* cmd = &root;
  std::optional<argwright::MatchesView> view = matches.root();
  while (view && cmd != nullptr) {
    if (!out.empty()) out += ' ';
    out += view->name();
    for (const argwright::Arg& arg : cmd->arguments) {
      const argwright::ArgMatch* slot = view->find(arg.id);
      if (slot == nullptr) {
        out += " " + std::string(arg.id) + "=<no slot>";
        continue;
      }
      if (slot->source == argwright::Source::kAbsent) {
        // Not given and no default: absent through every accessor, not an
        // empty text, a zero or an empty list.
        if (view->text(arg.id) || view->path(arg.id) || view->number(arg.id) || view->flag(arg.id) ||
            !view->list(arg.id).empty())
          out += " " + std::string(arg.id) + "=<absent but read as a value>";
        continue;
      }
      out += ' ';
      out += arg.id;
      out += '=';
      if (arg.is_list()) {
        out += '[';
        bool first = true;
        for (std::string_view word : view->list(arg.id)) {
          if (!first) out += ", ";
          first = false;
          out += argwright::quoted(word);
        }
        out += ']';
      } else {
        switch (arg.type) {
          case argwright::ValueType::kText:
            out += argwright::quoted(view->text(arg.id).value_or("<wrong type>"));
            break;
          case argwright::ValueType::kPath:
            out += argwright::quoted(view->path(arg.id).value_or("<wrong type>"));
            break;
          case argwright::ValueType::kU64:
          case argwright::ValueType::kU32: {
            const auto n = view->number(arg.id);
            out += n ? std::to_string(*n) : "<wrong type>";
            break;
          }
          case argwright::ValueType::kFlag: {
            const auto f = view->flag(arg.id);
            out += f ? (*f ? "true" : "false") : "<wrong type>";
            break;
          }
          case argwright::ValueType::kI64:
          case argwright::ValueType::kI32: {
            const auto n = view->integer(arg.id);
            out += n ? std::to_string(*n) : "<wrong type>";
            break;
          }
          case argwright::ValueType::kF64:
          case argwright::ValueType::kCustom: out += slot->text; break;
        }
      }
      if (slot->source == argwright::Source::kDefault) out += '*';
      if (slot->source == argwright::Source::kEnvironment) out += '$';
    }
    view = view->subcommand();
    if (view) cmd = find_child(*cmd, view->name());
  }
  return out;
}

// "!ValueInvalid@3" for a usage error at word 3; help kinds add the path of
// the command whose help they carry: "!HelpShown tool group leaf".
inline std::string describe(const argwright::Error& e) {
  std::string out = "!" + std::string(argwright::to_string(e.kind()));
  if (e.word_index()) out += "@" + std::to_string(*e.word_index());
  if (e.kind() == argwright::ErrorKind::HelpShown || e.kind() == argwright::ErrorKind::HelpOnEmptyInput) {
    for (const std::string& name : e.command_names()) {
      out += ' ';
      out += name;
    }
  }
  return out;
}

inline std::string outcome(const argwright::Command& root, const Parsed& p) {
  return p.result ? render_matches(root, p.matches) : describe(p.result.error());
}

// The first line of `text` that starts with `prefix`, or "" when none does.
inline std::string line_starting_with(std::string_view text, std::string_view prefix) {
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (line.starts_with(prefix)) return std::string(line);
    pos = end + 1;
  }
  return {};
}

}  // namespace engine_test
