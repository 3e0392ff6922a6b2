// The kiv grammar, one row per behaviour: an argument list and what parsing
// it must give, either the text form of the record or the kind of error.
// Rows are grouped by behaviour; each group is one instantiation below.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli.hpp"

namespace {

using cli::ErrorKind;

using Words = std::vector<std::string>;

// The same record as the one parsed from other words.
struct SameAs {
  // A whole argument list, program name included, as cli::parse_args takes it. The struct gives
  // this case a type of its own inside Row::expected, apart from the literal text of a record.
  Words words;
};

// The alternative held by `expected` picks the check that Grammar.Parses makes: a string is
// compared with the record's text, an ErrorKind with the error's kind, and a SameAs with the text
// of a second parse.
struct Row {
  Words words;
  std::variant<std::string, ErrorKind, SameAs> expected;
};

// `text` has to match cli::to_text of the command character for character, with unset fields
// written out as None or false.
Row ok(Words words, std::string text) { return {std::move(words), std::move(text)}; }
Row fails(Words words, ErrorKind kind) { return {std::move(words), kind}; }
Row same_as(Words words, Words other) { return {std::move(words), SameAs{std::move(other)}}; }

// Writes the words as one bracketed list for failure messages. The size is 1 only while nothing
// follows the opening bracket, so the first word gets no comma before it; an empty list gives
// "[]".
std::string joined(const Words& words) {
  std::string out = "[";
  for (const std::string& word : words) out += (out.size() > 1 ? ", " : "") + cli::to_text(word);
  return out + "]";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row. It
// prints the words alone; the expected result shows up in the assertion messages instead.
void PrintTo(const Row& row, std::ostream* os) { *os << joined(row.words); }

// The text form of a successful parse's command, or a test failure.
testing::AssertionResult parses_to_command(const Words& words, std::string& text) {
  // `text` is written only on the success path. Callers therefore assert on the result before they
  // read it.
  const auto parsed = cli::parse_args(words);
  if (!parsed) return testing::AssertionFailure() << joined(words) << " failed: " << parsed.error().debug_string();
  // A parse can succeed and still hold no command, so this check has to come before the
  // dereference below.
  if (!parsed->command) return testing::AssertionFailure() << joined(words) << " parsed without a command";
  text = cli::to_text(*parsed->command);
  return testing::AssertionSuccess();
}

// Both TEST_P bodies run for every row of every instantiation, so a row added to one of the arrays
// below yields a Parses test and a RoundTrips test.
class Grammar : public testing::TestWithParam<Row> {};

TEST_P(Grammar, Parses) {
  const Row& row = GetParam();
  // Error rows are settled first and return, because the code after this block needs a parse that
  // gave a command.
  if (const auto* kind = std::get_if<ErrorKind>(&row.expected)) {
    const auto parsed = cli::parse_args(row.words);
    // This must be an ASSERT, since error() may be read only when there is no value. The streamed
    // operands are evaluated only on failure, when `parsed` does hold a value, so reading
    // parsed->command there is valid.
    ASSERT_FALSE(parsed.has_value()) << "expected " << argwright::to_string(*kind) << ", got "
                                     << (parsed->command ? cli::to_text(*parsed->command) : "a Cli without command");
    // Only the kind is pinned. The wording of the error can change without touching these rows,
    // and debug_string() is there to explain a mismatch.
    EXPECT_EQ(parsed.error().kind(), *kind) << parsed.error().debug_string();
    return;
  }
  std::string text;
  ASSERT_TRUE(parses_to_command(row.words, text));
  if (const auto* expected = std::get_if<std::string>(&row.expected)) {
    // The whole text is compared, so a field added to a record's text form changes every row that
    // spells out that record.
    EXPECT_EQ(text, *expected);
  } else {
    std::string other;
    // With ErrorKind and std::string ruled out above, SameAs is the one alternative left and
    // std::get cannot throw. The other words must parse too: two lists that fail alike do not
    // count as the same.
    ASSERT_TRUE(parses_to_command(std::get<SameAs>(row.expected).words, other));
    EXPECT_EQ(text, other);
  }
}

// A row that parses gives words back (cli::to_args) that parse to the same
// record: the oracle that an argument list written from a record is right.
TEST_P(Grammar, RoundTrips) {
  // Rows that end in an error or without a command have nothing to write back. They pass here
  // without a check, and their outcome is left to Parses.
  const auto parsed = cli::parse_args(GetParam().words);
  if (!parsed || !parsed->command) return;
  // The result goes straight back into parse_args, which takes the first word as the program's
  // path, so the list must begin with a program name.
  const auto words = cli::to_args(*parsed->command);
  ASSERT_TRUE(words) << words.error().message();
  const auto again = cli::parse_args(*words);
  ASSERT_TRUE(again) << joined(*words) << ": " << again.error().debug_string();
  // The records are compared, not the words, because the words may rightly differ: a timeout given
  // as "010" is held as 10, and the leading zero is gone by the time the record is written back.
  EXPECT_EQ(again->command, parsed->command) << joined(*words) << " parses to "
                                             << (again->command ? cli::to_text(*again->command) : "no command");
}

// The words given are valid as far as they go, so the gap is what fails. In the last row "selfid",
// 600 and 3 fill self_id, period and gen, which leaves session_name without a value; in the
// new-alarm row time_spec is the first one missing.
const Row kRequiredPositionalMissing[] = {
    fails({"kiv", "setup"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "send"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "reply"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "new-alarm", "selfid"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "live", "pulse-wait"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "live", "fork", "waffle"}, ErrorKind::RequiredValueMissing),
    fails({"kiv", "_psyche-wrapper", "selfid", "600", "3"}, ErrorKind::RequiredValueMissing),
};
// The first argument prefixes the test names and rows are numbered from 0, so the third row runs
// as RequiredPositionalMissing/Grammar.Parses/2. A row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(RequiredPositionalMissing, Grammar, testing::ValuesIn(kRequiredPositionalMissing));

// A surplus word gets the same kind of error as an unknown option. "hook-check" and "live list"
// both parse alone in groups below, so the single extra word is what fails here.
const Row kPositionalTooMany[] = {
    fails({"kiv", "setup", "a", "b", "c"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "whoami", "me"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "hook-check", "myid"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "live", "list", "myid"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "gsd-setup", "x"}, ErrorKind::ArgumentNotRecognized),
};
INSTANTIATE_TEST_SUITE_P(PositionalTooMany, Grammar, testing::ValuesIn(kPositionalTooMany));

// Options of other commands, and a spelling with underscores, are not options
// of the command at hand.
const Row kUndeclaredOption[] = {
    fails({"kiv", "setup", "--session-id", "x"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "list-working", "--online"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "ring", "target", "--deferred"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "cleanup-session", "--session-id", "x"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "reboot", "--all"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "stop", "--fix"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "_echo-commune", "--forward_to_self", "a", "b", "c"}, ErrorKind::ArgumentNotRecognized),
};
// Some of these have an accepted counterpart in this document: `--deferred` shows as a field of
// Send, `--online` as one of List, and `--forward-to-self` with hyphens is taken by _echo-commune
// among the hidden commands.
INSTANTIATE_TEST_SUITE_P(UndeclaredOption, Grammar, testing::ValuesIn(kUndeclaredOption));

// A value that is missing and a value that is not wanted give the same kind. The first three rows
// end where the option's value should stand; the last two attach one with `=` to a flag, and even
// "true" is refused.
const Row kOptionValues[] = {
    fails({"kiv", "poll", "myid", "--timeout"}, ErrorKind::ValueInvalid),
    fails({"kiv", "live", "pick-spec", "--resolve"}, ErrorKind::ValueInvalid),
    fails({"kiv", "live", "signoff", "myid", "--message"}, ErrorKind::ValueInvalid),
    fails({"kiv", "live", "stop", "--all=yes"}, ErrorKind::ValueInvalid),
    fails({"kiv", "_echo-commune", "--force=true", "a", "b", "c"}, ErrorKind::ValueInvalid),
};
INSTANTIATE_TEST_SUITE_P(OptionValues, Grammar, testing::ValuesIn(kOptionValues));

// Integers are plain ASCII decimal within their field's type.
const Row kIntegers[] = {
    ok({"kiv", "poll", "myid", "--timeout", "18446744073709551615"},
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 18446744073709551615, session_id: None, pulse_interval: None, once: false })"),
    fails({"kiv", "poll", "myid", "--timeout", "18446744073709551616"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "myid", "--timeout", "waffle"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "myid", "--timeout=-1"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "myid", "--timeout", ""}, ErrorKind::ValueInvalid),
    ok({"kiv", "poll", "myid", "--timeout", "010"},
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 10, session_id: None, pulse_interval: None, once: false })"),
    fails({"kiv", "poll", "myid", "--timeout", " 5"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "myid", "--timeout", "0x10"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "myid", "--timeout", "1.5"}, ErrorKind::ValueInvalid),
    ok({"kiv", "_psyche-wrapper", "selfid", "600", "4294967295", "waffle"},
       R"(PsycheWrapper { self_id: "selfid", period: 600, gen: 4294967295, session_name: "waffle" })"),
    fails({"kiv", "_psyche-wrapper", "selfid", "600", "4294967296", "waffle"}, ErrorKind::ValueInvalid),
};
// The limits are tested on both sides: 18446744073709551615 is the largest 64-bit unsigned value
// and 4294967295 the largest 32-bit one, and one more fails in each case. "010" gives 10, so a
// leading zero does not mean octal. An overflowing value is an error and is never clamped or
// wrapped.
INSTANTIATE_TEST_SUITE_P(Integers, Grammar, testing::ValuesIn(kIntegers));

// Hidden commands are left out of help only.
const Row kHiddenCommands[] = {
    ok({"kiv", "reply", "sender", "myid"}, R"(Reply { sender: "sender", my_id: Some("myid") })"),
    ok({"kiv", "signoff", "myid"}, R"(Signoff { id: "myid", has_psyche: None })"),
    ok({"kiv", "stash", "myid", "has_psyche"}, R"(Stash { id: "myid", has_psyche: Some("has_psyche") })"),
    ok({"kiv", "hook-subagent-start"}, "HookSubagentStart"),
    ok({"kiv", "hook-subagent-stop"}, "HookSubagentStop"),
    ok({"kiv", "hook-check"}, "HookCheck"),
    ok({"kiv", "hook-idle"}, "HookIdle"),
    ok({"kiv", "hook-prompt"}, "HookPrompt"),
    ok({"kiv", "_spine-wrapper", "myid", "selfid"}, R"(SpineWrapper { spine_id: "myid", touch_id: "selfid" })"),
    ok({"kiv", "_touch-wrapper", "myid", "selfid"}, R"(TouchWrapper { spine_id: "myid", touch_id: "selfid" })"),
    ok({"kiv", "_echo-commune", "myid", "selfid", "waffle"},
       R"(EchoCommune { force: false, forward_to_self: false, session_uuid: "myid", self_id: "selfid", psyche_id: "waffle" })"),
    ok({"kiv", "_echo-commune", "--force", "myid", "selfid", "--forward-to-self", "waffle"},
       R"(EchoCommune { force: true, forward_to_self: true, session_uuid: "myid", self_id: "selfid", psyche_id: "waffle" })"),
};
// The two _echo-commune rows give the same positionals. In the second, flags stand before and
// between them, yet the three values still fill session_uuid, self_id and psyche_id in order.
INSTANTIATE_TEST_SUITE_P(HiddenCommands, Grammar, testing::ValuesIn(kHiddenCommands));

// The record carries the name of the main command, not the word typed: `deliver` gives a Send and
// `ask` gives a Ring. Code that handles records therefore needs no case for an alias.
const Row kAliases[] = {
    ok({"kiv", "send", "target", "from"}, R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"),
    same_as({"kiv", "deliver", "target", "from"}, {"kiv", "send", "target", "from"}),
    ok({"kiv", "ask", "target"}, R"(Ring { target: "target", from: None })"),
};
INSTANTIATE_TEST_SUITE_P(Aliases, Grammar, testing::ValuesIn(kAliases));

// One word, two commands: which one depends on where the word stands.
const Row kSameWordTwoPlaces[] = {
    ok({"kiv", "stop"}, "Stop { id: None, all: false }"),
    ok({"kiv", "live", "stop"}, "Live { command: Stop { id: None, all: false } }"),
    ok({"kiv", "list"}, "List { online: false }"),
    ok({"kiv", "live", "list"}, "Live { command: List }"),
    ok({"kiv", "signoff", "myid"}, R"(Signoff { id: "myid", has_psyche: None })"),
    ok({"kiv", "live", "signoff", "myid"}, R"(Live { command: Signoff { id: "myid", has_psyche: None, message: None } })"),
};
// The paired records are different types, not one type wrapped in Live: the top-level List has an
// `online` field that the live one lacks, and the live Signoff has a `message` that the top-level
// one lacks.
INSTANTIATE_TEST_SUITE_P(SameWordTwoPlaces, Grammar, testing::ValuesIn(kSameWordTwoPlaces));

// Once a trailing list has its first word, every later word is one of its
// values, option-like or not; before that, options are still options.
const Row kTrailingLists[] = {
    ok({"kiv", "new-alarm", "selfid", "120", "text", "--message-file", "summary"},
       R"(NewAlarm { self_id: "selfid", time_spec: "120", message_file: None, message: ["text", "--message-file", "summary"] })"),
    ok({"kiv", "new-alarm", "selfid", "120", "--message-file", "summary", "text"},
       R"(NewAlarm { self_id: "selfid", time_spec: "120", message_file: Some("summary"), message: ["text"] })"),
    ok({"kiv", "live", "context-save", "selfid", "summary", "--all", "text"},
       R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "--all", "text"] } })"),
    fails({"kiv", "live", "context-save", "selfid", "--all"}, ErrorKind::ArgumentNotRecognized),
    ok({"kiv", "live", "amend-signoff", "quill", "extra", "-m", "--help", "x"},
       R"(Live { command: AmendSignoff { self_id: "quill", message: ["extra", "-m", "--help", "x"] } })"),
    fails({"kiv", "live", "amend-signoff", "quill", "-m", "x"}, ErrorKind::ArgumentNotRecognized),
    fails({"kiv", "new-alarm", "selfid", "120", "--message-file", ""}, ErrorKind::ValueInvalid),
    fails({"kiv", "new-alarm", "selfid", "120", "--message-file="}, ErrorKind::ValueInvalid),
};
// The two accepted new-alarm rows hold the same words in another order. With "text" first,
// `--message-file` falls into the message and message_file stays None; with the option first, it
// takes "summary" and only "text" is left for the list. An empty file name is refused in both
// spellings.
INSTANTIATE_TEST_SUITE_P(TrailingLists, Grammar, testing::ValuesIn(kTrailingLists));

// Options and positionals mix in any order.
const Row kOptionPlacement[] = {
    ok({"kiv", "live", "signoff", "myid", "selfid", "--message", "done"},
       R"(Live { command: Signoff { id: "myid", has_psyche: Some("selfid"), message: Some("done") } })"),
    ok({"kiv", "live", "signoff", "myid", "-m", "done"},
       R"(Live { command: Signoff { id: "myid", has_psyche: None, message: Some("done") } })"),
    ok({"kiv", "live", "start", "--period", "600", "waffle"},
       R"(Live { command: Start { id: "waffle", period: Some(600) } })"),
    ok({"kiv", "live", "stop", "myid", "--all"}, R"(Live { command: Stop { id: Some("myid"), all: true } })"),
};
// An option's value is taken out before positionals are counted: in the `live start` row 600 goes
// to period, so "waffle" is the first positional and becomes the id.
INSTANTIATE_TEST_SUITE_P(OptionPlacement, Grammar, testing::ValuesIn(kOptionPlacement));

// An option counts once; after `--` every word is a positional value.
const Row kRepeatsAndSeparator[] = {
    fails({"kiv", "poll", "myid", "--timeout", "5", "--timeout", "6"}, ErrorKind::ArgumentNotRecognized),
    ok({"kiv", "live", "stop", "--", "--all"}, R"(Live { command: Stop { id: Some("--all"), all: false } })"),
    ok({"kiv", "new-alarm", "selfid", "120", "--", "--message-file"},
       R"(NewAlarm { self_id: "selfid", time_spec: "120", message_file: None, message: ["--message-file"] })"),
};
// A repeated option is an error, so neither 5 nor 6 wins. The separator itself is not kept as a
// value. RoundTrips runs on these rows as well, so cli::to_args has to write an id of "--all" in a
// form that does not come back as the flag.
INSTANTIATE_TEST_SUITE_P(RepeatsAndSeparator, Grammar, testing::ValuesIn(kRepeatsAndSeparator));

// No other letter case, no abbreviation, no `live` sub-command at top level.
const Row kCommandWords[] = {
    fails({"kiv", "Setup", "testid"}, ErrorKind::CommandNotRecognized),
    fails({"kiv", "set", "testid"}, ErrorKind::CommandNotRecognized),
    fails({"kiv", "start", "waffle"}, ErrorKind::CommandNotRecognized),
    fails({"kiv", "live", "foobar"}, ErrorKind::CommandNotRecognized),
};
// "set" is the beginning of `setup`, and "start" is accepted after `live`, so these rows would
// parse if the match were looser.
INSTANTIATE_TEST_SUITE_P(CommandWords, Grammar, testing::ValuesIn(kCommandWords));

// Help and version requests arrive as errors, since they give no record to run. A bare `live`
// counts as empty input just as a bare program name does, and so does a list without even that
// name.
const Row kHelpAndVersion[] = {
    fails({"kiv", "live"}, ErrorKind::HelpOnEmptyInput),
    fails({"kiv"}, ErrorKind::HelpOnEmptyInput),
    fails({}, ErrorKind::HelpOnEmptyInput),
    fails({"kiv", "--help"}, ErrorKind::HelpShown),
    fails({"kiv", "help"}, ErrorKind::HelpShown),
    fails({"kiv", "hook-check", "--help"}, ErrorKind::HelpShown),
    fails({"kiv", "help", "live", "start"}, ErrorKind::HelpShown),
    fails({"kiv", "--version"}, ErrorKind::VersionShown),
    // Short options run together: the first of -h and -V answers.
    fails({"kiv", "-hV"}, ErrorKind::HelpShown),
    fails({"kiv", "-Vh"}, ErrorKind::VersionShown),
    fails({"kiv", "live", "signoff", "me", "-hm", "x"}, ErrorKind::HelpShown),
    fails({"kiv", "-h=V"}, ErrorKind::ValueInvalid),
    fails({"kiv", "poll", "-Vh"}, ErrorKind::ArgumentNotRecognized),
};
// In a run of short options the letters are read from the left. In `-hm` help answers before `m`
// asks for a value, while `poll -Vh` fails at `V`, which poll does not accept, before `h` is
// reached.
INSTANTIATE_TEST_SUITE_P(HelpAndVersion, Grammar, testing::ValuesIn(kHelpAndVersion));

// The first word is the program's path, whatever it is; it selects nothing.
const Row kProgramName[] = {
    same_as({"/usr/local/bin/other", "list"}, {"kiv", "list"}),
};
// SameAs fits here because the point is that the path leaves no trace in the record, whatever the
// fields of List are.
INSTANTIATE_TEST_SUITE_P(ProgramName, Grammar, testing::ValuesIn(kProgramName));

}  // namespace
