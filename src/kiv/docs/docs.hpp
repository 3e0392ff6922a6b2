// Shell completions and the manual page, generated from a command grammar.
//
// Everything here reads the same constant `cmdline::Command` tree the parser
// uses, so completions and documentation follow the grammar by construction.
// Only what help shows is documented: hidden commands and hidden aliases are
// never named, so the page reveals nothing that `--help` does not.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/builtin_texts.hpp"
#include "cmdline/command.hpp"

namespace kiv::docs {

enum class Format { kBash, kZsh, kFish, kMan, kJson, kJsonSchema, kMarkdown };

// A command line the manual shows under EXAMPLES, and what it does.
struct Example {
  std::string_view line;     // as typed, starting with the program's name
  std::string_view meaning;  // one or two sentences
};

// What the manual and the command reference add to the grammar: examples,
// and under SEE ALSO related pages ("bash(1)") and a paragraph after them.
// Empty spans leave the sections out.
struct PageExtras {
  std::span<const Example> examples;
  std::span<const std::string_view> see_also;
  std::string_view see_also_text;
};

// One shown command with the names that lead to it, the root's name first.
struct Node {
  std::vector<std::string_view> path;
  const cmdline::Command* command = nullptr;

  std::string joined(std::string_view separator = " ") const;
};

// The root and every shown command below it, depth first in declaration order.
std::vector<Node> shown_nodes(const cmdline::Command& root);

// An option as completions offer it. The engine's own -h/--help and
// -V/--version are included where the parser accepts them.
struct Option {
  std::string_view long_name;  // without "--"; empty when there is none
  char short_name = '\0';
  std::string_view help;
  std::string_view value_name;
  bool takes_value = false;
  bool takes_path = false;
};

std::vector<Option> options_of(const cmdline::Command& command);

// The shown commands directly under `command`, in declaration order.
std::vector<const cmdline::Command*> shown_subcommands(const cmdline::Command& command);

// The index among the positionals of `command`'s trailing list, or -1.
int trailing_index(const cmdline::Command& command);

// The texts help shows for the engine's own entries, from the engine.
using cmdline::kHelpCommandAbout;
using cmdline::kHelpOptionAbout;
using cmdline::kVersionOptionAbout;

// Fails with a message when a name would need quoting in a shell script:
// names are emitted bare into case patterns and word lists, so only
// letters, digits, '-' and '_' are allowed (and no leading '-').
std::expected<void, std::string> check_names(const cmdline::Command& root);

// The completion scripts: shims that ask the program, which answers through
// kiv/complete_entry.hpp. The program prints the same text as its
// registration script.
std::string bash_completion(const cmdline::Command& root);
std::string zsh_completion(const cmdline::Command& root);
std::string fish_completion(const cmdline::Command& root);
// `date` goes into the page header as given, e.g. "2024-05-01".
std::string man_page(const cmdline::Command& root, std::string_view date, const PageExtras& extras = {});

// The grammar as data: every shown command, depth first in declaration
// order, with its arguments (names, kind, value type, required or default,
// help) and shown aliases, as a JSON document that json_schema() describes.
std::string grammar_json(const cmdline::Command& root);
// The JSON Schema (draft 2020-12) of grammar_json's documents.
std::string json_schema();
// A one-page command reference in Markdown.
std::string markdown_reference(const cmdline::Command& root, const PageExtras& extras = {});

// `text` as a groff text line: backslashes, leading control characters,
// hyphens, quotes and non-ASCII characters escaped, so that any help text
// renders as itself.
std::string man_text(std::string_view text);

// check_names, then the requested output.
std::expected<std::string, std::string> generate(Format format, const cmdline::Command& root,
                                                 std::string_view date, const PageExtras& extras = {});

}  // namespace kiv::docs
