// What help, usage and messages say about a grammar, gathered into owned
// strings, apart from any width or style: a command's help as a document of
// rows, its usage as words, an argument as a message names it, the notes
// after a help text, the version line. "argwright/render/help.hpp" lays a
// document out; errors keep what they gather here and lay it out only when
// they are shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/grammar/command_path.hpp"
#include "argwright/grammar/spelling.hpp"

namespace argwright {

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

// What `path.leaf()`'s help says: its about, its usage, and a section for
// each of its commands, arguments, options and the global options of the
// commands above it.
HelpDocument help_document(const CommandPath& path);

// The usage of `path.leaf()` as words a line is never broken inside: the
// program and command names, then "[OPTIONS]", "<ID>", "[MODE]", ...
std::vector<std::string> usage_words(const CommandPath& path);
// Those words on one line: "kiv poll [OPTIONS] <ID> [MODE]".
std::string render_usage(const CommandPath& path);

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
