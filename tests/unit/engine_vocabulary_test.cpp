// The argument vocabulary real tools need, on a grammar shaped like them:
// repeated, counted, negatable and optional-value options, choices, signed
// and decimal numbers, environment fallbacks, global options, relations,
// operands among options, positionals after `--`, aliases, digit short
// names and a grammar's own -h.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/render/help.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"
#include "engine_test_support.hpp"

namespace {

using argwright::Alias;
using argwright::Arg;
using argwright::Command;
using argwright::ValueType;

// The order here is the order users read: help prints "auto, always, never" and the refusal of
// `--color=nevr` lists them the same way, so reordering breaks both expectations.
constexpr std::string_view kWhen[] = {"auto", "always", "never"};
// `--colour=never` fills the same slot as `--color=never`. The rendered outcome therefore reads
// `color="never"`, under the argument's id, whichever spelling was typed.
constexpr Alias kColour[] = {{"colour", false}};
// Relations name arguments by id, not by the long name users type. The two differ once a word is
// split: the id `max_count` is typed `--max-count`.
constexpr std::string_view kVerboseId[] = {"verbose"};

// `verbose` and `quiet` are global and may stand after a sub-command, while `dir` is not. The
// parent-option cases depend on that difference: in `tool grep x -C d` the `-C` is refused, and
// the tip says to give it before `grep`.
constexpr Arg kRootArgs[] = {
    argwright::count<"verbose">().with_short('v').global().with_help("Say more"),
    argwright::flag<"quiet">().with_short('q').global().conflicts_with(kVerboseId),
    argwright::option<"dir">().with_short('C').with_type(ValueType::kPath),
};

// Declaration order is the order in which `render_matches` prints, so moving an entry changes the
// expected strings. The declared `-1` competes with negative numbers: `grep -1 x` sets `one`, but
// in `-m -1` the signed option is waiting for a value and takes the word. Declaring `-h` for
// `no_filename` takes that letter from the engine's help, which keeps `--help`.
constexpr Arg kGrepArgs[] = {
    argwright::positional<"pattern">().required(),
    argwright::positional<"files">().with_type(ValueType::kPath).repeated(),
    argwright::option<"regexp">().with_short('e').repeated().allow_hyphen_values(),
    argwright::option<"max_count">().with_short('m').with_type(ValueType::kI64),
    argwright::option<"color">().choices(kWhen).optional_value("always").aliases(kColour),
    argwright::option<"timeout">().with_type(ValueType::kF64).env("TOOL_TIMEOUT").default_value("2.5"),
    argwright::flag<"one">().with_short('1'),
    argwright::flag<"ignore_case">().with_short('i').negatable(),
    argwright::flag<"no_filename">().with_short('h'),
    argwright::option<"context">().with_type(ValueType::kI32).env("TOOL_CONTEXT"),
};

// Two repeated positionals can share one command because `paths` is marked `last()`. In `log main
// dev -- src -x`, `revisions` takes the words before `--` and `paths` takes `src` and `-x`, the
// second no longer being read as an option.
constexpr Arg kLogArgs[] = {
    argwright::positional<"revisions">().repeated(),
    argwright::positional<"paths">().with_type(ValueType::kPath).repeated().last(),
    argwright::option<"offset">().with_type(ValueType::kI32),
};

// `-c` without `-f` is an error that blames `-c`, the word that made the file necessary.
constexpr std::string_view kCreateNeeds[] = {"file"};
constexpr std::string_view kModes[] = {"create", "extract", "list"};
// Both sides of the rule are tested: `tool tar` gives none of the three and is reported as
// missing, while `tar -x -t` gives two and is reported as a conflict at the second one.
constexpr argwright::ArgGroup kTarGroups[] = {argwright::exactly_one("mode", kModes)};
constexpr Arg kTarArgs[] = {
    argwright::flag<"create">().with_short('c').requires_args(kCreateNeeds),
    argwright::flag<"extract">().with_short('x'),
    argwright::flag<"list">().with_short('t'),
    argwright::option<"file">().with_short('f').with_type(ValueType::kPath),
    argwright::option<"exclude">().repeated(),
    argwright::positional<"members">().repeated(),
};

// `grep` has to stay first, because the help test below picks it as `kSubs[0]`.
constexpr Command kSubs[] = {
    argwright::command("grep", "Search").args<kGrepArgs>(),
    argwright::command("log", "Show history").args<kLogArgs>(),
    argwright::command("tar", "Archive").args<kTarArgs>().with_groups(kTarGroups),
};

constexpr Command kTool = argwright::command("tool", "A tool of many kinds")
                              .args<kRootArgs>()
                              .with_subcommands<kSubs>()
                              .require_subcommand()
                              .with_version("1.0");

// An unsound grammar stops the build here, before a parse could give a misleading test result.
static_assert(argwright::is_sound(kTool));

constexpr std::string_view kNoVariables[] = {""};
// `TOOL_CONTEXT=-3` shows that a signed option accepts a negative number from a variable as it
// does from a word. `OTHER` belongs to no argument of the grammar and must leave no trace in the
// outcome.
constexpr std::string_view kVariables[] = {"TOOL_TIMEOUT=7", "TOOL_CONTEXT=-3", "OTHER=x"};
constexpr std::string_view kBadVariable[] = {"TOOL_TIMEOUT=soon"};

// Like the shared helper of the same name, but fixed to `kTool` and given an environment. Matches
// point into `words`, so the tests hold the object through a `unique_ptr` and keep it alive while
// they read.
struct Parsed {
  std::vector<std::string> words;
  argwright::Matches matches;
  // Has to stay the last member. Members are initialised in declaration order, and the initialiser
  // of `result` runs the parse, which reads `words` and fills `matches`.
  std::expected<void, argwright::Error> result;
  // The parse has to read the member `words`, not the parameter `w`, which has been moved from by
  // then and dies when the constructor returns.
  Parsed(std::vector<std::string> w, std::span<const std::string_view> env)
      : words(std::move(w)),
        result(argwright::parse(kTool, std::span<const std::string>(words), matches, argwright::Environment(env))) {}
};

// One row of the outcome table. In `expected`, `*` marks a default, `$` a value from the
// environment, and `!Kind@n` an error at word n, counting the program name as 0. For `tool grep x
// --context -2147483649` that is `@4`, the value and not the option before it.
struct Case {
  const char* name;
  std::vector<std::string> words;
  std::string expected;  // as engine_test::outcome renders it
  // A span does not own its variables. A row has to name an array that outlives the test, such as
  // the constants above, because copying the row copies just the view.
  std::span<const std::string_view> env = kNoVariables;
};

// Fits a case where none of these four arguments is given. It goes after `regexp`, `max_count` and
// `color` and before `context`, as they are declared. Those four have no default, so they are left
// out of the text when absent. A new argument of `grep` that has a default must be added here too.
const std::string kGrepDefaults = " timeout=2.5* one=false* ignore_case=false* no_filename=false*";
// A count that was never given reads as a default of 0. `dir` has no default and so does not
// appear.
const std::string kRootDefaults = "tool verbose=0* quiet=false*";

// Errors without `@n` have no word to blame: `tool tar` lacks a word, and a bad variable was never
// one. When a requirement is unmet, the word that imposed it is blamed, as `-c` at 2. In the count
// case, `-vv`, `-v` and `--verbose` add up to 2 + 1 + 1 = 4, shown at the root although two of the
// words follow `grep`.
std::vector<Case> cases() {
  return {
      // Operands among options: options after the files are still options.
      {"OptionAfterOperands", {"tool", "grep", "foo", "a", "-i", "b"},
       kRootDefaults + " grep pattern=\"foo\" files=[\"a\", \"b\"] timeout=2.5* one=false* ignore_case=true "
                       "no_filename=false*"},
      {"DashDashEndsOptions", {"tool", "grep", "foo", "--", "-i"},
       kRootDefaults + " grep pattern=\"foo\" files=[\"-i\"]" + kGrepDefaults},
      // Repeated options, in the order given, clusters and attached values too.
      {"Repeated", {"tool", "grep", "-e", "a", "--regexp=b", "-ec", "x"},
       kRootDefaults + " grep pattern=\"x\" regexp=[\"a\", \"b\", \"c\"]" + kGrepDefaults},
      {"RepeatedTakesHyphenValues", {"tool", "grep", "-e", "-foo", "x"},
       kRootDefaults + " grep pattern=\"x\" regexp=[\"-foo\"]" + kGrepDefaults},
      // Counts, global below the root, stored where declared.
      {"CountedAndGlobal", {"tool", "-vv", "grep", "x", "-v", "--verbose"},
       "tool verbose=4 quiet=false* grep pattern=\"x\"" + kGrepDefaults},
      // Signed and decimal numbers: a negative number is a value where one is expected.
      {"NegativeValue", {"tool", "grep", "-m", "-1", "x", "--timeout=-0.5"},
       kRootDefaults + " grep pattern=\"x\" max_count=-1 timeout=-0.5 one=false* ignore_case=false* "
                       "no_filename=false*"},
      {"SignedRange", {"tool", "grep", "x", "--context", "-2147483648"},
       kRootDefaults + " grep pattern=\"x\"" + kGrepDefaults + " context=-2147483648"},
      {"SignedOutOfRange", {"tool", "grep", "x", "--context", "-2147483649"}, "!ValueInvalid@4"},
      {"PlusRefused", {"tool", "grep", "x", "-m", "+1"}, "!ValueInvalid@4"},
      {"DecimalNanRefused", {"tool", "grep", "x", "--timeout", "nan"}, "!ValueInvalid@4"},
      {"DecimalHexRefused", {"tool", "grep", "x", "--timeout", "0x10"}, "!ValueInvalid@4"},
      // Where no number is expected, an undeclared -5 stays an option.
      {"NegativeWhereNoNumber", {"tool", "-5", "tar", "-x"}, "!CommandNotRecognized@1"},
      // A digit names an option where declared.
      {"DigitShort", {"tool", "grep", "-1", "x"},
       kRootDefaults + " grep pattern=\"x\" timeout=2.5* one=true ignore_case=false* no_filename=false*"},
      // Optional values: taken only when attached.
      {"OptionalAlone", {"tool", "grep", "--color", "x"},
       kRootDefaults + " grep pattern=\"x\" color=\"always\"" + kGrepDefaults},
      {"OptionalAttached", {"tool", "grep", "--colour=never", "x"},
       kRootDefaults + " grep pattern=\"x\" color=\"never\"" + kGrepDefaults},
      {"NotAChoice", {"tool", "grep", "--color=nevr", "x"}, "!ValueInvalid@2"},
      // Negatable flags: the last one wins.
      {"NegatedLastWins", {"tool", "grep", "-i", "x", "--no-ignore-case"},
       kRootDefaults + " grep pattern=\"x\" timeout=2.5* one=false* ignore_case=false no_filename=false*"},
      // The grammar's own -h; --help stays the engine's.
      {"OwnShortH", {"tool", "grep", "-h", "x"},
       kRootDefaults + " grep pattern=\"x\" timeout=2.5* one=false* ignore_case=false* no_filename=true"},
      {"LongHelpStays", {"tool", "grep", "--help"}, "!HelpShown tool grep"},
      // Environment: the words first, then the variable, then the default.
      {"FromEnvironment", {"tool", "grep", "x"},
       kRootDefaults + " grep pattern=\"x\" timeout=7$ one=false* ignore_case=false* no_filename=false* context=-3$",
       kVariables},
      {"WordsBeforeEnvironment", {"tool", "grep", "x", "--timeout", "1"},
       kRootDefaults + " grep pattern=\"x\" timeout=1 one=false* ignore_case=false* no_filename=false* context=-3$",
       kVariables},
      {"BadVariable", {"tool", "grep", "x"}, "!ValueInvalid", kBadVariable},
      // Positionals after `--` only.
      {"LastPositional", {"tool", "log", "main", "dev", "--", "src", "-x"},
       kRootDefaults + " log revisions=[\"main\", \"dev\"] paths=[\"src\", \"-x\"]"},
      {"NegativeSigned", {"tool", "log", "--offset", "-5"}, kRootDefaults + " log offset=-5"},
      // Relations.
      {"Conflict", {"tool", "-v", "tar", "-q", "-x"}, "!ArgumentConflict@3"},
      {"GroupExactlyOne", {"tool", "tar", "-x"},
       kRootDefaults + " tar create=false* extract=true list=false*"},
      {"GroupNone", {"tool", "tar"}, "!RequiredValueMissing"},
      {"GroupTwo", {"tool", "tar", "-x", "-t"}, "!ArgumentConflict@3"},
      {"Requires", {"tool", "tar", "-c", "m"}, "!RequiredValueMissing@2"},
      {"RequiresMet", {"tool", "tar", "-cf", "a.tar", "m", "--exclude", "x", "n"},
       kRootDefaults + " tar create=true extract=false* list=false* file=\"a.tar\" exclude=[\"x\"] members=[\"m\", "
                       "\"n\"]"},
      // A parent's option after its sub-command is not its own.
      {"ParentOption", {"tool", "grep", "x", "-C", "d"}, "!ArgumentNotRecognized@3"},
  };
}

class Vocabulary : public testing::TestWithParam<Case> {};

TEST_P(Vocabulary, Outcome) {
  const Case& c = GetParam();
  const auto parsed = std::make_unique<Parsed>(c.words, c.env);
  // The shared `outcome` takes the helper header's own `Parsed`, a different type from the one
  // here, so its two branches are written out. `error()` may be read only when the parse failed.
  const std::string got = parsed->result ? engine_test::render_matches(kTool, parsed->matches)
                                         : engine_test::describe(parsed->result.error());
  EXPECT_EQ(got, c.expected) << (parsed->result ? "" : parsed->result.error().message());
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Vocabulary, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// What a person reads for each new kind of mistake.
struct MessageCase {
  const char* name;
  std::vector<std::string> words;
  // Compared in full, line breaks included: the detail of a missing group runs over two lines.
  std::string detail;
  // Written without the `  tip: ` that starts the line in the message; the test adds it.
  std::string tip;  // "" when none
  std::span<const std::string_view> env = kNoVariables;
};

class VocabularyMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(VocabularyMessages, SayWhatIsWrong) {
  const MessageCase& c = GetParam();
  const auto parsed = std::make_unique<Parsed>(c.words, c.env);
  // Has to be an assertion that ends the test, since the next line reads `error()`, which exists
  // only after a failed parse.
  ASSERT_FALSE(parsed->result);
  const argwright::Error& e = parsed->result.error();
  EXPECT_EQ(e.detail(), c.detail) << e.message();
  // `line_starting_with` gives "" when no line matches, so a row with an empty tip demands that
  // the message has no tip at all.
  EXPECT_EQ(engine_test::line_starting_with(e.message(), "  tip: "), c.tip.empty() ? "" : "  tip: " + c.tip)
      << e.message();
}

// 9223372036854775808 is one more than the largest signed 64-bit number, the smallest value that
// must fail. In `-iC` the letter `i` belongs to `grep`, so the message names `-C` alone. In `-qzf`
// the `q` passes as a global of the root and `z` is blamed; the tip then lists the letters of
// `tar` and `-h`, without the global `-q` and `-v`.
INSTANTIATE_TEST_SUITE_P(
    Table, VocabularyMessages,
    testing::Values(
        MessageCase{"Choice", {"tool", "grep", "--color=nevr", "x"},
                    "invalid value 'nevr' for '--color[=<COLOR>]': possible values are auto, always, never",
                    "a similar value exists: 'never'"},
        MessageCase{"SignedRange", {"tool", "grep", "x", "-m", "9223372036854775808"},
                    "invalid value '9223372036854775808' for '--max-count <MAX_COUNT>': expected an integer from "
                    "-9223372036854775808 to 9223372036854775807",
                    ""},
        MessageCase{"Variable", {"tool", "grep", "x"},
                    "invalid value 'soon' for '--timeout <TIMEOUT>' from the environment variable TOOL_TIMEOUT: "
                    "expected a decimal number such as 12, -0.5 or 1e-3",
                    "", kBadVariable},
        MessageCase{"Conflict", {"tool", "-v", "tar", "-q", "-x"},
                    "the argument '--quiet' cannot be used with '--verbose'", ""},
        MessageCase{"Group", {"tool", "tar"}, "the following required arguments were not provided:\n  <--create|--extract|--list>",
                    ""},
        MessageCase{"GroupTwo", {"tool", "tar", "-t", "-x"}, "the argument '--extract' cannot be used with '--list'", ""},
        MessageCase{"Requires", {"tool", "tar", "-c"},
                    "the argument '--create' requires '--file <FILE>', which was not provided", ""},
        // An option of the command above, given after its sub-command.
        MessageCase{"ParentOption", {"tool", "grep", "x", "-C", "d"}, "unexpected argument '-C' found",
                    "'-C' is an option of 'tool': give it before 'grep'"},
        MessageCase{"ParentOptionInCluster", {"tool", "grep", "x", "-iC", "d"}, "unexpected argument '-C' found",
                    "'-C' is an option of 'tool': give it before 'grep'"},
        MessageCase{"UnknownFirstLetter", {"tool", "tar", "-qzf", "a"}, "unexpected argument '-z' found",
                    "'-z' is not an option of 'tool tar', whose short options are '-c', '-x', '-t', '-f' and '-h'"}),
    [](const testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

// A conflict blames the later of the two words, under carets: here the
// global -q given after the sub-command.
TEST(VocabularyCarets, ConflictBlamesTheLaterWord) {
  const auto parsed = std::make_unique<Parsed>(std::vector<std::string>{"tool", "-v", "tar", "-q", "-x"}, kNoVariables);
  ASSERT_FALSE(parsed->result);
  // The message shows the command line indented by two, so four blanks pick out the caret line
  // beneath it. `tool -v tar ` is 12 characters, and with the indent the carets start after 14
  // blanks, under `-q`.
  EXPECT_EQ(engine_test::line_starting_with(parsed->result.error().message(), "    "), "              ^^");
}

// Help shows what each kind takes.
TEST(VocabularyHelp, ShowsEveryKind) {
  argwright::CommandPath path;
  path.program = "tool";
  // The path is built by hand, from the root down to the command whose help is wanted. The root
  // has to be on it for the inherited `--verbose` to be listed.
  path.push(kTool);
  path.push(kSubs[0]);
  // The parts are looked for as substrings, so the test does not fix the layout around them. The
  // blanks in `    --help` do count: they show that no `-h` stands before the long name, since
  // `grep` uses that letter itself.
  const std::string help = argwright::render_help(path, argwright::Style::kPlain, 100);
  for (const std::string_view part :
       {"[possible values: auto, always, never]", "[env: TOOL_TIMEOUT]", "--color[=<COLOR>]", "--[no-]ignore-case",
        "-1, --one", "-h, --no-filename", "    --help", "Global options:", "-v, --verbose", "[FILES]..."})
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
}

// A list's values read through a temporary range stay readable: the
// iterators hold what they read.
TEST(VocabularyLists, IteratorsOutliveTheirRange) {
  const auto parsed =
      std::make_unique<Parsed>(std::vector<std::string>{"tool", "grep", "-e", "a", "x", "-e", "b"}, kNoVariables);
  ASSERT_TRUE(parsed->result);
  // The view reads from `parsed`, which has to outlive it. Dereferencing is valid because the
  // words select `grep` and the parse was just asserted to succeed.
  const argwright::MatchesView grep = *parsed->matches.root().subcommand();
  std::vector<std::string> seen;
  // Every call of `list` makes a new range that dies at the end of its expression, so `it`
  // outlives the range it came from. It is also compared with the end of a different range each
  // time round, which must still stop the loop after two values.
  for (auto it = grep.list("regexp").begin(); it != grep.list("regexp").end(); ++it) seen.emplace_back(*it);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

// More values than the inline links hold continue where they spill over.
TEST(VocabularyLists, ManyValuesKeepTheirOrder) {
  std::vector<std::string> words = {"tool", "grep", "x"};
  // The values are their own positions, from "0" to "99", so a value lost, doubled or moved where
  // the storage changes shows up as a wrong number.
  for (int i = 0; i < 100; ++i) {
    words.push_back("-e");
    words.push_back(std::to_string(i));
  }
  const auto parsed = std::make_unique<Parsed>(words, kNoVariables);
  ASSERT_TRUE(parsed->result);
  // The views that lead to the list are temporaries and are gone after this statement. The range
  // has to stay usable without them, as long as `parsed` lives.
  const argwright::WordRange values = parsed->matches.root().subcommand()->list("regexp");
  // Ends the test on a wrong size, so that `values[99]` below is never read out of range.
  ASSERT_EQ(values.size(), 100u);
  int expected = 0;
  for (const std::string_view v : values) EXPECT_EQ(v, std::to_string(expected++));
  EXPECT_EQ(values[99], "99");
}

// A command's variables and missing arguments are checked after its words,
// and a sub-command's words are its parent's too: a variable that holds no
// value of its argument, or an argument missing, is reported only when the
// words below ask for no help or version and hold no mistake, as at the root.
// What is left is checked from the innermost command up, the order in which
// their words end: each command's variables and required arguments, then,
// after every other check, each command's relations.
constexpr Arg kGateArgs[] = {
    argwright::option<"level">().with_type(ValueType::kU32).env("TOOL_LEVEL"),
    argwright::option<"token">().required().env("TOOL_TOKEN"),
    argwright::option<"width">().with_type(ValueType::kU32).env("TOOL_WIDTH").global(),
};
constexpr std::string_view kForceId[] = {"force"};
// The conflicting pair sits one level below `token` and `level`, so a single command line can
// break a relation here and a check of the root at once.
constexpr Arg kGateSubArgs[] = {
    argwright::flag<"force">(),
    argwright::flag<"dry_run">().conflicts_with(kForceId),
    argwright::option<"depth">().with_type(ValueType::kU32).env("TOOL_DEPTH"),
};
constexpr std::string_view kAllId[] = {"all"};
// Holds a required argument and a conflicting pair in one command: `pack --all --none` breaks both
// rules, and the missing `<TARGET>` has to be the one reported.
constexpr Arg kGatePackArgs[] = {
    argwright::positional<"target">().required(),
    argwright::flag<"all">(),
    argwright::flag<"none">().conflicts_with(kAllId),
};
constexpr Command kGateLeaves[] = {
    argwright::command("leaf", "A command further below"),
    argwright::command("pack", "Another one").args<kGatePackArgs>(),
};
// `sub` has a version of its own while the root sets none, so `tool sub --version` is answered for
// `sub`.
constexpr Command kGateSubs[] = {argwright::command("sub", "A command below")
                                     .args<kGateSubArgs>()
                                     .with_version("2.0")
                                     .with_subcommands<kGateLeaves>()};
// The sub-command is left optional here; the variant below differs from this grammar in that
// alone.
constexpr Command kGate = argwright::command("tool", "A tool").args<kGateArgs>().with_subcommands<kGateSubs>();
static_assert(argwright::is_sound(kGate));
constexpr Command kGateNeedingACommand = kGate.require_subcommand();
static_assert(argwright::is_sound(kGateNeedingACommand));
// Leaves `TOOL_TOKEN` unset as well. A case with `--token t` on the line has one fault at the
// root, and a case without it has two.
constexpr std::string_view kBadLevel[] = {"TOOL_LEVEL=x"};
constexpr std::string_view kToken[] = {"TOOL_TOKEN=t"};
// One bad variable at the root and one in `sub`, to show which command is checked first.
constexpr std::string_view kBadLevelAndDepth[] = {"TOOL_LEVEL=x", "TOOL_DEPTH=y"};

struct GateCase {
  const char* name;
  std::vector<std::string> words;
  std::span<const std::string_view> env;
  argwright::ErrorKind kind;
  // Matched as a beginning, so the rows need not repeat what a message says after it. An empty one
  // fits any detail and leaves the check to the kind and the command names.
  std::string detail_start;  // "" for help and the version
  const Command* grammar = &kGate;
};

TEST(VocabularyEnvironment, WordsBelowAnswerBeforeTheErrorsAbove) {
  using argwright::ErrorKind;
  const std::string bad_level = "invalid value 'x' for '--level <LEVEL>' from the environment variable TOOL_LEVEL";
  const std::string no_token = "the following required arguments were not provided";
  // Many rows carry two faults and name the one that must win. `tool sub` with a bad `TOOL_LEVEL`
  // and no token reports the variable. In `sub pack x --all --none` the token missing at the root
  // wins over the conflict two levels down, because relations come after the other checks. With
  // `--depth 1` given, `TOOL_DEPTH=y` is not read, and the check moves up to `TOOL_LEVEL=x`.
  const GateCase cases[] = {
      {"HelpWithBadVariable", {"tool", "--token", "t", "sub", "--help"}, kBadLevel, ErrorKind::HelpShown, ""},
      {"HelpWithBoth", {"tool", "sub", "-h"}, kBadLevel, ErrorKind::HelpShown, ""},
      {"HelpWithMissing", {"tool", "sub", "--help"}, kNoVariables, ErrorKind::HelpShown, ""},
      {"VersionWithBoth", {"tool", "sub", "--version"}, kBadLevel, ErrorKind::VersionShown, ""},
      {"BadVariable", {"tool", "--token", "t", "sub"}, kBadLevel, ErrorKind::ValueInvalid, bad_level},
      {"BadVariableBeforeMissing", {"tool", "sub"}, kBadLevel, ErrorKind::ValueInvalid, bad_level},
      {"WordBelowBeforeBadVariable", {"tool", "--token", "t", "sub", "--bogus"}, kBadLevel,
       ErrorKind::ArgumentNotRecognized, "unexpected argument '--bogus'"},
      {"WordBeforeBadVariable", {"tool", "--token", "t", "--bogus"}, kBadLevel, ErrorKind::ArgumentNotRecognized,
       "unexpected argument '--bogus'"},
      {"Missing", {"tool", "sub", "--force"}, kNoVariables, ErrorKind::RequiredValueMissing, no_token},
      {"WordBelowBeforeMissing", {"tool", "sub", "--bogus"}, kNoVariables, ErrorKind::ArgumentNotRecognized,
       "unexpected argument '--bogus'"},
      {"BadVariableAboveBeforeRelationBelow", {"tool", "--token", "t", "sub", "--force", "--dry-run"}, kBadLevel,
       ErrorKind::ValueInvalid, bad_level},
      // A variable may give what the words above left out.
      {"VariableGivesWhatWasMissing", {"tool", "sub", "--force", "--dry-run", "leaf"}, kToken,
       ErrorKind::ArgumentConflict, "the argument '--dry-run' cannot be used with '--force'"},
      {"NearestCommandFirst", {"tool", "sub", "leaf"}, kBadLevelAndDepth, ErrorKind::ValueInvalid,
       "invalid value 'y' for '--depth <DEPTH>' from the environment variable TOOL_DEPTH"},
      // In one command, its required arguments come before its relations.
      {"MissingBeforeConflictInOneCommand", {"tool", "--token", "t", "sub", "pack", "--all", "--none"}, kNoVariables,
       ErrorKind::RequiredValueMissing, "the following required arguments were not provided:\n  <TARGET>"},
      {"MissingAboveBeforeConflictBelow", {"tool", "sub", "pack", "x", "--all", "--none"}, kNoVariables,
       ErrorKind::RequiredValueMissing, no_token},
      {"ThenTheOneAbove", {"tool", "sub", "--depth", "1", "leaf"}, kBadLevelAndDepth, ErrorKind::ValueInvalid, bad_level},
      // No command where one is needed is a fault of the words too.
      {"MissingCommandBeforeBadVariable", {"tool", "--token", "t"}, kBadLevel, ErrorKind::CommandRequired,
       "'tool' requires a subcommand", &kGateNeedingACommand},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each row, so nothing filled in by one parse can be seen by the next.
    argwright::Matches matches;
    const auto result = argwright::parse(*c.grammar, c.words, matches, argwright::Environment(c.env));
    // Ends the whole test, not just this row: the lines below read `error()`, which a successful
    // parse does not have.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), c.kind) << result.error().message();
    EXPECT_TRUE(result.error().detail().starts_with(c.detail_start)) << result.error().message();
    if (c.kind == ErrorKind::HelpShown || c.kind == ErrorKind::VersionShown) {
      // Checks which command answered. The path is fixed because the rows that ask for help or a
      // version all do so in `sub`; a row asking elsewhere would need a path of its own.
      EXPECT_EQ(std::vector<std::string>(result.error().command_names().begin(), result.error().command_names().end()),
                (std::vector<std::string>{"tool", "sub"}));
    }
  }
}

// A global option's variable is read only when no word gave the option,
// below the command that declares it included: a value given below leaves
// a variable that holds no value unread.
TEST(VocabularyEnvironment, GlobalGivenBelowLeavesItsVariableUnread) {
  struct GlobalCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string_view> env;
    std::optional<std::uint64_t> width;  // none: refused for the variable
    argwright::Source source;
  };
  using argwright::Source;
  // `--token t` is given throughout because the root requires it, and without it the parse would
  // fail for another reason. The bad value `x` is harmless in the first two rows, where a word
  // gives the width, and refused in the last, where none does.
  const GlobalCase cases[] = {
      {"GivenBelow", {"tool", "--token", "t", "sub", "--width", "3"}, {"TOOL_WIDTH=x"}, 3, Source::kCommandLine},
      {"GivenAbove", {"tool", "--token", "t", "--width=4", "sub"}, {"TOOL_WIDTH=x"}, 4, Source::kCommandLine},
      {"FromTheVariable", {"tool", "--token", "t", "sub"}, {"TOOL_WIDTH=7"}, 7, Source::kEnvironment},
      {"BadVariable", {"tool", "--token", "t", "sub", "--force"}, {"TOOL_WIDTH=x"}, std::nullopt, Source::kAbsent},
  };
  for (const GlobalCase& c : cases) {
    SCOPED_TRACE(c.name);
    argwright::Matches matches;
    const auto result = argwright::parse(kGate, c.words, matches, argwright::Environment(c.env));
    if (!c.width) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().kind(), argwright::ErrorKind::ValueInvalid);
      EXPECT_TRUE(result.error().detail().starts_with(
          "invalid value 'x' for '--width <WIDTH>' from the environment variable TOOL_WIDTH"))
          << result.error().message();
      // After a refused parse there are no matches to check, so the rest is skipped; the row's
      // `source` is never looked at.
      continue;
    }
    ASSERT_TRUE(result) << result.error().message();
    // Read at the root even when the word stood after `sub`: a global option's value is kept by
    // the command that declares it.
    EXPECT_EQ(matches.root().number("width"), c.width);
    ASSERT_NE(matches.root().find("width"), nullptr);
    // The value alone would not tell a word from a variable, so where it came from is checked as
    // well.
    EXPECT_EQ(matches.root().find("width")->source, c.source);
  }
}

// Help on empty input answers the words alone: a variable that one of the
// command's arguments reads, set or not, does not count as given.
TEST(VocabularyEnvironment, HelpOnEmptyDespiteVariables) {
  // Makes a changed copy; `kGate` is a constant and stays as the other tests use it.
  constexpr Command kQuiet = kGate.show_help_on_empty();
  static_assert(argwright::is_sound(kQuiet));
  constexpr std::string_view kGoodLevel[] = {"TOOL_LEVEL=3"};
  // The spans are spelled out because bare arrays in a braced list would decay to pointers and
  // lose their length.
  for (const auto env : {std::span<const std::string_view>(kGoodLevel), std::span<const std::string_view>(kBadLevel)}) {
    // `--` by itself gives no argument, so it counts as empty input like the bare program name.
    // The first list spells out its type because the loop's element type cannot be deduced from
    // braces alone.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"tool"}, {"tool", "--"}}) {
      SCOPED_TRACE(std::string(env.front()) + " " + words.back());
      argwright::Matches matches;
      const auto result = argwright::parse(kQuiet, words, matches, argwright::Environment(env));
      ASSERT_FALSE(result);
      // Help wins although the required token is missing, and in the second environment although
      // `TOOL_LEVEL=x` could not be read as a number.
      EXPECT_EQ(result.error().kind(), argwright::ErrorKind::HelpOnEmptyInput) << result.error().message();
    }
  }
}

// A required argument of a command above that the words left out and its
// variable gives is given.
TEST(VocabularyEnvironment, VariableGivesARequiredArgumentAbove) {
  // Tried one and two levels below the root, since the root's required arguments are checked after
  // the commands beneath it.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"tool", "sub"}, {"tool", "sub", "leaf"}}) {
    SCOPED_TRACE(words.back());
    argwright::Matches matches;
    const auto result = argwright::parse(kGate, words, matches, argwright::Environment(kToken));
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(matches.root().text("token"), "t");
    ASSERT_NE(matches.root().find("token"), nullptr);
    EXPECT_EQ(matches.root().find("token")->source, argwright::Source::kEnvironment);
  }
}

}  // namespace
