// The one-line text form of kiv's records and field values.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli.hpp"
#include "cli/records.hpp"
#include "cli/text_form.hpp"

namespace {

using cli::Commands;
using cli::LiveCommands;

// The text form of the command parsed from `words`, or the error's debug form.
std::string parsed_text(std::initializer_list<std::string_view> words) {
  // The list is the whole command line, with the program name as its first word.
  const auto parsed = cli::parse_args(words);
  // A refused parse comes back as text instead of stopping the test, so the caller's comparison
  // prints the error and the remaining cases still run.
  if (!parsed) return "error: " + parsed.error().debug_string();
  // A parse can succeed without selecting a command, and dereferencing the empty optional below
  // would be undefined.
  if (!parsed->command) return "no command";
  return cli::to_text(*parsed->command);
}

// `words` does not own its elements: the array behind it lives as long as the table the case is
// written in, so a case copied out of that table would dangle.
struct ParsedCase {
  std::initializer_list<std::string_view> words;
  const char* text;
};

TEST(TextForm, ParsedRecords) {
  // Options left out show their resting values: `poll` without a timeout gives 500, and an absent
  // optional gives None. A command without fields prints as its bare name, and the words left
  // after `selfid` are gathered into one list.
  const ParsedCase cases[] = {
      {{"kiv", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
       R"(Poll { id: "myid", mode: "listen", setup: true, live: true, psyche: true, timeout: 500, )"
       R"(session_id: None, pulse_interval: None, once: false })"},
      {{"kiv", "send", "target", "--reply-to", "myid"},
       R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
      {{"kiv", "gsd-setup"}, "GsdSetup"},
      {{"kiv", "live", "start", "waffle", "--period", "600"},
       R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
      {{"kiv", "live", "context-save", "selfid", "summary", "text"},
       R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "text"] } })"},
      {{"kiv", "live", "list"}, "Live { command: List }"},
  };
  for (const ParsedCase& c : cases) {
    // All cases share the one expectation below, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parsed_text(c.words), c.text);
  }
}

TEST(TextForm, BuiltRecords) {
  EXPECT_EQ(cli::to_text(Commands(Commands::Live{LiveCommands::ListPsyches{}})), "Live { command: ListPsyches }");
  // The two signoffs differ by the message field only `live signoff` has.
  EXPECT_EQ(cli::to_text(LiveCommands(LiveCommands::Signoff{"myid", {}, {}})),
            R"(Signoff { id: "myid", has_psyche: None, message: None })");
  EXPECT_EQ(cli::to_text(Commands(Commands::Signoff{"myid", {}})), R"(Signoff { id: "myid", has_psyche: None })");

  // Both numbers are the largest of their types, so a conversion to a signed or narrower type on
  // the way to text would change the digits. The empty session name is a plain string and prints
  // as "", not None.
  Commands::PsycheWrapper wrapper{"s", std::numeric_limits<std::uint64_t>::max(),
                                  std::numeric_limits<std::uint32_t>::max(), ""};
  EXPECT_EQ(cli::to_text(wrapper),
            R"(PsycheWrapper { self_id: "s", period: 18446744073709551615, gen: 4294967295, session_name: "" })");

  // Absent and empty differ: the missing path prints None, the empty list [].
  EXPECT_EQ(cli::to_text(Commands::NewAlarm{"me", "5m", std::nullopt, {}}),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })");
  EXPECT_EQ(cli::to_text(Commands::NewAlarm{"me", "5m", std::filesystem::path("/tmp/a b"), {"x", ""}}),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("/tmp/a b"), message: ["x", ""] })");
}

// Each row calls `to_text` while the table is built, so the overload follows the static type of
// its argument and one case type serves them all.
struct FieldCase {
  std::string text;
  const char* expected;
};

TEST(TextForm, FieldValues) {
  // The length 18 is needed because construction from a bare pointer would stop at the NUL, after
  // 14 characters. The literal "a\xff" "b" is split because a hex escape takes every hex digit
  // that follows, and b is one. In "\xc3(" the lead byte has no continuation byte, so it is
  // escaped alone, while the complete sequences in the last row pass unchanged.
  const FieldCase cases[] = {
      {cli::to_text(std::string("myid")), R"("myid")"},
      {cli::to_text(std::string()), R"("")"},
      {cli::to_text(std::string(R"(say "hi" \o/)")), R"("say \"hi\" \\o/")"},
      {cli::to_text(std::string("two\nlines\r\tand\0nul", 18)), R"("two\nlines\r\tand\0nul")"},
      {cli::to_text(std::string("\x1b[31m")), R"("\u{1b}[31m")"},
      {cli::to_text(std::optional<std::string>{}), "None"},
      {cli::to_text(std::optional<std::string>{"x"}), R"(Some("x"))"},
      {cli::to_text(std::optional<std::uint64_t>{0}), "Some(0)"},
      {cli::to_text(std::uint64_t{500}), "500"},
      {cli::to_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {cli::to_text(std::uint32_t{0}), "0"},
      {cli::to_text(std::numeric_limits<std::uint32_t>::max()), "4294967295"},
      {cli::to_text(true), "true"},
      {cli::to_text(false), "false"},
      {cli::to_text(std::vector<std::string>{}), "[]"},
      {cli::to_text(std::vector<std::string>{"a", "b \"c\""}), R"(["a", "b \"c\""])"},
      // Paths keep bytes that are not UTF-8; the text form shows each by value.
      {cli::to_text(std::filesystem::path(std::string("a\xff" "b"))), R"("a\u{ff}b")"},
      {cli::to_text(std::optional<std::filesystem::path>(std::string("\xc3("))), R"(Some("\u{c3}("))"},
      {cli::to_text(std::filesystem::path("d\xc3\xa9j\xc3\xa0")), "\"d\xc3\xa9j\xc3\xa0\""},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Whether `os << value` compiles where a caller outside namespace cli writes it.
template <class T>
concept Streamable = requires(std::ostream& os, const T& value) { os << value; };

TEST(TextForm, StreamingGivesTheTextForm) {
  const Commands poll = Commands::Poll{"id", "listen", false, true, false, 7, "s", 3, true};
  const LiveCommands start = LiveCommands::Start{"w", 600};
  std::ostringstream a, b;
  a << poll;
  b << start;
  // This shows only that both routes agree; the wording itself is pinned by the tests above.
  EXPECT_EQ(a.str(), cli::to_text(poll));
  EXPECT_EQ(b.str(), cli::to_text(start));

  const Commands::Doctor doctor{true};
  std::ostringstream c;
  {
    using cli::operator<<;
    // The using-declaration makes the operator visible by name, so this line does not depend on
    // argument-dependent lookup.
    c << doctor;
  }
  EXPECT_EQ(c.str(), "Doctor { fix: true }");
}

// A single alternative streams like the variants do, found by argument-
// dependent lookup (as test frameworks and callers' code rely on).
TEST(TextForm, AlternativesAreStreamableFromOutside) {
  // The concept yields a plain bool, so a lost operator fails this test instead of breaking the
  // build.
  EXPECT_TRUE(Streamable<Commands>);
  EXPECT_TRUE(Streamable<LiveCommands>);
  EXPECT_TRUE(Streamable<Commands::Doctor>);
  EXPECT_TRUE(Streamable<LiveCommands::Start>);
}

// Records own what they hold: nothing refers back to the argument list or to
// the record they were copied from.
TEST(RecordOwnership, RecordOutlivesTheArgumentList) {
  // Declared outside the block so that it outlives both the words and the parse result.
  std::optional<cli::Cli> record;
  {
    // Long words, so that the strings live on the heap rather than inline.
    auto words = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
        "kiv", "live", "context-save", std::string(40, 'i'), std::string(40, 's'), std::string(40, 't')});
    auto parsed = cli::parse_args(*words);
    ASSERT_TRUE(parsed) << parsed.error();
    record = std::move(*parsed);
    // Assigning the same length reuses each string's buffer, so a view kept by the record would
    // show '#' even before the words are freed.
    for (std::string& w : *words) w.assign(w.size(), '#');
  }
  ASSERT_TRUE(record->command);
  EXPECT_EQ(cli::to_text(*record->command), "Live { command: ContextSave { self_id: \"" + std::string(40, 'i') +
                                                "\", summary: [\"" + std::string(40, 's') + "\", \"" +
                                                std::string(40, 't') + "\"] } }");
}

TEST(RecordOwnership, CopiesAreDeep) {
  Commands original = Commands::Live{LiveCommands::ContextSave{std::string(40, 'a'), {std::string(40, 'b')}}};
  const Commands copy = original;
  const std::string before = cli::to_text(copy);
  // This must be a reference: with a plain `auto` the edits below would change a temporary copy
  // and leave `original` as it was.
  auto& save = std::get<LiveCommands::ContextSave>(std::get<Commands::Live>(original).command);
  // The first two edits overwrite characters in place, which would show through a shared buffer;
  // the third changes the list's length.
  save.self_id.assign(40, 'x');
  save.summary[0].assign(40, 'y');
  save.summary.push_back("z");
  EXPECT_EQ(cli::to_text(copy), before);
  // Without this check the test would also pass if the edits had not reached `original`.
  EXPECT_NE(cli::to_text(original), before);
}

}  // namespace
