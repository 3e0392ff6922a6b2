// Records back to argument lists: parse(to_args(record)) gives the record
// back, the words are the shortest that do, values no word can carry fail
// naming their field, and the shell line splits back into the same words in
// a real /bin/sh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../bench/cases.hpp"
#include "../support/record_generator.hpp"
#include "cli/cli.hpp"
#include "cli/to_args.hpp"

namespace {

using cli::Commands;
using cli::LiveCommands;
using Words = std::vector<std::string>;
using namespace std::string_literals;

// The separator depends on `out` having grown past the opening bracket, so the first word gets
// none and an empty list gives "[]". Word lists are compared and reported in this form.
std::string shown(const Words& words) {
  std::string out = "[";
  for (const std::string& word : words) out += (out.size() > 1 ? ", " : "") + cli::to_text(word);
  return out + "]";
}

// parse(to_args(command)) is `command`.
testing::AssertionResult round_trips(const Commands& command) {
  // The checks run in an order that makes each later one valid: `words` is dereferenced only once
  // it holds a value, and `parsed` likewise.
  const auto words = cli::to_args(command);
  if (!words) return testing::AssertionFailure() << cli::to_text(command) << ": " << words.error().message();
  // `empty()` has to come first, because `front()` on an empty vector is undefined.
  if (words->empty() || words->front() != "kiv")
    return testing::AssertionFailure() << "the program name is not first: " << shown(*words);
  // Parsing happens in this process on std::string words, which can hold a NUL, so a successful
  // round trip alone would not show that the words fit in a real argument vector, where NUL ends a
  // word.
  for (const std::string& word : *words)
    if (word.find('\0') != std::string::npos)
      return testing::AssertionFailure() << "a word holds a NUL byte: " << shown(*words);
  const auto parsed = cli::parse_args(*words);
  if (!parsed)
    return testing::AssertionFailure() << cli::to_text(command) << " gave " << shown(*words)
                                       << ", which fails: " << parsed.error().debug_string();
  // A parse can succeed without a command. An empty `parsed->command` compares unequal to any
  // record, so that case lands here too, and the conditional keeps the message from dereferencing
  // it.
  if (parsed->command != command)
    return testing::AssertionFailure() << cli::to_text(command) << " gave " << shown(*words) << ", which parses to "
                                       << (parsed->command ? cli::to_text(*parsed->command) : "no command");
  return testing::AssertionSuccess();
}

// Splits at each single space, with no quoting. Two spaces in a row give an empty word between
// them, and an empty line gives one empty word.
Words split(std::string_view line) {
  Words words;
  // `<=` keeps the empty word after a trailing space: for "a " the size is 2, the first pass moves
  // `start` to 2, and the second adds "". The pass after that sees 3 and stops.
  for (std::size_t start = 0; start <= line.size();) {
    // `find` returns npos, the largest size_t, when no space is left, so `min` turns it into the
    // end of the line.
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

TEST(RoundTrip, CaseListsThatParse) {
  int parsed_lists = 0;
  for (std::string_view list : kiv_bench::kCases) {
    const auto parsed = cli::parse_args(split(list));
    // Lists that the parser rejects have no record to write back, so they are passed over and not
    // counted.
    if (!parsed) continue;
    ++parsed_lists;
    EXPECT_TRUE(round_trips(*parsed->command)) << list;
  }
  // Without this the test would pass with nothing checked if every list were rejected.
  EXPECT_GT(parsed_lists, 0);
}

TEST(RoundTrip, RandomRecords) {
  // Each seed makes one record; a failure names its seed, so it replays alone.
  for (std::uint64_t seed = 0; seed < 50'000; ++seed) {
    // A new generator per seed keeps a record independent of the seeds before it.
    const Commands command = test_support::RecordGenerator(seed).command();
    ASSERT_TRUE(round_trips(command)) << "seed " << seed;
  }
}

// The words themselves: shortest form, `=` and `--` only where needed, and
// options before whatever would swallow them.
struct Shape {
  Commands command;
  Words words;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the same namespace as `Shape`.
void PrintTo(const Shape& shape, std::ostream* os) { *os << cli::to_text(shape.command); }

class Shortest : public testing::TestWithParam<Shape> {};

// Checks both directions: the exact words expected for the record, then that they parse back to
// it. The first alone would accept a row whose expected words mean something else.
TEST_P(Shortest, Words) {
  const auto words = cli::to_args(GetParam().command);
  ASSERT_TRUE(words) << words.error().message();
  EXPECT_EQ(shown(*words), shown(GetParam().words));
  EXPECT_TRUE(round_trips(GetParam().command));
}

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// Records are filled by position, so a change in the order of a record's fields changes what a row
// means. In the `Poll` rows a timeout of 500 adds no words, while 0 is written as `--timeout 0`: a
// zero is a value, not an absence.
const Shape kShapes[] = {
    // Defaults and false flags are left out; a value equal to a default too.
    {Commands::Poll{"myid", "listen", false, false, false, 500, std::nullopt, std::nullopt, false},
     {"kiv", "poll", "myid"}},
    {Commands::Poll{"myid", "wait", true, false, false, 0, "s", 5, true},
     {"kiv", "poll", "myid", "wait", "--setup", "--timeout", "0", "--session-id", "s", "--pulse-interval", "5",
      "--once"}},
    {Commands::Setup{"id", "listen"}, {"kiv", "setup", "id"}},
    {Commands::PsycheWrapper{"self", kU64Max, kU32Max, "name"},
     {"kiv", "_psyche-wrapper", "self", "18446744073709551615", "4294967295", "name"}},
    {Commands::Live{LiveCommands::Start{"waffle", 600}}, {"kiv", "live", "start", "waffle", "--period", "600"}},
    {Commands::Live{LiveCommands::Stop{std::nullopt, true}}, {"kiv", "live", "stop", "--all"}},
    {Commands::GsdSetup{}, {"kiv", "gsd-setup"}},
    // A value that reads as an option is attached; "-" and "-5" are values.
    {Commands::Poll{"myid", "listen", false, false, false, 500, "--help", std::nullopt, false},
     {"kiv", "poll", "myid", "--session-id=--help"}},
    {Commands::Live{LiveCommands::Signoff{"id", std::nullopt, "-m"}},
     {"kiv", "live", "signoff", "id", "--message=-m"}},
    {Commands::Live{LiveCommands::Signoff{"id", std::nullopt, "-"}},
     {"kiv", "live", "signoff", "id", "--message", "-"}},
    {Commands::Send{"-5", "-", std::nullopt, false}, {"kiv", "send", "-5", "-"}},
    {Commands::Send{"t", std::nullopt, "", false}, {"kiv", "send", "t", "--reply-to", ""}},
    // A positional that reads as an option comes after `--`, and options before it.
    {Commands::Send{"t", "--from", "r", true}, {"kiv", "send", "t", "--reply-to", "r", "--deferred", "--", "--from"}},
    {Commands::Send{"-t", "f", std::nullopt, false}, {"kiv", "send", "--", "-t", "f"}},
    {Commands::Poll{"myid", "--", false, false, false, 1, std::nullopt, std::nullopt, false},
     {"kiv", "poll", "myid", "--timeout", "1", "--", "--"}},
    // Words that name commands or ask for help are plain values after the command.
    {Commands::Setup{"help", "live"}, {"kiv", "setup", "help", "live"}},
    {Commands::Ring{"", std::nullopt}, {"kiv", "ring", ""}},
    // Options go before a trailing list, which takes every later word.
    {Commands::NewAlarm{"s", "5m", std::filesystem::path("f"), {"hello", "--help", "--"}},
     {"kiv", "new-alarm", "s", "5m", "--message-file", "f", "hello", "--help", "--"}},
    {Commands::NewAlarm{"s", "5m", std::filesystem::path("-f"), {"--help"}},
     {"kiv", "new-alarm", "s", "5m", "--message-file=-f", "--", "--help"}},
    {Commands::Live{LiveCommands::ContextSave{"s", {"--", "x"}}}, {"kiv", "live", "context-save", "s", "--", "--", "x"}},
    {Commands::Live{LiveCommands::AmendSignoff{"-q", {}}}, {"kiv", "live", "amend-signoff", "--", "-q"}},
    {Commands::EchoCommune{true, true, "u", "s", "p"},
     {"kiv", "_echo-commune", "u", "s", "p", "--force", "--forward-to-self"}},
};
// Rows become tests numbered from 0, such as RoundTrip/Shortest.Words/0, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(RoundTrip, Shortest, testing::ValuesIn(kShapes));

// Values that no argument list can carry.
struct Unwritable {
  Commands command;
  // The whole error text, compared exactly, so rewording a message in the writer means changing
  // its rows here.
  std::string message;
};

void PrintTo(const Unwritable& row, std::ostream* os) { *os << row.message; }

class Unexpressible : public testing::TestWithParam<Unwritable> {};

// `shown(*words)` is evaluated only when the assertion fails, which is when `words` holds a value.
// The shell line has to fail for the same record as well.
TEST_P(Unexpressible, FailsNamingTheField) {
  const auto words = cli::to_args(GetParam().command);
  ASSERT_FALSE(words) << shown(*words);
  EXPECT_EQ(words.error().message(), GetParam().message);
  EXPECT_FALSE(cli::to_shell_line(GetParam().command));
}

// The `s` suffix keeps the length of a literal with a NUL inside; without it "a\0b" would arrive
// as "a", which can be written. The bytes ed a0 80 would decode to the surrogate U+D800, which
// UTF-8 forbids, and ff and c0 never occur in it. List positions in messages count from 1, so
// "bad\xc0" is word 2.
const Unwritable kUnwritable[] = {
    {Commands::Setup{"a\0b"s, "listen"},
     "cannot write 'setup' field 'id' as arguments: it holds a NUL byte, which ends an argument word"},
    {Commands::Setup{"id", "\xff"}, "cannot write 'setup' field 'mode' as arguments: invalid UTF-8 in the value"},
    {Commands::Poll{"id", "listen", false, false, false, 500, "\xed\xa0\x80", std::nullopt, false},
     "cannot write 'poll' field 'session_id' as arguments: invalid UTF-8 in the value"},
    {Commands::NewAlarm{"s", "t", std::filesystem::path(""), {}},
     "cannot write 'new-alarm' field 'message_file' as arguments: a path must not be empty"},
    {Commands::NewAlarm{"s", "t", std::filesystem::path("a\0b"s), {}},
     "cannot write 'new-alarm' field 'message_file' as arguments: it holds a NUL byte, which ends an argument word"},
    {Commands::NewAlarm{"s", "t", std::nullopt, {"ok", "bad\xc0"}},
     "cannot write 'new-alarm' field 'message' as arguments: word 2 of the list: invalid UTF-8 in the value"},
    {Commands::Live{LiveCommands::Start{"\0"s, std::nullopt}},
     "cannot write 'live start' field 'id' as arguments: it holds a NUL byte, which ends an argument word"},
};
INSTANTIATE_TEST_SUITE_P(RoundTrip, Unexpressible, testing::ValuesIn(kUnwritable));

// The words /bin/sh makes of `line`, read back through printf's NUL-ended output.
std::optional<Words> sh_words(const std::string& line) {
  // The shell's printf repeats its format for each operand, so `kiv 'a b'` prints "kiv", NUL, "a
  // b", NUL. No word can contain NUL, so spaces and newlines inside words stay distinct from the
  // separators.
  const std::string script = "printf '%s\\0' " + line;
  FILE* pipe = popen(script.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  // The byte count is passed to `append` because the output contains NULs. Reading to the end
  // before `pclose` lets the shell finish writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // A non-zero exit status, such as from a syntax error in the line, gives no words at all, not a
  // partial list.
  if (pclose(pipe) != 0) return std::nullopt;
  Words words;
  // Here the bound is `<`, unlike in `split`, because each word, the last included, ends in a NUL.
  // For "kiv", NUL, NUL the words are "kiv" and "", then `start` is 5, the size, and the loop
  // ends.
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\0', start);
    words.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

TEST(ShellLine, QuotesOnlyWhatShWouldChange) {
  EXPECT_EQ(cli::shell_quote("waffle"), "waffle");
  EXPECT_EQ(cli::shell_quote("--period"), "--period");
  EXPECT_EQ(cli::shell_quote("a/b.c,d:e+f@g%h_i"), "a/b.c,d:e+f@g%h_i");
  // An empty word has to be written as two quotes, or it would vanish from the line.
  EXPECT_EQ(cli::shell_quote(""), "''");
  EXPECT_EQ(cli::shell_quote("a b"), "'a b'");
  // Nothing can escape a quote inside single quotes, so the quoting closes, adds `\'` and opens
  // again.
  EXPECT_EQ(cli::shell_quote("it's"), "'it'\\''s'");
  EXPECT_EQ(cli::shell_quote("--period=600"), "'--period=600'");
  EXPECT_EQ(cli::to_shell_line(Words{"kiv", "send", "it's", ""}), "kiv send 'it'\\''s' ''");
}

// Each byte alone and inside a word: letters, digits and the punctuation no
// sh treats specially stay as they are; every other byte, `=` included, puts
// the word in quotes.
TEST(ShellLine, EveryByteIsPlainOrQuoted) {
  constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./,:+@%";
  // The counter is wider than a byte so that it can reach 256 and end the loop.
  for (unsigned value = 0; value <= 0xFF; ++value) {
    SCOPED_TRACE(value);
    const char byte = static_cast<char>(value);
    const std::string alone(1, byte);
    const std::string inside = "a" + alone + "b";
    // NUL takes the quoted branch: a string_view made from a literal leaves out the terminator, so
    // `find` does not match it.
    if (kPlain.find(byte) != std::string_view::npos) {
      EXPECT_EQ(cli::shell_quote(alone), alone);
      EXPECT_EQ(cli::shell_quote(inside), inside);
    } else if (byte == '\'') {
      // A lone quote gives an empty quoted part, `\'`, and another empty quoted part.
      EXPECT_EQ(cli::shell_quote(alone), R"(''\''')");
      EXPECT_EQ(cli::shell_quote(inside), R"('a'\''b')");
    } else {
      EXPECT_EQ(cli::shell_quote(alone), "'" + alone + "'");
      EXPECT_EQ(cli::shell_quote(inside), "'" + inside + "'");
    }
  }
}

TEST(ShellLine, ShSplitsItIntoTheSameWords) {
  // Every hostile text, and bytes that are not UTF-8, in one line.
  Words words{"kiv"};
  for (std::string_view text : test_support::kHostileTexts) words.emplace_back(text);
  // Left unquoted, several of these would be changed by a shell: `$HOME` expands, `?` and `[a]`
  // match file names, and `''` becomes an empty word.
  for (std::string_view text : {"\xff\xfe", "a=b", "!", "{a,b}", "[a]", "?", "$HOME", "\\", "a\\'b", "''"})
    words.emplace_back(text);
  // `sh_words` returns nullopt when the shell fails, which compares unequal to any list, so that
  // fails the test too.
  EXPECT_EQ(sh_words(cli::to_shell_line(words)), words);
}

// Each seed starts a shell of its own. The seeds are the first 200 of RandomRecords, so a seed
// that fails here names the same record there.
TEST(ShellLine, ShGivesBackTheArgumentsOfRandomRecords) {
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const Commands command = test_support::RecordGenerator(seed).command();
    const auto words = cli::to_args(command);
    ASSERT_TRUE(words) << words.error().message();
    const auto line = cli::to_shell_line(command);
    ASSERT_TRUE(line);
    // The line is built from the record and the expected words from `to_args`, so this also holds
    // the two functions to the same words.
    EXPECT_EQ(sh_words(*line), *words) << "seed " << seed << ": " << *line;
  }
}

}  // namespace
