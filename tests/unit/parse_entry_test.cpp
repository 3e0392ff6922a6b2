// cli::parse_args: its input forms, and the answers of the root command.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"

namespace {

using cli::ErrorKind;

// A parse outcome in one comparable line: the record's text form, or the
// error's kind, word and message.
std::string outcome(const std::expected<cli::Cli, cli::ParseError>& parsed) {
  if (!parsed) return parsed.error().debug_string();
  // command is optional, so a success without one gets a text of its own instead of reading an
  // empty optional.
  return parsed->command ? cli::to_text(*parsed->command) : "no command";
}

std::string via_vector(const std::vector<std::string_view>& words) {
  // The temporary vector of strings lives until the end of the full expression, by which time
  // outcome has made its text.
  return outcome(cli::parse_args(std::vector<std::string>(words.begin(), words.end())));
}

std::string via_span(const std::vector<std::string_view>& words) {
  return outcome(cli::parse_args(std::span<const std::string_view>(words)));
}

std::string via_argv(const std::vector<std::string_view>& words) {
  // Each word NUL-terminated in its own buffer, argv[argc] null as main gets it.
  std::vector<std::string> storage(words.begin(), words.end());
  std::vector<const char*> argv;
  // The pointers are taken only once storage is complete. Growing it later could move the strings
  // and leave argv dangling.
  for (const std::string& s : storage) argv.push_back(s.c_str());
  argv.push_back(nullptr);
  // The count leaves out the closing null, as argc does in main.
  return outcome(cli::parse_args(static_cast<int>(storage.size()), argv.data()));
}

// Every input form gives the same outcome for the same words.
TEST(ParseEntry, InputFormsAgree) {
  struct Row {
    // Does not own its words. The array behind each list lives as long as rows, because the rows
    // are initialised directly from braces.
    std::initializer_list<std::string_view> words;
    std::string expected;  // the outcome's first characters
  };
  // Word positions count the program name as 0: in kiv poll a --timeout x the bad value x is word
  // 4, and in kiv foobar the unknown command is word 1.
  const Row rows[] = {
      {{"kiv", "setup", "testid"}, R"(Setup { id: "testid", mode: "listen" })"},
      {{"kiv", "poll", "a", "--timeout=9", "--once"}, R"(Poll { id: "a", mode: "listen", setup: false)"},
      {{"kiv", "new-alarm", "me", "5m", "--message-file", "/tmp/m", "hello", "--", "world"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("/tmp/m"), message: ["hello", "--", "world"] })"},
      {{"kiv", "live", "signoff", "me", "-m", "bye"}, R"(Live { command: Signoff { id: "me", has_psyche: None, )"},
      {{"kiv", "foobar"}, "Error { kind: CommandNotRecognized, word: Some(1),"},
      {{"kiv", "poll", "a", "--timeout", "x"}, "Error { kind: ValueInvalid, word: Some(4),"},
      {{"kiv"}, "Error { kind: HelpOnEmptyInput, word: None,"},
      {{}, "Error { kind: HelpOnEmptyInput, word: None,"},
  };
  for (const Row& row : rows) {
    const std::vector<std::string_view> words(row.words);
    // Only this form is held against the expected prefix. The others must equal its full text, so
    // they are checked to the last character.
    const std::string braced = outcome(cli::parse_args(row.words));
    SCOPED_TRACE(braced);
    EXPECT_TRUE(braced.starts_with(row.expected));
    EXPECT_EQ(via_vector(words), braced);
    EXPECT_EQ(via_span(words), braced);
    EXPECT_EQ(via_argv(words), braced);
  }
}

TEST(ParseEntry, DegenerateArgv) {
  const std::string empty = outcome(cli::parse_args({}));
  const char* const argv[] = {"kiv", "setup", "x", nullptr};
  // A count of zero or less, or a null argv, reads as no words at all, whatever the other argument
  // says.
  EXPECT_EQ(outcome(cli::parse_args(0, argv)), empty);
  EXPECT_EQ(outcome(cli::parse_args(-1, argv)), empty);
  EXPECT_EQ(outcome(cli::parse_args(3, nullptr)), empty);
  EXPECT_EQ(outcome(cli::parse_args(0, nullptr)), empty);
  // A null entry inside argv reads as an empty word.
  const char* const with_null[] = {"kiv", nullptr, nullptr};
  EXPECT_EQ(outcome(cli::parse_args(2, with_null)), outcome(cli::parse_args({"kiv", ""})));
}

TEST(ParseEntry, EmptyInputAnswersWithRootHelp) {
  const auto help = cli::parse_args({"kiv", "--help"});
  // Help travels as an error, so a request for it is a parse without a record, told apart by its
  // kind.
  ASSERT_FALSE(help);
  ASSERT_EQ(help.error().kind(), ErrorKind::HelpShown);
  EXPECT_TRUE(help.error().message().starts_with("Carrier kiv messaging for Claude Code\n\nUsage: kiv [COMMAND]\n"))
      << help.error().message();
  // No words and a lone program name show the same text as --help but have their own kind, so a
  // caller can tell the two cases apart.
  for (const auto& parsed : {cli::parse_args({"kiv"}), cli::parse_args({})}) {
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), ErrorKind::HelpOnEmptyInput);
    EXPECT_EQ(parsed.error().message(), help.error().message());
  }
}

TEST(ParseEntry, UnknownCommand) {
  const auto parsed = cli::parse_args({"kiv", "foobar"});
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().kind(), ErrorKind::CommandNotRecognized);
  EXPECT_EQ(parsed.error().word_index(), 1u);
  EXPECT_NE(parsed.error().message().find("'foobar'"), std::string::npos) << parsed.error().message();
  EXPECT_NE(parsed.error().message().find("\nUsage: kiv [COMMAND]\n"), std::string::npos) << parsed.error().message();
}

// The names in the "Commands:" section of a help text, in order.
std::vector<std::string> listed_commands(std::string_view help) {
  std::vector<std::string> names;
  // The leading newline ties the heading to the start of a line. Without the heading the list
  // stays empty, and the comparison in the test fails.
  const std::size_t start = help.find("\nCommands:\n");
  if (start == std::string_view::npos) return names;
  std::size_t pos = start + std::string_view("\nCommands:\n").size();
  // Entries are indented by at least two spaces, so a blank line or the next heading ends the
  // section.
  while (pos < help.size() && help.substr(pos, 2) == "  ") {
    const std::size_t end = help.find('\n', pos);
    // Drops the two-space indent: a line of two spaces, setup and a description gives the name
    // setup, cut at the first space. A line with no further space is taken whole.
    const std::string_view line = help.substr(pos + 2, end - pos - 2);
    // A deeper indent continues the description above.
    if (!line.starts_with(' ')) names.emplace_back(line.substr(0, line.find(' ')));
    pos = end + 1;
  }
  return names;
}

// Comparing whole vectors fixes the order as well and lets no extra name through. The command
// hook-check, which parses in SuccessAlwaysHasACommand, is absent from the list, so the help must
// not show it.
TEST(ParseEntry, RootHelpListsExactlyTheShownCommands) {
  const std::vector<std::string> expected = {
      "setup",  "poll",           "send",          "ring",       "list",      "whoami",
      "stop",   "cleanup-session", "gsd-setup",    "reboot",     "session-resume",
      "plugin-session-start",     "live",          "new-alarm",  "list-working",
      "doctor", "help",
  };
  for (const auto& parsed : {cli::parse_args({"kiv", "--help"}), cli::parse_args({"kiv", "-h"}),
                             cli::parse_args({"kiv", "help"})}) {
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), ErrorKind::HelpShown);
    EXPECT_EQ(listed_commands(parsed.error().message()), expected) << parsed.error().message();
  }
}

TEST(ParseEntry, Version) {
  for (const auto& parsed : {cli::parse_args({"kiv", "--version"}), cli::parse_args({"kiv", "-V"})}) {
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind(), ErrorKind::VersionShown);
    // Built from cli::kVersion, so a new version number needs no change here; the closing newline
    // is part of the message.
    EXPECT_EQ(parsed.error().message(), "kiv " + std::string(cli::kVersion) + "\n");
  }
}

// The first word is never matched: any program name gives the same record.
TEST(ParseEntry, ProgramNameDoesNotChangeTheRecord) {
  const std::string expected = outcome(cli::parse_args({"kiv", "send", "t", "--deferred"}));
  // Among the names are a real command, a flag, an empty word and a byte that is never valid
  // UTF-8. Each would change the outcome if the first word were parsed or checked.
  for (std::string_view program : {"/usr/bin/kiv", "other", "", "setup", "--help", "\xff"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(outcome(cli::parse_args({program, "send", "t", "--deferred"})), expected);
  }
}

TEST(ParseEntry, SuccessAlwaysHasACommand) {
  for (const auto& parsed : {cli::parse_args({"kiv", "whoami"}), cli::parse_args({"kiv", "live", "list"}),
                             cli::parse_args({"kiv", "hook-check"})}) {
    // The streamed part is evaluated only when the assertion fails, which matters because error()
    // may not be called on a success.
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(parsed->command.has_value());
  }
}

}  // namespace

// Streaming an error reads the same inside the grammar's namespace as
// outside it: one operator, found through the error's own namespace.
namespace cli {
namespace {

TEST(ParseEntry, ErrorStreamsFromTheGrammarsNamespace) {
  const auto parsed = parse_args({"kiv", "bogus"});
  ASSERT_FALSE(parsed);
  std::ostringstream os;
  // A second operator<< in cli that matched equally well would make this call ambiguous, and the
  // test would not compile.
  os << parsed.error();
  EXPECT_EQ(os.str(), parsed.error().debug_string());
}

}  // namespace
}  // namespace cli
