// Help texts the engine generates from the test grammar's declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "argwright/render/help.hpp"
#include "argwright/render/layout.hpp"
#include "engine_test_support.hpp"
#include "test_grammar.hpp"
#include "../frontend/kinds_grammar.hpp"

namespace engine_test {
namespace {

using argwright::ErrorKind;

// The help text `root` answers for `words`, which must ask for help.
std::string help_of(const argwright::Command& root, std::vector<std::string> words) {
  const auto parsed = run(root, std::move(words));
  if (parsed->result) {
    ADD_FAILURE() << "parsed: " << render_matches(root, parsed->matches);
    return {};
  }
  const argwright::Error& e = parsed->result.error();
  EXPECT_TRUE(e.kind() == ErrorKind::HelpShown || e.kind() == ErrorKind::HelpOnEmptyInput) << e.message();
  return e.message();
}

std::string help_for(std::vector<std::string> words) { return help_of(kTool, std::move(words)); }

// Two layouts in full: a command with sub-commands and one with arguments.
TEST(EngineHelp, RootLayout) {
  EXPECT_EQ(help_for({"tool", "--help"}),
            "Exercise the command-line engine\n"
            "\n"
            "Usage: tool [COMMAND]\n"
            "\n"
            "Commands:\n"
            "  fetch  Copy a source to a target [aliases: get]\n"
            "  tally  Count things\n"
            "  note   Write a note\n"
            "  group  Grouped commands\n"
            "  box    Boxed commands\n"
            "  help   Print this message or the help of the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -h, --help     Print help\n"
            "  -V, --version  Print version\n");
}

TEST(EngineHelp, CommandWithArgumentsLayout) {
  EXPECT_EQ(help_for({"tool", "fetch", "--help"}),
            "Copy a source to a target\n"
            "\n"
            "Usage: tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]\n"
            "\n"
            "Arguments:\n"
            "  <SOURCE>\n"
            "  [TARGET]\n"
            "  [MODE]    [default: fast]\n"
            "\n"
            "Options:\n"
            "      --count <COUNT>      How many to fetch [default: 10]\n"
            "      --dir <DIR>\n"
            "      --force              Overwrite the target\n"
            "  -m, --message <MESSAGE>\n"
            "  -h, --help               Print help\n");
}

// Every kind of argument as help lists it: a negatable flag's two names,
// an optional value attached, the notes after the help text, hidden aliases
// left out, and a command's global options from every command above it,
// in a section of their own below its own options.
TEST(EngineHelp, EveryKindOfArgumentLayout) {
  EXPECT_EQ(help_of(kinds::kKindsRoot, {"kinds", "--help"}),
            "Exercise every kind of argument\n"
            "\n"
            "Usage: kinds [OPTIONS] [COMMAND]\n"
            "\n"
            "Commands:\n"
            "  sync    Copy files to a place\n"
            "  remote  Manage remotes\n"
            "  help    Print this message or the help of the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -v, --verbose         Say more, once for each -v\n"
            "      --color[=<WHEN>]  When to colour the output [default: auto] [possible values: auto, always,\n"
            "                        never] [aliases: --colour]\n"
            "      --[no-]pager      Page long output\n"
            "  -h, --help            Print help\n"
            "  -V, --version         Print version\n");
  EXPECT_EQ(help_of(kinds::kKindsRoot, {"kinds", "sync", "--help"}),
            "Copy files to a place\n"
            "\n"
            "Usage: kinds sync [OPTIONS] <SOURCE>\n"
            "\n"
            "Arguments:\n"
            "  <SOURCE>\n"
            "\n"
            "Options:\n"
            "      --dir <DIR>          Where to put the files [env: KINDS_DIR]\n"
            "  -x, --exclude <EXCLUDE>  Leave out the files matching a pattern\n"
            "      --mode <MODE>        How to copy [default: fast] [possible values: fast, safe] [aliases:\n"
            "                           --method]\n"
            "      --[no-]progress      Show progress [default: true]\n"
            "      --token <TOKEN>      Token to sign in with [env: KINDS_TOKEN]\n"
            "  -h, --help               Print help\n"
            "\n"
            "Global options:\n"
            "  -v, --verbose         Say more, once for each -v\n"
            "      --color[=<WHEN>]  When to colour the output [default: auto] [possible values: auto, always,\n"
            "                        never] [aliases: --colour]\n");
  EXPECT_EQ(help_of(kinds::kKindsRoot, {"kinds", "remote", "add", "--help"}),
            "Add a remote\n"
            "\n"
            "Usage: kinds remote add [OPTIONS] <URL>\n"
            "\n"
            "Arguments:\n"
            "  <URL>\n"
            "\n"
            "Options:\n"
            "      --token <TOKEN>  Token of the new remote [env: KINDS_TOKEN]\n"
            "  -h, --help           Print help\n"
            "\n"
            "Global options:\n"
            "  -v, --verbose         Say more, once for each -v\n"
            "      --color[=<WHEN>]  When to colour the output [default: auto] [possible values: auto, always,\n"
            "                        never] [aliases: --colour]\n"
            "      --host <HOST>     The host to talk to [env: KINDS_HOST]\n");
}

TEST(EngineHelp, HiddenCommandsAndAliasesAreNeverListed) {
  const std::string root = help_for({"tool", "help"});
  EXPECT_EQ(root.find("secret"), std::string::npos) << root;
  EXPECT_EQ(root.find("grab"), std::string::npos) << root;
  EXPECT_NE(root.find("[aliases: get]"), std::string::npos) << root;

  const std::string group = help_for({"tool", "help", "group"});
  EXPECT_EQ(group.find("ghost"), std::string::npos) << group;
  EXPECT_NE(group.find("\n  leaf  A leaf\n"), std::string::npos) << group;

  // A hidden command still has its own help.
  EXPECT_TRUE(help_for({"tool", "secret", "--help"}).starts_with("Not for people\n\nUsage: tool secret [CODE]\n"));
}

// Usage lines: <REQUIRED>, [OPTIONAL], [LIST]..., [OPTIONS] when the command
// declares named arguments, <COMMAND> when a sub-command is required.
TEST(EngineHelp, UsageLineForms) {
  struct Row {
    std::vector<std::string> words;
    const char* usage;
  };
  const Row rows[] = {
      {{"tool", "help"}, "Usage: tool [COMMAND]"},
      {{"tool", "help", "fetch"}, "Usage: tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
      {{"tool", "help", "tally"}, "Usage: tool tally <N> <LABEL>"},
      {{"tool", "help", "note"}, "Usage: tool note [OPTIONS] <TITLE> [WORDS]..."},
      {{"tool", "help", "group"}, "Usage: tool group [OPTIONS] <COMMAND>"},
      {{"tool", "help", "group", "leaf"}, "Usage: tool group leaf [NAME]"},
      {{"tool", "help", "box"}, "Usage: tool box <COMMAND>"},
      {{"tool", "help", "box", "item"}, "Usage: tool box item"},
      {{"/opt/bin/prog", "help", "tally"}, "Usage: prog tally <N> <LABEL>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.usage);
    EXPECT_EQ(line_starting_with(help_for(row.words), "Usage:"), row.usage);
  }
}

// How usage lines and messages write an argument; one given only after
// `--` shows that `--` as optional only when the argument is.
TEST(EngineHelp, DescribeArgForms) {
  struct Row {
    argwright::Arg arg;
    const char* shown;
  };
  const Row rows[] = {
      {argwright::positional<"source">().required(), "<SOURCE>"},
      {argwright::positional<"target">(), "[TARGET]"},
      {argwright::positional<"words">().trailing(), "[WORDS]..."},
      {argwright::positional<"paths">().repeated().last(), "[-- [PATHS]...]"},
      {argwright::positional<"command">().trailing().last().required(), "-- <COMMAND>..."},
      {argwright::option<"color">().optional_value("always"), "--color[=<COLOR>]"},
      {argwright::option<"level">().with_short('l'), "--level <LEVEL>"},
  };
  for (const Row& row : rows) EXPECT_EQ(argwright::describe_arg(row.arg), row.shown);
}

TEST(EngineHelp, VersionOptionListedOnlyWhereAVersionIsSet) {
  EXPECT_NE(help_for({"tool", "-h"}).find("\n  -V, --version  Print version\n"), std::string::npos);
  const std::vector<std::vector<std::string>> others = {
      {"tool", "fetch", "-h"}, {"tool", "tally", "-h"}, {"tool", "note", "-h"},
      {"tool", "group", "-h"}, {"tool", "group", "leaf", "-h"}, {"tool", "box", "-h"},
  };
  for (const auto& words : others) {
    SCOPED_TRACE(words[1]);
    const std::string help = help_for(words);
    EXPECT_EQ(help.find("--version"), std::string::npos) << help;
    EXPECT_NE(help.find("  -h, --help"), std::string::npos) << help;
  }
}

// A default is shown as declared, unless bare it would not read as itself:
// then quoted, and escaped as messages quote a word.
TEST(EngineHelp, DefaultsThatWouldNotReadAsThemselvesAreQuoted) {
  struct Case {
    std::string_view declared;
    std::string_view shown;
  };
  const Case cases[] = {
      {"fast", "fast"},
      {"C:\\dir", "C:\\dir"},  // nothing bare is read as an escape
      {"caf\u00e9", "caf\u00e9"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"trailing ", "\"trailing \""},
      {"a\tb", "\"a\\tb\""},
      {"line\n", "\"line\\n\""},
      {"no\u00a0break", "\"no\u00a0break\""},  // white space, though not a blank
      {"say\"hi\"", "\"say\\\"hi\\\"\""},
      {"\"\"", "\"\\\"\\\"\""},  // not to be read as the empty default
      {"bell\a", "\"bell\\u{7}\""},
      {"soft\u00adhyphen", "\"soft\\u{ad}hyphen\""},  // a character that is not seen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown));
    const Arg args[] = {positional("mode", "MODE").default_value(c.declared)};
    argwright::CommandPath path;
    path.program = "tool";
    path.push(command("tool", "A tool").args(args));
    const std::string help = argwright::render_help(path, argwright::Style::kPlain);
    EXPECT_EQ(line_starting_with(help, "  [MODE]"), "  [MODE]  [default: " + std::string(c.shown) + "]") << help;
  }
}

// Every way of asking for one command's help gives the same text.
TEST(EngineHelp, AllRoutesToACommandsHelpAgree) {
  const std::vector<std::vector<std::vector<std::string>>> groups = {
      {{"tool"}, {"tool", "--"}, {"tool", "--help"}, {"tool", "-h"}, {"tool", "help"}},
      {{"tool", "fetch", "-h"}, {"tool", "get", "--help"}, {"tool", "help", "fetch"}, {"tool", "help", "grab"}},
      {{"tool", "box"}, {"tool", "box", "-h"}, {"tool", "help", "box"}, {"tool", "box", "help"}},
      {{"tool", "group", "leaf", "-h"}, {"tool", "help", "group", "leaf"}, {"tool", "group", "help", "leaf"}},
  };
  for (const auto& routes : groups) {
    const std::string first = help_for(routes.front());
    for (const auto& words : routes) {
      SCOPED_TRACE(words.back());
      EXPECT_EQ(help_for(words), first);
    }
  }
}

// The help command has a help of its own, reached as other commands' help is.
TEST(EngineHelp, HelpOfTheHelpCommand) {
  const std::string expected =
      "Print this message or the help of the given subcommand(s)\n"
      "\n"
      "Usage: tool help [COMMAND]...\n"
      "\n"
      "Arguments:\n"
      "  [COMMAND]...  Print help for the subcommand(s)\n"
      "\n"
      "Options:\n"
      "  -h, --help  Print help\n";
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"tool", "help", "--help"}, {"tool", "help", "-h"}, {"tool", "help", "help"},
        {"tool", "help", "fetch", "--help"}}) {
    SCOPED_TRACE(testing::PrintToString(words));
    EXPECT_EQ(help_for(words), expected);
  }
  EXPECT_TRUE(help_for({"tool", "box", "help", "--help"}).find("Usage: tool box help [COMMAND]...\n") !=
              std::string::npos);
  EXPECT_EQ(help_for({"tool", "help", "box", "help"}), help_for({"tool", "box", "help", "help"}));
}

// A help path names commands that exist, each below the one before it.
TEST(EngineHelp, HelpPathNamesOnlyCommandsThatExist) {
  struct Row {
    std::vector<std::string> words;
    std::string outcome;
  };
  const Row rows[] = {
      {{"tool", "help", "fetch", "help"}, "!CommandNotRecognized@3"},  // a leaf has no help command
      {{"tool", "help", "help", "fetch"}, "!CommandNotRecognized@3"},  // the help command has no sub-commands
      {{"tool", "help", "help", "help"}, "!CommandNotRecognized@3"},
      {{"tool", "help", "group", "leaf", "x"}, "!CommandNotRecognized@4"},
      {{"tool", "help", "group", "help"}, "!HelpShown tool group help"},
      {{"tool", "help", "help"}, "!HelpShown tool help"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.words));
    EXPECT_EQ(outcome(kTool, *run(kTool, row.words)), row.outcome);
  }
  // A leaf offers no `help` to a near miss either.
  const auto parsed = run(kTool, {"tool", "help", "fetch", "hlp"});
  ASSERT_FALSE(parsed->result);
  EXPECT_TRUE(parsed->result.error().suggestions().empty());
}

// Wrapped at a width: descriptions under their column, or below their term
// when the terms take too much of a narrow line.
TEST(EngineHelp, WrappedLayouts) {
  argwright::CommandPath path;
  path.program = "tool";
  path.push(kTool);
  path.push(*find_child(kTool, "fetch"));
  EXPECT_EQ(argwright::render_help(path, argwright::Style::kPlain, 40),
            "Copy a source to a target\n"
            "\n"
            "Usage: tool fetch [OPTIONS] <SOURCE>\n"
            "       [TARGET] [MODE]\n"
            "\n"
            "Arguments:\n"
            "  <SOURCE>\n"
            "  [TARGET]\n"
            "  [MODE]    [default: fast]\n"
            "\n"
            "Options:\n"
            "      --count <COUNT>\n"
            "          How many to fetch [default:\n"
            "          10]\n"
            "      --dir <DIR>\n"
            "      --force\n"
            "          Overwrite the target\n"
            "  -m, --message <MESSAGE>\n"
            "  -h, --help\n"
            "          Print help\n");
  argwright::CommandPath root;
  root.program = "tool";
  root.push(kTool);
  EXPECT_EQ(argwright::render_help(root, argwright::Style::kPlain, 44),
            "Exercise the command-line engine\n"
            "\n"
            "Usage: tool [COMMAND]\n"
            "\n"
            "Commands:\n"
            "  fetch  Copy a source to a target [aliases:\n"
            "         get]\n"
            "  tally  Count things\n"
            "  note   Write a note\n"
            "  group  Grouped commands\n"
            "  box    Boxed commands\n"
            "  help   Print this message or the help of\n"
            "         the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -h, --help     Print help\n"
            "  -V, --version  Print version\n");
}

// At any width every line fits, and only line breaks differ from the text
// laid out at the widest.
TEST(EngineHelp, EveryLineFitsAtEveryWidth) {
  const std::vector<std::vector<std::string>> helps = {
      {"tool", "-h"}, {"tool", "fetch", "-h"}, {"tool", "note", "-h"}, {"tool", "group", "-h"}, {"tool", "help", "-h"}};
  for (const auto& words : helps) {
    const auto parsed = run(kTool, words);
    ASSERT_FALSE(parsed->result);
    const argwright::Error& e = parsed->result.error();
    for (std::size_t width = argwright::kMinimumWidth; width <= 120; ++width) {
      SCOPED_TRACE(testing::PrintToString(words) + " at " + std::to_string(width));
      const std::string text = e.render(argwright::Style::kPlain, width);
      std::size_t start = 0;
      while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_LE(end - start, width) << text.substr(start, end - start);
        start = end + 1;
      }
      std::string joined = text;
      std::string reference = e.message();
      for (std::string* s : {&joined, &reference}) {
        std::string squeezed;
        for (char c : *s)
          if (c != ' ' && c != '\n') squeezed += c;
        *s = squeezed;
      }
      EXPECT_EQ(joined, reference);
    }
  }
}

// The line breaker itself: gaps kept, later lines indented, a word split
// only when it is wider than any line, styles kept on each piece.
TEST(Layout, WrapsAtSpacesAndSplitsOnlyOverlongWords) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::size_t column;
    std::size_t indent;
    std::string_view laid_out;
  };
  const Case cases[] = {
      {"one two three", 20, 0, 0, "one two three"},
      {"one  two", 20, 0, 0, "one  two"},  // gaps are kept inside a line
      {"aaaa bbbb cccc dddd eeee ffff", 20, 0, 2, "aaaa bbbb cccc dddd\n  eeee ffff"},
      {"aaaa bbbb", 20, 15, 4, "aaaa\n    bbbb"},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 20, 0, 4,
       "xxxxxxxxxxxxxxxxxxxx\n    xxxxxxxxxxxxxxxx\n    xxxxxxx"},
      {"ab \u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d", 20, 0, 0,  // wide characters count two
       "ab\n\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d"},
      {"first\nsecond", 20, 0, 3, "first\n   second"},
      // A line after a line feed starts at the indent exactly: the spaces
      // after the line feed are a gap, dropped at a line's start like any.
      {"first\n  second", 20, 0, 3, "first\n   second"},
      {"first \n  second  third", 20, 0, 0, "first\nsecond  third"},
      {"tiny width", 5, 0, 0, "tiny width"},  // never narrower than kMinimumWidth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    std::string out;
    argwright::append_wrapped(out, argwright::words_of(c.text), argwright::Style::kPlain, c.width, c.column, c.indent);
    EXPECT_EQ(out, c.laid_out);
  }
  std::string styled;
  argwright::append_wrapped(styled, argwright::words_of(std::string(25, 'y'), argwright::Role::kLiteral),
                          argwright::Style::kAnsi, 20, 0, 0);
  EXPECT_EQ(styled, "\x1b[1m" + std::string(20, 'y') + "\x1b[0m\n\x1b[1m" + std::string(5, 'y') + "\x1b[0m");
}

}  // namespace
}  // namespace engine_test
