// Help texts, compared whole with the files under tests/grammar/golden/.
//
// After a deliberate change to a help text, rewrite the files and review the
// diff before committing:
//
//   cmake --build build/<dir> --target update-golden-help
//
// which runs this binary with KIV_UPDATE_GOLDEN=1 (it then writes each file
// instead of comparing it) and only the HelpGolden tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"

namespace {

using cli::ErrorKind;

// The message of the help error that `words` produce.
testing::AssertionResult help_of(const std::vector<std::string>& words, std::string& text) {
  const auto parsed = cli::parse_args(words);
  if (parsed) return testing::AssertionFailure() << "parsed without showing help";
  if (parsed.error().kind() != ErrorKind::HelpShown)
    return testing::AssertionFailure() << "expected HelpShown, got " << parsed.error().debug_string();
  text = parsed.error().message();
  return testing::AssertionSuccess();
}

struct GoldenHelp {
  std::string file;  // under the golden folder
  std::vector<std::string> words;
};

void PrintTo(const GoldenHelp& golden, std::ostream* os) { *os << golden.file; }

bool updating() {
  const char* value = std::getenv("KIV_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// "live_fork.txt" runs as live_fork, "_echo-commune.txt" as hidden_echo_commune.
std::string golden_test_name(const testing::TestParamInfo<GoldenHelp>& golden) {
  std::string name;
  for (char c : golden.param.file.substr(0, golden.param.file.find('.'))) name += c == '-' ? '_' : c;
  return name.front() == '_' ? "hidden" + name : name;
}

class HelpGolden : public testing::TestWithParam<GoldenHelp> {};

TEST_P(HelpGolden, MatchesFile) {
  const GoldenHelp& golden = GetParam();
  std::string actual;
  ASSERT_TRUE(help_of(golden.words, actual));
  const std::string path = std::string(KIV_GOLDEN_DIR) + "/" + golden.file;

  if (updating()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << "missing " << path << "; create it with the update-golden-help target";
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(actual, expected) << "help of " << testing::PrintToString(golden.words) << " differs from " << path;
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpGolden,
    testing::Values(GoldenHelp{"kiv.txt", {"kiv", "--help"}}, GoldenHelp{"live.txt", {"kiv", "live", "--help"}},
                    GoldenHelp{"poll.txt", {"kiv", "poll", "--help"}},
                    GoldenHelp{"new-alarm.txt", {"kiv", "new-alarm", "--help"}},
                    GoldenHelp{"live_fork.txt", {"kiv", "live", "fork", "--help"}},
                    GoldenHelp{"_echo-commune.txt", {"kiv", "_echo-commune", "--help"}}),
    golden_test_name);

// The first words of the rows under "Commands:", in order.
std::vector<std::string> command_rows(std::string_view help) {
  std::vector<std::string> rows;
  std::istringstream lines{std::string(help)};
  bool in_section = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Commands:") {
      in_section = true;
    } else if (in_section && line.starts_with("   ")) {
      continue;  // a description continued from the row above
    } else if (in_section && line.starts_with("  ")) {
      rows.push_back(line.substr(2, line.find(' ', 2) - 2));
    } else if (in_section) {
      break;
    }
  }
  return rows;
}

// Hidden commands and aliases only match; help lists every shown command,
// in declaration order, and the help sub-command.
TEST(HelpListing, ShowsExactlyTheShownCommands) {
  struct Listing {
    std::vector<std::string> words;
    std::span<const argwright::Command> commands;
  };
  const Listing listings[] = {
      {{"kiv", "--help"}, cli::grammar::kTopLevelCommands},
      {{"kiv", "live", "--help"}, cli::grammar::kLiveSubcommands},
  };
  for (const Listing& listing : listings) {
    SCOPED_TRACE(testing::PrintToString(listing.words));
    std::string help;
    ASSERT_TRUE(help_of(listing.words, help));
    std::vector<std::string> shown;
    for (const argwright::Command& command : listing.commands)
      if (!command.hidden) shown.emplace_back(command.name);
    shown.emplace_back("help");
    EXPECT_EQ(command_rows(help), shown);
  }
}

// Named outright, so that un-hiding one of them shows up here and not only
// as a changed golden file.
TEST(HelpListing, RootHelpHasNoHiddenCommandOrAlias) {
  std::string help;
  ASSERT_TRUE(help_of({"kiv", "--help"}, help));
  const std::set<std::string> never = {"deliver", "ask", "reply", "signoff", "stash"};
  for (const std::string& row : command_rows(help)) {
    EXPECT_FALSE(never.contains(row)) << row;
    EXPECT_FALSE(row.starts_with("hook-")) << row;
    EXPECT_FALSE(row.starts_with("_")) << row;
  }
}

TEST(HelpListing, HiddenCommandHelpBeginsWithItsAbout) {
  std::string help;
  ASSERT_TRUE(help_of({"kiv", "hook-check", "--help"}, help));
  EXPECT_THAT(help, testing::StartsWith("Hidden: PreToolUse hook handler (reads stdin JSON)\n"));
}

TEST(HelpListing, VersionNamesTheProgramAndItsVersion) {
  const auto parsed = cli::parse_args({"kiv", "--version"});
  ASSERT_FALSE(parsed.has_value());
  ASSERT_EQ(parsed.error().kind(), ErrorKind::VersionShown);
  EXPECT_EQ(parsed.error().message(), "kiv " + std::string(cli::kVersion) + "\n");
}

}  // namespace
