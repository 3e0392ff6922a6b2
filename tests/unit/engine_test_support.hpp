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

#include "cmdline/command.hpp"
#include "cmdline/error.hpp"
#include "cmdline/escape.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/parser.hpp"

namespace engine_test {

// A parse together with the words its matches point into. Held by pointer so
// that the matches' views stay valid however the result is moved.
struct Parsed {
  std::vector<std::string> words;
  cmdline::Matches matches;
  std::expected<void, cmdline::Error> result;

  explicit Parsed(const cmdline::Command& root, std::vector<std::string> w)
      : words(std::move(w)), result(cmdline::parse(root, std::span<const std::string>(words), matches)) {}
};

inline std::unique_ptr<Parsed> run(const cmdline::Command& root, std::vector<std::string> words) {
  return std::make_unique<Parsed>(root, std::move(words));
}

inline const cmdline::Command* find_child(const cmdline::Command& cmd, std::string_view name) {
  for (const cmdline::Command& sub : cmd.subcommands)
    if (sub.name == name) return &sub;
  return nullptr;
}

// "tool fetch source=\"a\" mode=\"fast\"* count=10* force=false*": the
// selected commands from the root down, each followed by the arguments that
// have a value, in declaration order, read through the typed accessors. A
// trailing `*` marks a value that came from a default rather than a word; an
// argument with no value is left out, and shown only if an accessor reads
// one for it.
inline std::string render_matches(const cmdline::Command& root, const cmdline::Matches& matches) {
  std::string out;
  const cmdline::Command* cmd = &root;
  std::optional<cmdline::MatchesView> view = matches.root();
  while (view && cmd != nullptr) {
    if (!out.empty()) out += ' ';
    out += view->name();
    for (const cmdline::Arg& arg : cmd->arguments) {
      const cmdline::ArgMatch* slot = view->find(arg.id);
      if (slot == nullptr) {
        out += " " + std::string(arg.id) + "=<no slot>";
        continue;
      }
      if (slot->source == cmdline::Source::kAbsent) {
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
          out += cmdline::quoted(word);
        }
        out += ']';
      } else {
        switch (arg.type) {
          case cmdline::ValueType::kText: out += cmdline::quoted(view->text(arg.id).value_or("<wrong type>")); break;
          case cmdline::ValueType::kPath: out += cmdline::quoted(view->path(arg.id).value_or("<wrong type>")); break;
          case cmdline::ValueType::kU64:
          case cmdline::ValueType::kU32: {
            const auto n = view->number(arg.id);
            out += n ? std::to_string(*n) : "<wrong type>";
            break;
          }
          case cmdline::ValueType::kFlag: {
            const auto f = view->flag(arg.id);
            out += f ? (*f ? "true" : "false") : "<wrong type>";
            break;
          }
          case cmdline::ValueType::kI64:
          case cmdline::ValueType::kI32: {
            const auto n = view->integer(arg.id);
            out += n ? std::to_string(*n) : "<wrong type>";
            break;
          }
          case cmdline::ValueType::kF64:
          case cmdline::ValueType::kCustom: out += slot->text; break;
        }
      }
      if (slot->source == cmdline::Source::kDefault) out += '*';
      if (slot->source == cmdline::Source::kEnvironment) out += '$';
    }
    view = view->subcommand();
    if (view) cmd = find_child(*cmd, view->name());
  }
  return out;
}

// "!ValueInvalid@3" for a usage error at word 3; help kinds add the path of
// the command whose help they carry: "!HelpShown tool group leaf".
inline std::string describe(const cmdline::Error& e) {
  std::string out = "!" + std::string(cmdline::to_string(e.kind()));
  if (e.word_index()) out += "@" + std::to_string(*e.word_index());
  if (e.kind() == cmdline::ErrorKind::HelpShown || e.kind() == cmdline::ErrorKind::HelpOnEmptyInput) {
    for (const std::string& name : e.command_names()) {
      out += ' ';
      out += name;
    }
  }
  return out;
}

inline std::string outcome(const cmdline::Command& root, const Parsed& p) {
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
