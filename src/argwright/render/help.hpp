// Help, usage and version texts generated from declarations.
//
// Layout:
//
//   <about>
//
//   Usage: kiv poll [OPTIONS] <ID> [MODE]
//
//   Arguments:
//     <ID>
//     [MODE]  [default: listen]
//
//   Options:
//         --timeout <TIMEOUT>  TCP accept timeout in milliseconds [default: 500]
//     -h, --help               Print help
//
// Help is built in two steps: `help_document` gathers what a command's help
// says into owned strings, independent of any width, and `render_help` lays
// that out for a width and a style. Long lines wrap at spaces as clap-based
// tools wrap them: usage under its first word, a description under its
// column, or, when the left column takes too much of a narrow width, every
// description of the section on the lines below its entry.
//
// Hidden commands and hidden aliases never appear. The engine's own -h/--help,
// -V/--version and `help` sub-command are listed where they apply.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/grammar/builtin_texts.hpp"
#include "argwright/check/command.hpp"
#include "argwright/render/layout.hpp"
#include "argwright/grammar/spelling.hpp"
#include "argwright/render/style.hpp"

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

// The engine's `help` sub-command, offered by every command that has
// sub-commands: `help [COMMAND]...`. Its own help is shown like any other.
inline constexpr Arg kHelpCommandArgs[] = {
    positional("command", "COMMAND").trailing().with_help(kHelpCommandArgumentAbout),
};
inline constexpr Command kHelpCommand = command("help", kHelpCommandAbout).args<kHelpCommandArgs>();

// What one command's help says, owned and independent of any width.
struct HelpDocument {
  struct Row {
    std::string term;         // "-h, --help", "<ID>", "poll"
    std::string description;  // may be empty
  };
  struct Section {
    std::string heading;  // "Options:"
    std::vector<Row> rows;
  };
  std::string about;
  std::vector<std::string> usage;  // see `usage_words`
  std::vector<Section> sections;
};

HelpDocument help_document(const CommandPath& path);
std::string render_help(const HelpDocument& help, Style style, std::size_t width = kMessageWidth);
std::string render_help(const CommandPath& path, Style style, std::size_t width = kMessageWidth);

// The usage of `path.leaf()` as words a line is never broken inside: the
// program and command names, then "[OPTIONS]", "<ID>", "[MODE]", ...
std::vector<std::string> usage_words(const CommandPath& path);
// Those words on one line: "kiv poll [OPTIONS] <ID> [MODE]".
std::string render_usage(const CommandPath& path);
// "Usage: kiv poll [OPTIONS] <ID> [MODE]\n", wrapped at `width` with later
// lines under the first word.
void append_usage(std::string& out, const std::vector<std::string>& usage, Style style, std::size_t width);

// The version of `path.leaf()`, the command that was given -V/--version,
// named as its usage names it: "kiv 1.10.3\n" for the root, "kiv serve
// 2.0\n" for a sub-command with a version of its own.
std::string render_version(const CommandPath& path);

// How an argument is written in usage and messages: "<ID>", "[MODE]",
// "[MESSAGE]...", "--timeout <TIMEOUT>", "--setup", "-l <LEVEL>" (see
// `spell_option`).
std::string describe_arg(const Arg& arg);

// How help lists an option: every name, the short one first, with its
// value, and a negatable flag's long name as "--[no-]NAME":
// "-c, --color[=<WHEN>]", "--[no-]pager". The command reference lists
// options so too. `arg` is not positional.
std::string list_option(const Arg& arg);

// The notes help shows after an argument's help text, each in brackets:
// "[default: auto] [env: KINDS_COLOR] [possible values: auto, always,
// never] [aliases: --colour]", each only where it applies; empty when none
// does. The manual page shows them alike.
std::string describe_notes(const Arg& arg);

// How an argument's default is written wherever it is shown: in help's
// "[default: listen]", on the manual page and in the command reference. As
// declared, unless it would not read as itself bare: an empty default would
// show as nothing, one holding white space as several words or with a blank
// nobody sees, one holding a double quote as some other default quoted, and
// one holding a control character or one that is not seen would not show
// what it holds. Those are quoted and escaped as messages quote a word
// (see `quoted`): `""`, `"a b"`, `"say \"hi\""`. `arg` has a default.
std::string describe_default(const Arg& arg);

// The program's name, as usage lines, error messages, the version and
// failure reports all show it: the file-name part of the first word of the
// argument list ("kiv" for "/usr/local/bin/kiv"), or `fallback` (the root
// command's name) when there is none; escaped as messages show words.
// Every `CommandPath::program` the engine builds comes from here.
std::string program_name(std::string_view first_word, std::string_view fallback);

}  // namespace argwright
