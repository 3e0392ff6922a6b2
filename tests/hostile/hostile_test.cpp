// Argument lists an attacker or a broken caller could send. Each must give
// the right record or a clear error: never a crash, a hang, a record that
// lost or changed bytes, or a message that grows with the input.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "../support/ansi.hpp"
#include "cli/cli.hpp"

namespace {

using namespace std::string_literals;
using cli::ErrorKind;
using Words = std::vector<std::string>;

// Drives cli::parse_args through a table of named cases and a few hand-built argv arrays. Each
// table row pairs a function that builds its word list with an Expect, which holds either a check
// on the parsed record or the error kind to demand. The parameterized Hostile suite hands one row
// at a time to check(), which parses the same words as string views, as a vector of strings and,
// where possible, as argc/argv, then compares the results. The HostileArgv tests cover pointer and
// count combinations that a word list cannot express. Expectations receive the input words too, so
// huge values are compared with their source instead of being spelled out.
constexpr std::size_t kMillion = 1'000'000;
// Default limit on an error message, in bytes and exclusive. It is far below the 1,048,576 bytes
// of a megabyte word, so a message that echoed such a word whole would fail.
constexpr std::size_t kShortMessage = 1024;

// A word of 1 MiB: printable, so that only its length is hostile.
std::string megabyte_word() {
  std::string word(std::size_t{1} << 20, 'x');
  // Breaks up the run of 'x' so that a shifted or reordered copy of the right length still
  // compares unequal. At i = 0 the letter is 'a', at 97 it is 't' (97 % 26 = 19), at 194 it is 'm'
  // (194 % 26 = 12). The marks repeat only every 97 * 26 = 2522 bytes.
  for (std::size_t i = 0; i < word.size(); i += 97) word[i] = static_cast<char>('a' + i % 26);
  return word;
}

// Appends w0, w1 and so on up to count - 1 after the prefix. The words are all different, so a
// dropped, doubled or swapped word shows up when the list is compared.
Words with_many_words(Words prefix, std::size_t count) {
  prefix.reserve(prefix.size() + count);
  for (std::size_t i = 0; i < count; ++i) prefix.push_back("w" + std::to_string(i));
  return prefix;
}

// Returns a reference into `parsed`, which must outlive it. If the parsed command is another
// alternative, std::get throws std::bad_variant_access, which GoogleTest reports as a failure of
// that test.
template <class Record>
const Record& record_of(const cli::Cli& parsed) {
  // Throws instead of using ASSERT_TRUE, because the fatal assertions contain a plain `return;`
  // and so only compile in functions returning void.
  if (!parsed.command) throw std::runtime_error("no command");
  return std::get<Record>(*parsed.command);
}

// Steps through two levels: the outer command must be Live, and its own `command` field holds the
// nested variant on which callers use std::get. The reference points into `parsed`.
const cli::LiveCommands& live_of(const cli::Cli& parsed) { return record_of<cli::Commands::Live>(parsed).command; }


// What one case demands. One of `record` and `error` is set: check() branches on `error` and calls
// `record` without testing it, so leaving both empty would throw std::bad_function_call.
struct Expect {
  // Set for an accepted list: checks the record.
  std::function<void(const cli::Cli&, const Words&)> record;
  // Set for a rejected list.
  std::optional<ErrorKind> error;
  // Exclusive upper bound on the message size in bytes, read only when `error` is set. Cases whose
  // message contains help text raise it to 1 << 16.
  std::size_t max_message = kShortMessage;
};

// The 0 for max_message has no effect, since check() looks at that limit only for rejected lists.
Expect accepted(std::function<void(const cli::Cli&, const Words&)> check) { return {std::move(check), {}, 0}; }
Expect rejected(ErrorKind kind, std::size_t max_message = kShortMessage) { return {{}, kind, max_message}; }

// Accepted with this exact text form: the form escapes every byte that is not
// printable, so it pins the record's bytes down.
Expect shown_as(std::string text) {
  // Captures `text` by copy because the lambda is stored in the static case table and runs long
  // after shown_as has returned.
  return accepted([text](const cli::Cli& parsed, const Words&) {
    ASSERT_TRUE(parsed.command);
    EXPECT_EQ(cli::to_text(*parsed.command), text);
  });
}

// One table row. The name ends up in the GoogleTest test name, so it must be unique and use only
// letters, digits and underscores.
struct Case {
  const char* name;
  std::function<Words()> words;  // built on demand: some lists are large
  Expect expect;
};

// Found by GoogleTest through argument-dependent lookup when it prints a parameter. Without it the
// output would be a dump of the object's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Runs `words` through each overload; they must agree.
void check(const Words& words, const Expect& expect) {
  // The views borrow from `words` and carry their own length, so a NUL inside a word reaches the
  // parser through this overload.
  std::vector<std::string_view> views(words.begin(), words.end());
  const auto from_span = cli::parse_args(std::span<const std::string_view>(views));
  const auto from_vector = cli::parse_args(words);

  if (expect.error) {
    // The streamed text is evaluated only when the assertion fails, which is exactly when
    // from_span holds a value that can be dereferenced.
    ASSERT_FALSE(from_span.has_value()) << cli::to_text(*from_span->command);
    EXPECT_EQ(from_span.error().kind(), *expect.error) << from_span.error().message();
    EXPECT_FALSE(from_span.error().message().empty());
    EXPECT_LT(from_span.error().message().size(), expect.max_message);
    // The plain message must hold no raw ESC byte, even when the command, the option or the
    // program name contained one.
    EXPECT_EQ(from_span.error().message().find('\x1b'), std::string::npos);
    // Rendering after the parse has returned reads the command path the
    // error keeps, so this also catches a path into storage that is gone.
    EXPECT_EQ(test_support::strip_ansi(from_span.error().render(argwright::Style::kAnsi)), from_span.error().message());
    ASSERT_FALSE(from_vector.has_value());
    // Comparing the full text, not just the kind, also shows that the message does not depend on
    // which overload was called.
    EXPECT_EQ(from_vector.error().message(), from_span.error().message());
  } else {
    ASSERT_TRUE(from_span.has_value()) << from_span.error().message();
    ASSERT_TRUE(from_span->command.has_value());
    // A fatal assertion inside the callback leaves only the callback, so the overload comparisons
    // below still run and may add further failures.
    expect.record(*from_span, words);
    ASSERT_TRUE(from_vector.has_value()) << from_vector.error().message();
    // EXPECT_TRUE over == instead of EXPECT_EQ, so that a mismatch in a megabyte-sized record does
    // not print both texts in full.
    EXPECT_TRUE(cli::to_text(*from_vector->command) == cli::to_text(*from_span->command));
  }

  // argv cannot carry a NUL inside a word; every other list must read the same.
  bool has_nul = false;
  for (const std::string& w : words) has_nul = has_nul || w.find('\0') != std::string::npos;
  // c_str() would end such a word at its first NUL: "a\0b" would arrive as "a" and rightly give a
  // different record.
  if (has_nul) return;
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  // Closes the array as main's argv is closed. The count passed below is words.size() and leaves
  // this entry out, so an empty list becomes argc 0 with an array holding just the null pointer.
  argv.push_back(nullptr);
  const auto from_argv = cli::parse_args(static_cast<int>(words.size()), argv.data());
  // Settles that both parses had the same outcome before either the records or the errors are
  // read.
  ASSERT_EQ(from_argv.has_value(), from_span.has_value());
  if (from_argv)
    EXPECT_TRUE(cli::to_text(*from_argv->command) == cli::to_text(*from_span->command));
  else
    EXPECT_EQ(from_argv.error().message(), from_span.error().message());
}

// Names must stay distinct across the whole table. The expectation callbacks index into the words
// built by the same row, with the program name at 0, so changing a row's prefix means changing its
// indexes as well.
const Case kCases[] = {
    // Lengths.
    {"million_word_trailing_list", [] { return with_many_words({"kiv", "new-alarm", "selfid", "120"}, kMillion); },
     accepted([](const cli::Cli& parsed, const Words& words) {
       const auto& alarm = record_of<cli::Commands::NewAlarm>(parsed);
       ASSERT_EQ(alarm.message.size(), kMillion);
       // The three-iterator form of std::equal trusts the second range to be long enough. The size
       // assertion above ensures that: 4 prefix words plus 1,000,000 make up the input, and the
       // message starts at index 4.
       EXPECT_TRUE(std::equal(alarm.message.begin(), alarm.message.end(), words.begin() + 4));
       EXPECT_EQ(alarm.self_id, "selfid");
       EXPECT_EQ(alarm.time_spec, "120");
     })},
    {"million_word_context_save", [] { return with_many_words({"kiv", "live", "context-save", "selfid"}, kMillion); },
     accepted([](const cli::Cli& parsed, const Words& words) {
       const auto& save = std::get<cli::LiveCommands::ContextSave>(live_of(parsed));
       ASSERT_EQ(save.summary.size(), kMillion);
       // Size and last word together show that the tail arrived: the final entry must be
       // "w999999".
       EXPECT_EQ(save.summary.back(), words.back());
     })},
    {"million_surplus_words", [] { return with_many_words({"kiv", "whoami"}, kMillion); },
     rejected(ErrorKind::ArgumentNotRecognized)},
    {"million_help_words",
     [] {
       Words words(kMillion, "help");
       // Puts the program name in front of the million "help" words, giving 1,000,001 in total.
       words.insert(words.begin(), "kiv");
       return words;
     },
     // The help command has no sub-commands: the second `help` names it, the third nothing.
     rejected(ErrorKind::CommandNotRecognized, 1 << 16)},
    {"megabyte_text_value", [] { return Words{"kiv", "setup", megabyte_word()}; },
     accepted([](const cli::Cli& parsed, const Words& words) {
       EXPECT_TRUE(record_of<cli::Commands::Setup>(parsed).id == words[2]);
     })},
    {"megabyte_trailing_word", [] { return Words{"kiv", "live", "amend-signoff", "quill", megabyte_word(), "x"}; },
     accepted([](const cli::Cli& parsed, const Words& words) {
       const auto& amend = std::get<cli::LiveCommands::AmendSignoff>(live_of(parsed));
       // "quill" fills the positional before the list, so only the megabyte word and "x" remain
       // for the message.
       ASSERT_EQ(amend.message.size(), 2u);
       EXPECT_TRUE(amend.message[0] == words[4]);
     })},
    {"megabyte_option_value", [] { return Words{"kiv", "poll", "myid", "--session-id", megabyte_word()}; },
     accepted([](const cli::Cli& parsed, const Words& words) {
       // session_id is an optional, so this comparison is false both when the option was not
       // recorded and when its value differs.
       EXPECT_TRUE(record_of<cli::Commands::Poll>(parsed).session_id == words[4]);
     })},
    {"megabyte_path_value", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file=" + megabyte_word()}; },
     accepted([](const cli::Cli& parsed, const Words& words) {
       const auto& file = record_of<cli::Commands::NewAlarm>(parsed).message_file;
       ASSERT_TRUE(file);
       // Compares the path's stored native form with everything after the equals sign. The prefix
       // is 15 characters long, so the expected value is words[4] from index 15 on.
       EXPECT_TRUE(file->native() == words[4].substr(std::string_view("--message-file=").size()));
     })},
    {"megabyte_unknown_command", [] { return Words{"kiv", megabyte_word()}; },
     rejected(ErrorKind::CommandNotRecognized)},
    {"megabyte_unknown_live_command", [] { return Words{"kiv", "live", megabyte_word()}; },
     rejected(ErrorKind::CommandNotRecognized)},
    {"megabyte_help_topic", [] { return Words{"kiv", "help", megabyte_word()}; },
     rejected(ErrorKind::CommandNotRecognized)},
    {"megabyte_unknown_option", [] { return Words{"kiv", "poll", "myid", "--" + megabyte_word()}; },
     rejected(ErrorKind::ArgumentNotRecognized)},
    {"megabyte_surplus_word", [] { return Words{"kiv", "whoami", megabyte_word()}; },
     rejected(ErrorKind::ArgumentNotRecognized)},
    {"megabyte_number", [] { return Words{"kiv", "poll", "myid", "--timeout", std::string(1 << 20, '9')}; },
     rejected(ErrorKind::ValueInvalid)},
    {"megabyte_word_next_to_error", [] { return Words{"kiv", "poll", megabyte_word(), "--bogus", megabyte_word()}; },
     rejected(ErrorKind::ArgumentNotRecognized)},

    // Bytes: NUL, invalid UTF-8, terminal escapes.
    {"nul_in_text", [] { return Words{"kiv", "setup", "a\0b"s}; },
     shown_as(R"(Setup { id: "a\0b", mode: "listen" })")},
    {"nul_alone_in_list", [] { return Words{"kiv", "new-alarm", "a", "b", "\0"s, "x\0\0"s}; },
     shown_as(R"(NewAlarm { self_id: "a", time_spec: "b", message_file: None, message: ["\0", "x\0\0"] })")},
    {"nul_in_path", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file", "f\0g"s}; },
     shown_as(R"(NewAlarm { self_id: "a", time_spec: "b", message_file: Some("f\0g"), message: [] })")},
    {"nul_in_number", [] { return Words{"kiv", "live", "pulse-wait", "12\0"s}; }, rejected(ErrorKind::ValueInvalid)},
    {"nul_in_command", [] { return Words{"kiv", "list\0"s}; }, rejected(ErrorKind::CommandNotRecognized)},
    {"invalid_utf8_positional", [] { return Words{"kiv", "setup", "\xff"}; }, rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_truncated", [] { return Words{"kiv", "setup", "ok", "\xc3"}; }, rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_overlong", [] { return Words{"kiv", "send", "\xc0\xaf"}; }, rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_surrogate", [] { return Words{"kiv", "poll", "me", "--session-id", "\xed\xa0\x80"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_above_max", [] { return Words{"kiv", "ring", "\xf4\x90\x80\x80"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_late_in_list", [] { return Words{"kiv", "live", "context-save", "s", "ok", "ok", "b\xfe"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_attached_value", [] { return Words{"kiv", "live", "signoff", "me", "-m\x80"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"invalid_utf8_path", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file", "\xff"}; },
     shown_as(R"(NewAlarm { self_id: "a", time_spec: "b", message_file: Some("\u{ff}"), message: [] })")},
    {"invalid_utf8_path_among_valid", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file=d\xc3/\xe2\x82"}; },
     shown_as(R"(NewAlarm { self_id: "a", time_spec: "b", message_file: Some("d\u{c3}/\u{e2}\u{82}"), message: [] })")},
    {"escape_sequence_in_text", [] { return Words{"kiv", "setup", "\x1b[2J\x1b]0;t\x07"}; },
     shown_as(R"(Setup { id: "\u{1b}[2J\u{1b}]0;t\u{7}", mode: "listen" })")},
    {"escape_sequence_as_command", [] { return Words{"kiv", "\x1b[31mred"}; }, rejected(ErrorKind::CommandNotRecognized)},
    {"escape_sequence_as_option", [] { return Words{"kiv", "poll", "me", "--\x1b[0m"}; },
     rejected(ErrorKind::ArgumentNotRecognized)},
    {"escape_sequence_in_program_name", [] { return Words{"/bin/\x1b[31mkiv", "foobar"}; },
     rejected(ErrorKind::CommandNotRecognized)},
    {"megabyte_program_name", [] { return Words{"/usr/bin/" + megabyte_word(), "foobar"}; },
     rejected(ErrorKind::CommandNotRecognized)},
    {"megabyte_program_name_accepted", [] { return Words{megabyte_word(), "gsd-setup"}; }, shown_as("GsdSetup")},
    {"line_breaks_in_text", [] { return Words{"kiv", "setup", "a\nb\r\tc"}; },
     shown_as(R"(Setup { id: "a\nb\r\tc", mode: "listen" })")},

    // Empty words in every position.
    {"empty_command", [] { return Words{"kiv", ""}; }, rejected(ErrorKind::CommandNotRecognized)},
    {"empty_live_command", [] { return Words{"kiv", "live", ""}; }, rejected(ErrorKind::CommandNotRecognized)},
    {"empty_help_topic", [] { return Words{"kiv", "help", ""}; }, rejected(ErrorKind::CommandNotRecognized)},
    {"empty_program_name", [] { return Words{"", "list"}; }, shown_as("List { online: false }")},
    {"empty_positional", [] { return Words{"kiv", "setup", ""}; }, shown_as(R"(Setup { id: "", mode: "listen" })")},
    {"empty_second_positional", [] { return Words{"kiv", "setup", "a", ""}; },
     shown_as(R"(Setup { id: "a", mode: "" })")},
    {"empty_trailing_words", [] { return Words{"kiv", "new-alarm", "", "", "", ""}; },
     shown_as(R"(NewAlarm { self_id: "", time_spec: "", message_file: None, message: ["", ""] })")},
    {"empty_text_option", [] { return Words{"kiv", "poll", "me", "--session-id", ""}; },
     accepted([](const cli::Cli& parsed, const Words&) {
       // An optional holding "" differs from an empty optional: an option given with an empty
       // value must be recorded as present, not treated as absent.
       EXPECT_EQ(record_of<cli::Commands::Poll>(parsed).session_id, std::optional<std::string>(""));
     })},
    {"empty_attached_text_option", [] { return Words{"kiv", "live", "signoff", "me", "--message="}; },
     accepted([](const cli::Cli& parsed, const Words&) {
       // Same distinction for the attached form, where nothing follows the equals sign.
       EXPECT_EQ(std::get<cli::LiveCommands::Signoff>(live_of(parsed)).message, std::optional<std::string>(""));
     })},
    {"empty_number_option", [] { return Words{"kiv", "poll", "me", "--timeout", ""}; },
     rejected(ErrorKind::ValueInvalid)},
    {"empty_attached_number_option", [] { return Words{"kiv", "live", "start", "w", "--period="}; },
     rejected(ErrorKind::ValueInvalid)},
    {"empty_number_positional", [] { return Words{"kiv", "live", "pulse-wait", ""}; },
     rejected(ErrorKind::ValueInvalid)},
    {"empty_u32_positional", [] { return Words{"kiv", "_psyche-wrapper", "s", "1", "", "n"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"empty_path_option", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file", ""}; },
     rejected(ErrorKind::ValueInvalid)},
    {"empty_attached_path_option", [] { return Words{"kiv", "new-alarm", "a", "b", "--message-file="}; },
     rejected(ErrorKind::ValueInvalid)},

    // Numbers at and past their limits.
    {"u64_max", [] { return Words{"kiv", "live", "pulse-wait", "18446744073709551615"}; },
     shown_as("Live { command: PulseWait { seconds: 18446744073709551615 } }")},
    {"u64_overflow", [] { return Words{"kiv", "live", "pulse-wait", "18446744073709551616"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"u32_overflow", [] { return Words{"kiv", "_psyche-wrapper", "s", "1", "4294967296", "n"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"negative_number", [] { return Words{"kiv", "poll", "me", "--timeout", "-1"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"number_with_sign_or_space", [] { return Words{"kiv", "live", "pulse-wait", "+5"}; },
     rejected(ErrorKind::ValueInvalid)},
    {"non_ascii_digits", [] { return Words{"kiv", "live", "pulse-wait", "\xd9\xa3"}; },  // ARABIC-INDIC DIGIT THREE
     rejected(ErrorKind::ValueInvalid)},

    // Degenerate lists.
    {"program_name_only", [] { return Words{"kiv"}; }, rejected(ErrorKind::HelpOnEmptyInput, 1 << 16)},
    {"empty_list", [] { return Words{}; }, rejected(ErrorKind::HelpOnEmptyInput, 1 << 16)},
    {"repeated_option", [] { return Words{"kiv", "poll", "me", "--live", "--live"}; },
     rejected(ErrorKind::ArgumentNotRecognized)},
    {"options_end_then_dashes", [] { return Words{"kiv", "setup", "--", "--help"}; },
     shown_as(R"(Setup { id: "--help", mode: "listen" })")},
};

class Hostile : public testing::TestWithParam<Case> {};

TEST_P(Hostile, GivesTheRightRecordOrAClearError) {
  const Case& c = GetParam();
  // The temporary list lives until this full expression ends, so the views and argv pointers that
  // check() takes from it stay valid throughout.
  check(c.words(), c.expect);
}

// The generator returns the case name, so a single row can be picked with a test filter instead of
// by its index.
INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// argc/argv as a broken caller may pass them.
TEST(HostileArgv, NothingToReadShowsTheRootHelp) {
  const char* const argv[] = {"kiv", "list", nullptr};
  // Four ways to have nothing to read: a zero count, a negative count, and a null array with count
  // 0 or 2. The casts give all the pairs one type, which the braced list needs; a bare nullptr
  // would deduce std::nullptr_t.
  for (const auto& [argc, pointer] : {std::pair{0, argv}, std::pair{-1, argv}, std::pair{0, static_cast<const char* const*>(nullptr)},
                                      std::pair{2, static_cast<const char* const*>(nullptr)}}) {
    const auto parsed = cli::parse_args(argc, pointer);
    ASSERT_FALSE(parsed.has_value()) << argc;
    EXPECT_EQ(parsed.error().kind(), ErrorKind::HelpOnEmptyInput) << argc;
    // Two of the rows pass no array at all, so the name in the help cannot depend on argv[0].
    EXPECT_NE(parsed.error().message().find("kiv"), std::string::npos);
  }
}

TEST(HostileArgv, NullWordReadsAsEmpty) {
  // The null lies within the count of 2, so it is a word to be read and not the terminator. It
  // must give the same error kind as the empty_command case.
  const char* const command[] = {"kiv", nullptr};
  const auto unknown = cli::parse_args(2, command);
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error().kind(), ErrorKind::CommandNotRecognized);

  // Both nulls are counted by argc 4. The second fills `mode` with an empty text, so the "listen"
  // seen when the word is left out does not appear.
  const char* const value[] = {"kiv", "setup", nullptr, nullptr};
  const auto setup = cli::parse_args(4, value);
  ASSERT_TRUE(setup.has_value()) << setup.error().message();
  EXPECT_EQ(cli::to_text(*setup->command), R"(Setup { id: "", mode: "" })");

  // A null program name must not stop the words after it from being parsed.
  const char* const null_program[] = {nullptr, "list"};
  const auto list = cli::parse_args(2, null_program);
  ASSERT_TRUE(list.has_value()) << list.error().message();
}

}  // namespace
