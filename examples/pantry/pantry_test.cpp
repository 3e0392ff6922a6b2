// What a user of `pantry` meets: the records its command lines give, its
// errors and help, the way back from a record to words, completion, and the
// program's streams and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/complete.hpp"
#include "grammar.hpp"

namespace {

using pantry::Pantry;

std::string outcome(const std::vector<std::string>& words) {
  const auto parsed = cmdline::parse_record<Pantry>(words);
  if (!parsed) return "!" + std::string(cmdline::to_string(parsed.error().kind()));
  std::string out;
  if (parsed->verbose) out += "verbose ";
  if (parsed->quiet) out += "quiet ";
  if (parsed->directory) out += "in " + parsed->directory->native() + " ";
  return out + cmdline::to_text(parsed->command);
}

struct Line {
  std::vector<std::string> words;
  std::string expected;
};

class PantryParse : public testing::TestWithParam<Line> {};

TEST_P(PantryParse, GivesTheRecord) { EXPECT_EQ(outcome(GetParam().words), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Lines, PantryParse,
    testing::Values(
        Line{{"pantry", "add", "rice"}, R"(Add { item: "rice", count: 1, shelf: None })"},
        Line{{"pantry", "add", "rice", "-n3", "-s", "top"}, R"(Add { item: "rice", count: 3, shelf: Some("top") })"},
        Line{{"pantry", "add", "--count=2", "rice"}, R"(Add { item: "rice", count: 2, shelf: None })"},
        // Short flags together, and a short option's value attached or apart.
        Line{{"pantry", "-vq", "list", "-a"}, "verbose quiet List { all: true, limit: None }"},
        Line{{"pantry", "-vC/tmp", "ls", "-al", "5"}, "verbose in /tmp List { all: true, limit: Some(5) }"},
        Line{{"pantry", "-C", "/tmp", "list", "-al5"}, "in /tmp List { all: true, limit: Some(5) }"},
        // Three levels, with a shown alias on the way.
        Line{{"pantry", "sh", "label", "set", "top", "dry goods"},
             R"(Shelf { command: Label { command: Set { shelf: "top", text: "dry goods" } } })"},
        Line{{"pantry", "shelf", "move", "rice", "top"}, R"(Shelf { command: Move { item: "rice", shelf: "top" } })"},
        // The trailing list, once started, takes every later word; the
        // hidden alias works.
        Line{{"pantry", "run", "ls", "x", "-l", "--all"}, R"(Exec { program: "ls", args: ["x", "-l", "--all"] })"},
        Line{{"pantry", "run", "ls", "-l"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "exec", "--", "-x"}, R"(Exec { program: "-x", args: [] })"},
        // What fails.
        Line{{"pantry"}, "!CommandRequired"},
        Line{{"pantry", "shelf"}, "!HelpOnEmptyInput"},
        Line{{"pantry", "shelf", "label"}, "!CommandRequired"},
        Line{{"pantry", "add"}, "!RequiredValueMissing"},
        Line{{"pantry", "add", "rice", "-n", "-1"}, "!ValueInvalid"},
        Line{{"pantry", "-vx", "list"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "list", "--limit", "3"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "-hV"}, "!HelpShown"},
        Line{{"pantry", "-V"}, "!VersionShown"}));

TEST(PantryErrors, PointAtTheLetterAtFault) {
  const auto parsed = cmdline::parse_record<Pantry>({"pantry", "-vxq", "list"});
  ASSERT_FALSE(parsed);
  const std::string& message = parsed.error().message();
  EXPECT_NE(message.find("  pantry -vxq list\n           ^\n"), std::string::npos) << message;
}

TEST(PantryErrors, SuggestASimilarCommand) {
  const auto parsed = cmdline::parse_record<Pantry>({"pantry", "shelf", "lable"});
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().message().find("tip: a similar subcommand exists: 'label'"), std::string::npos)
      << parsed.error().message();
}

TEST(PantryHelp, ShowsShortOnlyOptionsAndShownAliases) {
  const auto list = cmdline::parse_record<Pantry>({"pantry", "list", "--help"});
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().message(),
            "List the stock\n"
            "\n"
            "Usage: pantry list [OPTIONS]\n"
            "\n"
            "Options:\n"
            "  -a, --all   Show empty items too\n"
            "  -l <LIMIT>  Show at most this many\n"
            "  -h, --help  Print help\n");
  const auto root = cmdline::parse_record<Pantry>({"pantry", "--help"});
  ASSERT_FALSE(root);
  const std::string& help = root.error().message();
  EXPECT_NE(help.find("  list   List the stock [aliases: ls]\n"), std::string::npos) << help;
  EXPECT_EQ(help.find("run"), std::string::npos) << help;
}

TEST(PantryRoundTrip, RecordsGoBackToWordsThatParseToThem) {
  using namespace pantry;
  const Pantry records[] = {
      Pantry{true, false, "/srv/pantry", Add{"-rice", 1, std::nullopt}},
      Pantry{false, true, std::nullopt, List{true, 0}},
      Pantry{false, false, std::nullopt, Shelf{Label{LabelSet{"top", "--dry goods"}}}},
      Pantry{false, false, std::nullopt, Exec{"ls", {"-l", "", "--", "x y"}}},
  };
  for (const Pantry& record : records) {
    const auto words = cmdline::to_args(record);
    ASSERT_TRUE(words) << words.error().message();
    const auto parsed = cmdline::parse_record<Pantry>(*words);
    ASSERT_TRUE(parsed) << cmdline::to_shell_line(*words) << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, record) << cmdline::to_shell_line(*words);
  }
  EXPECT_EQ(cmdline::to_shell_line(records[3]).value(), "pantry exec ls -- -l '' -- 'x y'");
}

std::vector<std::string> offered(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const auto& candidate : cmdline::complete(pantry::kPantry, words).candidates) out.push_back(candidate.word);
  return out;
}

TEST(PantryCompletion, OffersWhatTheParserAccepts) {
  using V = std::vector<std::string>;
  EXPECT_EQ(offered({"pantry", ""}), (V{"add", "list", "ls", "shelf", "sh", "exec", "help"}));
  EXPECT_EQ(offered({"pantry", "sh", "label", ""}), (V{"set", "clear", "help"}));
  EXPECT_EQ(offered({"pantry", "list", "-"}), (V{"--all", "-a", "-l", "--help", "-h"}));
  EXPECT_EQ(offered({"pantry", "-v", "list", "-a", "-"}), (V{"-l", "--help", "-h"}));
  const std::vector<std::string> directory_due = {"pantry", "-C", ""};
  EXPECT_TRUE(cmdline::complete(pantry::kPantry, directory_due).files);
}

// The program as a shell runs it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome run(const std::string& args) {
  const std::string out = testing::TempDir() + "pantry_out";
  const std::string err = testing::TempDir() + "pantry_err";
  const int raw = std::system((std::string(PANTRY_PROGRAM) + " " + args + " >" + out + " 2>" + err).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(PantryProgram, StreamsAndStatuses) {
  const Outcome record = run("-vq ls -a");
  EXPECT_EQ(record.status, 0);
  EXPECT_EQ(record.out, "List { all: true, limit: None }\n");
  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Keep track of what is in stock\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const Outcome version = run("-V");
  EXPECT_EQ(version.out, "pantry 0.3.0\n");
  const Outcome wrong = run("lst");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err.rfind("error: unrecognized subcommand 'lst'", 0), 0u) << wrong.err;
}

}  // namespace
