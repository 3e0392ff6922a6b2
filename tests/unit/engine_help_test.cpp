// Help texts the engine generates from the test grammar's declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.hpp"
#include "test_grammar.hpp"

namespace engine_test {
namespace {

using cmdline::ErrorKind;

// The help text answered for `words`, which must ask for help.
std::string help_for(std::vector<std::string> words) {
  const auto parsed = run(kTool, std::move(words));
  if (parsed->result) {
    ADD_FAILURE() << "parsed: " << render_matches(kTool, parsed->matches);
    return {};
  }
  const cmdline::Error& e = parsed->result.error();
  EXPECT_TRUE(e.kind() == ErrorKind::HelpShown || e.kind() == ErrorKind::HelpOnEmptyInput) << e.message();
  return e.message();
}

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

}  // namespace
}  // namespace engine_test
