// From matches to kiv's records, on matches built by hand.
//
// The parser never produces matches that fail to convert, so the
// conversion's errors, and its reading of each field type, are reached here
// by building the matches directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/convert.hpp"
#include "cli/text_form.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/format_error.hpp"
#include "argwright/walk/parser.hpp"

namespace {

using argwright::ErrorKind;
using argwright::Matches;
using argwright::ValueType;

// Words that list ranges point into.
const std::vector<std::string> kWords = {"kiv", "live", "summary", "text"};

// Picks the conversion a row goes through. With no name or an unknown name, kCli goes through
// cli_from_matches and yields no command, while kCommands goes through commands_from_matches and
// yields an error; several rows below pair the two on the same matches.
enum class Entry { kCli, kCommands };

struct ConvertCase {
  // Becomes the last part of the GoogleTest test name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  Entry entry;
  // A plain function pointer, so a row's lambda cannot capture anything; all it does must go into
  // the Matches it is handed.
  void (*build)(Matches&);
  // kCli: "None" or "Some(<text form>)"; kCommands: the text form; errors:
  // "!Kind: message".
  const char* expected;
};

// Fills only the two text fields of `poll`, and must come after `select("poll")`. Flags and
// numbers are left to the caller, so that a row can omit one on purpose, as FlagNotRecorded does.
void poll_values(Matches& m) {
  m.add_text("id", "myid");
  m.add_text("mode", "stream");
}

// Rows are independent: `outcome` builds a new Matches for each, so their order carries no
// meaning.
const ConvertCase kCases[] = {
    // The selected sub-command.
    {"NoSubcommandIsNoCommand", Entry::kCli, [](Matches&) {}, "None"},
    {"NoSubcommandIsRequired", Entry::kCommands, [](Matches&) {},
     "!CommandRequired: a subcommand is required but one was not provided"},
    {"HelpIsNoCommand", Entry::kCli, [](Matches& m) { m.select("help"); }, "None"},
    {"UnknownNameIsNoCommand", Entry::kCli, [](Matches& m) { m.select("foobar"); }, "None"},
    {"UnknownName", Entry::kCommands, [](Matches& m) { m.select("foobar"); },
     "!CommandNotRecognized: the subcommand 'foobar' wasn't recognized"},
    {"HelpIsNotACommandName", Entry::kCommands, [](Matches& m) { m.select("help"); },
     "!CommandNotRecognized: the subcommand 'help' wasn't recognized"},
    // Matches hold names; an alias is not one.
    {"AliasIsNotACommandName", Entry::kCommands, [](Matches& m) { m.select("deliver"); },
     "!CommandNotRecognized: the subcommand 'deliver' wasn't recognized"},
    {"NameIsCaseSensitive", Entry::kCommands, [](Matches& m) { m.select("Setup"); },
     "!CommandNotRecognized: the subcommand 'Setup' wasn't recognized"},

    // Required fields: read in declaration order, the first missing one stops.
    {"SetupWithoutValues", Entry::kCommands, [](Matches& m) { m.select("setup"); },
     "!RequiredValueMissing: the following required argument was not provided: id"},
    {"SetupWithoutValuesThroughCli", Entry::kCli, [](Matches& m) { m.select("setup"); },
     "!RequiredValueMissing: the following required argument was not provided: id"},
    {"SetupWithoutMode", Entry::kCommands,
     [](Matches& m) {
       m.select("setup");
       m.add_text("id", "x");
     },
     "!RequiredValueMissing: the following required argument was not provided: mode"},
    {"SlotWithoutValue", Entry::kCommands,
     [](Matches& m) {
       m.select("setup");
       // Adds the slot with its type but no value. The conversion must treat this like an absent
       // slot, not like an empty string.
       m.add("id", ValueType::kText);
       m.add_text("mode", "listen");
     },
     "!RequiredValueMissing: the following required argument was not provided: id"},
    // A value recorded with another type is no value of the field.
    {"ValueOfWrongType", Entry::kCommands,
     [](Matches& m) {
       m.select("setup");
       // `mode` is valid below, so the error can only come from `id` holding a number where text
       // is read.
       m.add_number("id", ValueType::kU64, 5);
       m.add_text("mode", "listen");
     },
     "!RequiredValueMissing: the following required argument was not provided: id"},
    {"FlagNotRecorded", Entry::kCommands,
     [](Matches& m) {
       m.select("poll");
       // `setup`, `live`, `psyche`, `timeout` and `once` are all absent here; the message names
       // `setup` because it is the first of them to be read.
       poll_values(m);
     },
     "!RequiredValueMissing: the following required argument was not provided: setup"},
    {"U32OutOfRange", Entry::kCommands,
     [](Matches& m) {
       m.select("_psyche-wrapper");
       m.add_text("self_id", "me");
       m.add_number("period", ValueType::kU64, 1);
       // 4294967296 is 2^32, one more than 32 bits can hold. The other three fields are valid, and
       // the row expects an error rather than a value wrapped round to 0.
       m.add_number("gen", ValueType::kU64, 4294967296u);
       m.add_text("session_name", "s");
     },
     "!RequiredValueMissing: the following required argument was not provided: gen"},

    // `live` and its own sub-command.
    {"LiveWithoutSubcommand", Entry::kCommands, [](Matches& m) { m.select("live"); },
     "!CommandRequired: a subcommand is required but one was not provided"},
    {"LiveUnknownSubcommand", Entry::kCommands,
     [](Matches& m) {
       m.select("live");
       // The second select goes one level down, below `live`, so this name is looked up among the
       // sub-commands of `live` and not those of the root.
       m.select("foobar");
     },
     "!CommandNotRecognized: the subcommand 'foobar' wasn't recognized"},
    {"LiveErrorThroughCli", Entry::kCli,
     [](Matches& m) {
       m.select("live");
       // `live` and `start` are both known names, so the missing `id` must come out of the kCli
       // path as an error and not be turned into "None".
       m.select("start");
     },
     "!RequiredValueMissing: the following required argument was not provided: id"},

    // Every field type read back.
    {"PollWithAllValues", Entry::kCommands,
     [](Matches& m) {
       m.select("poll");
       poll_values(m);
       m.add_flag("setup", true);
       m.add_flag("live", false);
       m.add_flag("psyche", true);
       // 2^64 - 1, the largest value of the type: it would print differently if it passed through
       // a signed or narrower type on the way.
       m.add_number("timeout", ValueType::kU64, 18446744073709551615u);
       m.add_text("session_id", "sess");
       m.add_number("pulse_interval", ValueType::kU64, 30);
       m.add_flag("once", true);
     },
     R"(Poll { id: "myid", mode: "stream", setup: true, live: false, psyche: true, timeout: 18446744073709551615, )"
     R"(session_id: Some("sess"), pulse_interval: Some(30), once: true })"},
    {"FlagsRecordedFalse", Entry::kCli,
     [](Matches& m) {
       m.select("poll");
       poll_values(m);
       // A flag that is off still has to be recorded as false, since an absent one is an error.
       // The optional `session_id` and `pulse_interval` can be left out and read back as None.
       m.add_flag("setup", false);
       m.add_flag("live", false);
       m.add_flag("psyche", false);
       // Zero is a value like any other and must not be taken for a missing one.
       m.add_number("timeout", ValueType::kU64, 0);
       m.add_flag("once", false);
     },
     R"(Some(Poll { id: "myid", mode: "stream", setup: false, live: false, psyche: false, timeout: 0, )"
     R"(session_id: None, pulse_interval: None, once: false }))"},
    {"U32AtMax", Entry::kCommands,
     [](Matches& m) {
       m.select("_psyche-wrapper");
       m.add_text("self_id", "me");
       m.add_number("period", ValueType::kU64, 1);
       // 2^32 - 1, the largest value that fits, recorded as kU32. The empty `session_name` after
       // it is present, so it converts to "" instead of being reported missing.
       m.add_number("gen", ValueType::kU32, 4294967295u);
       m.add_text("session_name", "");
     },
     R"(PsycheWrapper { self_id: "me", period: 1, gen: 4294967295, session_name: "" })"},
    {"ListWithoutValues", Entry::kCommands,
     [](Matches& m) {
       m.select("live");
       m.select("context-save");
       // No slot is added for `summary`: a list without one reads back as empty, unlike a required
       // text or flag.
       m.add_text("self_id", "me");
     },
     R"(Live { command: ContextSave { self_id: "me", summary: [] } })"},
    {"ListWithValues", Entry::kCommands,
     [](Matches& m) {
       m.select("live");
       m.select("context-save");
       m.add_text("self_id", "me");
       // The range is half-open and counts positions in kWords: 2 and 3 are taken, giving
       // "summary" and "text", and 4 is one past the end.
       m.add_list("summary", 2, 4);
     },
     R"(Live { command: ContextSave { self_id: "me", summary: ["summary", "text"] } })"},
    {"PathKeepsBytes", Entry::kCommands,
     [](Matches& m) {
       m.select("new-alarm");
       m.add_text("self_id", "me");
       m.add_text("time_spec", "5m");
       m.add_path("message_file", "a\xff" "b");
     },
     R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("a\u{ff}b"), message: [] })"},
    // An index given by hand is checked against the name, and slots added by
    // hand are found by id, whatever their order.
    {"IndexGivenByHandFieldsOutOfOrder", Entry::kCommands,
     [](Matches& m) {
       m.select("setup", 0);
       m.add_text("mode", "fast");
       m.add_text("id", "myid");
     },
     R"(Setup { id: "myid", mode: "fast" })"},
    {"IndexGivenByHandForAnotherCommand", Entry::kCommands,
     [](Matches& m) {
       // Index 0 went with `setup` in the row above. Here the name decides, and the result is a
       // Poll.
       m.select("poll", 0);
       poll_values(m);
       m.add_flag("setup", false);
       m.add_flag("live", false);
       m.add_flag("psyche", false);
       m.add_number("timeout", ValueType::kU64, 5);
       m.add_flag("once", false);
     },
     R"(Poll { id: "myid", mode: "stream", setup: false, live: false, psyche: false, timeout: 5, session_id: None, pulse_interval: None, once: false })"},
    {"IndexPastTheTable", Entry::kCommands, [](Matches& m) { m.select("nope", 99); },
     "!CommandNotRecognized: the subcommand 'nope' wasn't recognized"},
    {"OptionalsAbsent", Entry::kCommands,
     [](Matches& m) {
       // `id` is optional for `stop`, so leaving it out gives None, where the same omission under
       // `setup` is an error.
       m.select("stop");
       m.add_flag("all", true);
     },
     "Stop { id: None, all: true }"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConvertCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

// Builds the row's matches over kWords, converts them through the chosen entry and flattens the
// result to one string, so that a value, no command and an error can all be compared with
// `expected`. The leading "!" keeps an error apart from a text form.
std::string outcome(const ConvertCase& c) {
  Matches m(std::span<const std::string>(kWords), "kiv");
  c.build(m);
  auto error_text = [](const cli::ConversionError& e) {
    return "!" + std::string(argwright::to_string(e.kind)) + ": " + e.message;
  };
  if (c.entry == Entry::kCli) {
    // The variable may share the namespace's name: a name before `::` is looked up only among
    // namespaces and types, so `cli::to_text` below still finds the function.
    const auto cli = cli::cli_from_matches(m.root());
    if (!cli) return error_text(cli.error());
    return cli->command ? "Some(" + cli::to_text(*cli->command) + ")" : "None";
  }
  const auto commands = cli::commands_from_matches(m.root());
  return commands ? cli::to_text(*commands) : error_text(commands.error());
}

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, Outcome) { EXPECT_EQ(outcome(GetParam()), GetParam().expected); }

// The instantiated suite is called Table/Convert, which keeps it apart from the plain
// TEST(Convert, ...) cases below. One row can be run alone with a filter such as
// Table/Convert.Outcome/U32AtMax.
INSTANTIATE_TEST_SUITE_P(Table, Convert, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConvertCase>& param_info) { return param_info.param.name; });

TEST(Convert, LiveCommandsFromLiveMatches) {
  Matches m(std::span<const std::string>(kWords), "kiv");
  m.select("live");
  m.select("pulse-wait");
  m.add_number("seconds", ValueType::kU64, 9);
  // Takes the matches of `live` itself, one level below the root, hence the step through
  // `subcommand()`. The result is the inner record, without the "Live { command: ... }" around it.
  const auto live = cli::live_commands_from_matches(*m.root().subcommand());
  ASSERT_TRUE(live);
  EXPECT_EQ(cli::to_text(*live), "PulseWait { seconds: 9 }");
}

TEST(Convert, CommandNames) {
  constexpr std::string_view kNames[] = {
      "setup",          "poll",           "send",          "ring",
      "list",           "whoami",         "stop",          "cleanup-session",
      "gsd-setup",      "reboot",         "signoff",       "stash",
      "reply",          "session-resume", "plugin-session-start", "live",
      "new-alarm",      "hook-subagent-start", "hook-subagent-stop", "list-working",
      "_psyche-wrapper", "_spine-wrapper", "_touch-wrapper", "hook-check",
      "hook-idle",      "hook-prompt",    "doctor",        "_echo-commune",
  };
  // Ties the list to the 28 sub-commands that the allocation test expects of the root command;
  // adding a command means changing both.
  static_assert(std::size(kNames) == 28);
  for (std::string_view name : kNames) EXPECT_TRUE(cli::is_command_name(name)) << name;
  // Near misses: an alias, `help`, wrong case, a sub-command of `live`, the empty string, a
  // trailing space and a missing leading underscore. Only the exact name counts.
  for (std::string_view name : {"deliver", "ask", "help", "Setup", "start", "", "setup ", "psyche-wrapper"})
    EXPECT_FALSE(cli::is_command_name(name)) << name;
}

// format_error against the root, with the program name from the first word;
// parse_args reports conversion errors through format_error (against the
// command at fault), and the real grammar cannot produce one, so the
// formatting is checked directly.
TEST(Convert, ConversionErrorsAreFormattedAgainstTheRoot) {
  const argwright::Command root = cli::build_root_command();
  const argwright::Error e = argwright::format_error(root, "kiv", ErrorKind::CommandRequired,
                                                 "a subcommand is required but one was not provided");
  EXPECT_EQ(e.kind(), ErrorKind::CommandRequired);
  EXPECT_EQ(e.detail(), "a subcommand is required but one was not provided");
  // The error is not tied to any word of the command line, so there is no index to report.
  EXPECT_EQ(e.word_index(), std::nullopt);
  EXPECT_EQ(e.message(),
            "error: a subcommand is required but one was not provided\n"
            "\n"
            "Usage: kiv [COMMAND]\n"
            "\n"
            "For more information, try '--help'.\n");

  // Only the last component of the path reaches the usage line: "/usr/local/bin/kiv-dev" becomes
  // "kiv-dev".
  EXPECT_TRUE(argwright::format_error(root, "/usr/local/bin/kiv-dev", ErrorKind::RequiredValueMissing, "x")
                  .message()
                  .starts_with("error: x\n\nUsage: kiv-dev [COMMAND]\n"));
  // With an empty first word there is no name to take, and the usage line falls back to "kiv".
  EXPECT_TRUE(argwright::format_error(root, "", ErrorKind::RequiredValueMissing, "x")
                  .message()
                  .starts_with("error: x\n\nUsage: kiv [COMMAND]\n"));
}

}  // namespace
