// The generic parser on the small test grammar of "test_grammar.hpp".
//
// One table of word lists and outcomes. An outcome is either the matches
// rendered by `render_matches` (values read back through the typed accessors,
// `*` for defaults) or a parse error as "!Kind@word_index", help kinds naming
// the command whose help they carry.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine_test_support.hpp"
#include "test_grammar.hpp"

namespace engine_test {
namespace {

struct ParseCase {
  const char* name;
  std::vector<std::string> words;
  std::string expected;
};

// Defaults of `fetch` that every successful fetch shows unless overridden.
#define FETCH_DEFAULTS R"(mode="fast"* count=10* force=false*)"

const std::vector<ParseCase> kParseCases = {
    // Command words: exact, case-sensitive, aliases recorded under the name.
    {"ExactName", {"tool", "fetch", "a"}, R"(tool fetch source="a" )" FETCH_DEFAULTS},
    {"ShownAliasRecordsName", {"tool", "get", "a"}, R"(tool fetch source="a" )" FETCH_DEFAULTS},
    {"HiddenAliasRecordsName", {"tool", "grab", "a"}, R"(tool fetch source="a" )" FETCH_DEFAULTS},
    {"HiddenCommandParses", {"tool", "secret", "x"}, R"(tool secret code="x")"},
    {"NoAbbreviation", {"tool", "fet", "a"}, "!CommandNotRecognized@1"},
    {"NameCaseSensitive", {"tool", "Fetch", "a"}, "!CommandNotRecognized@1"},
    {"AliasCaseSensitive", {"tool", "GET", "a"}, "!CommandNotRecognized@1"},
    {"EmptyCommandWord", {"tool", ""}, "!CommandNotRecognized@1"},
    {"InvalidUtf8CommandWord", {"tool", "\xff"}, "!CommandNotRecognized@1"},
    // A parent's absent flag reads false like any other absent flag.
    {"NestedParentFlagAbsent", {"tool", "group", "leaf", "x"}, R"(tool group verbose=false* leaf name="x")"},
    {"NestedParentOption", {"tool", "group", "--verbose", "leaf"}, "tool group verbose=true leaf"},
    // Options belong to the command they are declared on.
    {"ParentOptionAfterSubcommand", {"tool", "group", "leaf", "--verbose"}, "!ArgumentNotRecognized@3"},
    {"DoubleDashInCommandPosition", {"tool", "group", "--", "leaf"}, "!ArgumentNotRecognized@3"},
    {"SurplusWordOnLeafWithoutArgs", {"tool", "box", "item", "extra"}, "!ArgumentNotRecognized@3"},

    // Named arguments before, between and after positionals, in every spelling.
    {"NamedBeforeBetweenAfter",
     {"tool", "fetch", "--count", "3", "a", "--force", "b", "-m", "hi", "c"},
     R"(tool fetch source="a" target="b" mode="c" count=3 force=true message="hi")"},
    {"LongSeparate", {"tool", "fetch", "a", "--message", "hi"}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="hi")"},
    {"LongEquals", {"tool", "fetch", "a", "--count=7"}, R"(tool fetch source="a" mode="fast"* count=7 force=false*)"},
    {"LongEqualsKeepsLaterEquals", {"tool", "fetch", "a", "--message=x=y"},
     R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="x=y")"},
    {"LongEqualsEmptyText", {"tool", "fetch", "a", "--message="}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="")"},
    {"ShortSeparate", {"tool", "fetch", "a", "-m", "hi"}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="hi")"},
    {"ShortAttached", {"tool", "fetch", "a", "-mhi"}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="hi")"},
    {"ShortEquals", {"tool", "fetch", "a", "-m=hi"}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="hi")"},
    {"ShortFlag", {"tool", "note", "t", "-l"}, R"(tool note title="t" loud=true)"},
    {"AttachedValueMayLookLikeOption", {"tool", "fetch", "a", "--message=-h"},
     R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="-h")"},
    {"ShortAttachedValueMayLookLikeOption", {"tool", "fetch", "a", "-m=--force"},
     R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="--force")"},
    {"LoneDashIsAWord", {"tool", "fetch", "-", "-m", "-"}, R"(tool fetch source="-" )" FETCH_DEFAULTS R"( message="-")"},
    // "help" is only special in command position.
    {"HelpWordAsPositionalValue", {"tool", "fetch", "help"}, R"(tool fetch source="help" )" FETCH_DEFAULTS},

    // `--` ends options for the current command.
    {"DoubleDashEndsOptions", {"tool", "fetch", "a", "--", "--x"},
     R"(tool fetch source="a" target="--x" )" FETCH_DEFAULTS},
    {"SecondDoubleDashIsAWord", {"tool", "fetch", "--", "-m", "--", "x"},
     R"(tool fetch source="-m" target="--" mode="x" count=10* force=false*)"},
    {"HelpAfterDoubleDashIsAWord", {"tool", "fetch", "--", "--help"}, R"(tool fetch source="--help" )" FETCH_DEFAULTS},
    {"OptionsBeforeDoubleDashCount", {"tool", "fetch", "--force", "--", "a"},
     R"(tool fetch source="a" mode="fast"* count=10* force=true)"},

    // Flags take no value.
    {"FlagWithValue", {"tool", "fetch", "a", "--force=yes"}, "!ValueInvalid@3"},
    {"FlagWithEmptyValue", {"tool", "fetch", "a", "--force="}, "!ValueInvalid@3"},
    {"ShortFlagWithEqualsValue", {"tool", "note", "t", "-l=x"}, "!ValueInvalid@3"},
    // Letters after a flag are more short options (more in engine_short_options_test).
    {"ShortFlagThenUnknownLetter", {"tool", "note", "t", "-lx"}, "!ArgumentNotRecognized@3"},

    // Option values: missing, or looking like an option (must use `=`).
    {"ValueMissingAtEnd", {"tool", "fetch", "a", "--count"}, "!ValueInvalid@3"},
    {"ShortValueMissingAtEnd", {"tool", "fetch", "a", "-m"}, "!ValueInvalid@3"},
    {"ValueLooksLikeOption", {"tool", "fetch", "a", "--count", "--force"}, "!ValueInvalid@3"},
    // A negative number is a word, so it reaches the value check.
    {"NegativeNumberIsTakenAsValue", {"tool", "fetch", "a", "--count", "-1"}, "!ValueInvalid@4"},
    {"NegativeNumberIsAPositional", {"tool", "fetch", "-5", "-m", "-1"},
     R"(tool fetch source="-5" )" FETCH_DEFAULTS R"( message="-1")"},
    {"HelpIsNotTakenAsValue", {"tool", "fetch", "a", "-m", "-h"}, "!ValueInvalid@3"},
    {"DoubleDashIsNotTakenAsValue", {"tool", "fetch", "a", "-m", "--", "x"}, "!ValueInvalid@3"},

    // An option given twice.
    {"OptionRepeated", {"tool", "fetch", "a", "--count", "1", "--count", "2"}, "!ArgumentNotRecognized@5"},
    {"OptionRepeatedShortThenLong", {"tool", "fetch", "a", "-m", "x", "--message", "y"}, "!ArgumentNotRecognized@5"},
    {"FlagRepeated", {"tool", "fetch", "a", "--force", "--force"}, "!ArgumentNotRecognized@4"},

    // Undeclared options and surplus words.
    {"UnknownLongOption", {"tool", "fetch", "a", "--bogus"}, "!ArgumentNotRecognized@3"},
    {"UnknownShortOption", {"tool", "fetch", "a", "-x"}, "!ArgumentNotRecognized@3"},
    {"SurplusPositional", {"tool", "fetch", "a", "b", "c", "d"}, "!ArgumentNotRecognized@5"},

    // A trailing list takes every later word once it has started.
    {"TrailingTakesEveryLaterWord",
     {"tool", "note", "t", "a", "--help", "--", "-l", "--loud=1", "-V", "b"},
     R"(tool note title="t" loud=false* words=["a", "--help", "--", "-l", "--loud=1", "-V", "b"])"},
    {"OptionBeforeListIsAnOption", {"tool", "note", "--loud", "t", "a"}, R"(tool note title="t" loud=true words=["a"])"},
    {"OptionBeforeListStartsIsAnOption", {"tool", "note", "t", "-l", "a", "-l"},
     R"(tool note title="t" loud=true words=["a", "-l"])"},
    {"ListAfterDoubleDash", {"tool", "note", "--", "-t", "-l"}, R"(tool note title="-t" loud=false* words=["-l"])"},
    {"ListAbsent", {"tool", "note", "t"}, R"(tool note title="t" loud=false*)"},
    {"ListOfEmptyWords", {"tool", "note", "t", "", ""}, R"(tool note title="t" loud=false* words=["", ""])"},
    {"HelpBeforeListStarts", {"tool", "note", "t", "--help", "a"}, "!HelpShown tool note"},

    // Defaults and absent flags; a value given explicitly is not a default
    // even when it equals one.
    {"ExplicitValueEqualToDefault", {"tool", "fetch", "a", "b", "fast", "--count", "10"},
     R"(tool fetch source="a" target="b" mode="fast" count=10 force=false*)"},

    // Required arguments.
    {"RequiredMissing", {"tool", "fetch", "--force"}, "!RequiredValueMissing"},
    {"AllRequiredMissing", {"tool", "tally"}, "!RequiredValueMissing"},
    {"SecondRequiredMissing", {"tool", "tally", "1"}, "!RequiredValueMissing"},

    // The help sub-command.
    {"HelpCommand", {"tool", "help"}, "!HelpShown tool"},
    {"HelpCommandOfCommand", {"tool", "help", "fetch"}, "!HelpShown tool fetch"},
    {"HelpCommandOfAlias", {"tool", "help", "get"}, "!HelpShown tool fetch"},
    {"HelpCommandOfNested", {"tool", "help", "group", "leaf"}, "!HelpShown tool group leaf"},
    {"HelpCommandOfHidden", {"tool", "help", "secret"}, "!HelpShown tool secret"},
    {"HelpCommandUnderNested", {"tool", "group", "help", "leaf"}, "!HelpShown tool group leaf"},
    {"HelpCommandUnknown", {"tool", "help", "nope"}, "!CommandNotRecognized@2"},
    {"HelpCommandUnknownNested", {"tool", "help", "group", "nope"}, "!CommandNotRecognized@3"},
    {"HelpCommandPastALeaf", {"tool", "help", "fetch", "x"}, "!CommandNotRecognized@3"},

    // -h/--help on every command, before a trailing list starts.
    {"LongHelpAtRoot", {"tool", "--help"}, "!HelpShown tool"},
    {"ShortHelpAtRoot", {"tool", "-h"}, "!HelpShown tool"},
    {"ShortHelpBeforePositionals", {"tool", "fetch", "-h", "a"}, "!HelpShown tool fetch"},
    {"ShortHelpAfterPositionals", {"tool", "fetch", "a", "b", "-h"}, "!HelpShown tool fetch"},
    {"HelpWinsOverMissingRequired", {"tool", "tally", "--help"}, "!HelpShown tool tally"},
    {"HelpInNested", {"tool", "group", "leaf", "-h"}, "!HelpShown tool group leaf"},
    {"HelpInHidden", {"tool", "secret", "-h"}, "!HelpShown tool secret"},
    {"HelpBeforeLaterError", {"tool", "fetch", "-h", "--bogus"}, "!HelpShown tool fetch"},
    {"ErrorBeforeHelp", {"tool", "fetch", "--bogus", "-h"}, "!ArgumentNotRecognized@2"},
    {"LongHelpWithValue", {"tool", "fetch", "--help=x"}, "!ValueInvalid@2"},
    {"ShortHelpWithValue", {"tool", "fetch", "-h=x"}, "!ValueInvalid@2"},
    {"ShortHelpFollowedByLetters", {"tool", "fetch", "-hx"}, "!HelpShown tool fetch"},

    // -V/--version only where a version is declared.
    {"ShortVersion", {"tool", "-V"}, "!VersionShown"},
    {"LongVersion", {"tool", "--version"}, "!VersionShown"},
    {"VersionWithValue", {"tool", "--version=1"}, "!ValueInvalid@1"},
    {"LowerCaseVersionIsUnknown", {"tool", "-v"}, "!ArgumentNotRecognized@1"},
    {"ShortVersionWithoutVersion", {"tool", "fetch", "-V"}, "!ArgumentNotRecognized@2"},
    {"LongVersionWithoutVersion", {"tool", "fetch", "--version"}, "!ArgumentNotRecognized@2"},

    // Help on empty input, and required sub-commands.
    {"EmptyList", {}, "!HelpOnEmptyInput tool"},
    {"ProgramNameOnly", {"tool"}, "!HelpOnEmptyInput tool"},
    {"DoubleDashOnly", {"tool", "--"}, "!HelpOnEmptyInput tool"},
    {"SubcommandRequired", {"tool", "group"}, "!CommandRequired"},
    {"SubcommandRequiredAfterDoubleDash", {"tool", "group", "--"}, "!CommandRequired"},
    {"SubcommandRequiredAfterOption", {"tool", "group", "--verbose"}, "!CommandRequired"},
    {"NestedHelpOnEmpty", {"tool", "box"}, "!HelpOnEmptyInput tool box"},
    {"NestedHelpOnEmptyAfterDoubleDash", {"tool", "box", "--"}, "!HelpOnEmptyInput tool box"},
    {"NestedSubcommandGiven", {"tool", "box", "item"}, "tool box item"},

    // Text must be valid UTF-8 wherever it appears.
    {"ValidMultibyteText", {"tool", "fetch", "\xc3\xa9t\xc3\xa9"}, "tool fetch source=\"\xc3\xa9t\xc3\xa9\" " FETCH_DEFAULTS},
    {"InvalidUtf8Positional", {"tool", "fetch", "a\xff"}, "!ValueInvalid@2"},
    {"InvalidUtf8OptionValue", {"tool", "fetch", "a", "-m", "\xc3("}, "!ValueInvalid@4"},
    {"SurrogateInAttachedValue", {"tool", "fetch", "a", "--message=\xed\xa0\x80"}, "!ValueInvalid@3"},
    {"OverlongAsFirstListWord", {"tool", "note", "t", "\xc0\xaf"}, "!ValueInvalid@3"},
    {"InvalidUtf8LaterListWord", {"tool", "note", "t", "ok", "--", "\xff"}, "!ValueInvalid@5"},

    // Paths keep their bytes and must not be empty; empty texts are values.
    {"PathKeepsBytes", {"tool", "fetch", "a", "--dir", "d\xff" "e"},
     R"(tool fetch source="a" mode="fast"* count=10* dir="d\u{ff}e" force=false*)"},
    {"EmptyPath", {"tool", "fetch", "a", "--dir", ""}, "!ValueInvalid@4"},
    {"EmptyPathAttached", {"tool", "fetch", "a", "--dir="}, "!ValueInvalid@3"},
    {"EmptyTextPositionals", {"tool", "fetch", "", ""}, R"(tool fetch source="" target="" )" FETCH_DEFAULTS},
    {"EmptyTextOptionValue", {"tool", "fetch", "a", "-m", ""}, R"(tool fetch source="a" )" FETCH_DEFAULTS R"( message="")"},
};

#undef FETCH_DEFAULTS

// Failure reports name the case and its words rather than dumping bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const std::string& w : c.words) *os << ' ' << argwright::quoted(w);
}

class EngineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EngineParse, Outcome) {
  const ParseCase& c = GetParam();
  const auto parsed = run(kTool, c.words);
  EXPECT_EQ(outcome(kTool, *parsed), c.expected)
      << (parsed->result ? std::string() : parsed->result.error().message());
}

INSTANTIATE_TEST_SUITE_P(Table, EngineParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& param_info) { return param_info.param.name; });

// Numbers are ASCII decimal digits within the type's range and nothing else.
// U64 values are read from `fetch --count=WORD` (attached, so that words
// starting with '-' reach the value check), u32 ones from `tally WORD x`.
struct NumberCase {
  ValueType type;
  const char* word;
  std::optional<std::uint64_t> value;  // nothing: the word must be refused
};

constexpr NumberCase kNumberCases[] = {
    {ValueType::kU64, "0", 0},
    {ValueType::kU64, "010", 10},
    {ValueType::kU64, "00000000000000000000000000001", 1},
    {ValueType::kU64, "18446744073709551615", UINT64_MAX},
    {ValueType::kU64, "18446744073709551616", std::nullopt},
    {ValueType::kU64, "99999999999999999999", std::nullopt},
    // Up to nineteen digits are read without a check per digit; more check
    // each step, so both sides of that length are covered.
    {ValueType::kU64, "9999999999999999999", 9999999999999999999u},
    {ValueType::kU64, "0018446744073709551615", UINT64_MAX},
    {ValueType::kU64, "0018446744073709551616", std::nullopt},
    {ValueType::kU64, "", std::nullopt},
    {ValueType::kU64, "-1", std::nullopt},
    {ValueType::kU64, "-0", std::nullopt},  // no sign at all, not even on zero
    {ValueType::kU64, "+1", std::nullopt},
    {ValueType::kU64, "1.5", std::nullopt},
    {ValueType::kU64, "1e3", std::nullopt},
    {ValueType::kU64, "0x10", std::nullopt},
    {ValueType::kU64, " 5", std::nullopt},
    {ValueType::kU64, "5 ", std::nullopt},
    {ValueType::kU64, "1_000", std::nullopt},
    {ValueType::kU64, "\xd9\xa1", std::nullopt},      // ARABIC-INDIC DIGIT ONE
    {ValueType::kU64, "\xef\xbc\x95", std::nullopt},  // FULLWIDTH DIGIT FIVE
    {ValueType::kU32, "0", 0},
    {ValueType::kU32, "007", 7},
    {ValueType::kU32, "4294967295", 4294967295u},
    {ValueType::kU32, "4294967296", std::nullopt},
    {ValueType::kU32, "18446744073709551615", std::nullopt},
    {ValueType::kU32, "9999999999999999999", std::nullopt},
    {ValueType::kU32, "0000000000004294967295", 4294967295u},
    {ValueType::kU32, "0000000000004294967296", std::nullopt},
    {ValueType::kU32, "", std::nullopt},
    {ValueType::kU32, "-1", std::nullopt},
    {ValueType::kU32, "-0", std::nullopt},
    {ValueType::kU32, "+1", std::nullopt},
};

// Where the standard library has no floating-point std::from_chars, a
// decimal number is read with strtod in the C locale: both readings agree,
// to the bit, on every decimal word, rounding and range included.
TEST(EngineValues, DecimalByStrtodAgreesWithFromChars) {
  const std::string long_word = "0." + std::string(200, '0') + "1";
  const std::string many_digits = std::string(150, '9') + ".5";
  for (const std::string_view word :
       {std::string_view("0"), std::string_view("-0"), std::string_view("0.1"), std::string_view("2.5"),
        std::string_view("-.5"), std::string_view("3."), std::string_view("1e3"), std::string_view("1E-3"),
        std::string_view("0.30000000000000004"), std::string_view("9007199254740993"),
        std::string_view("2.2250738585072014e-308"), std::string_view("4.9e-324"), std::string_view("1e-400"),
        std::string_view("1.7976931348623157e308"), std::string_view("1e309"), std::string_view("-1e309"),
        std::string_view(long_word), std::string_view(many_digits)}) {
    SCOPED_TRACE(word);
    ASSERT_TRUE(argwright::is_decimal_form(word));
    const std::optional<double> expected = argwright::parse_decimal(word);
    const std::optional<double> by_strtod = argwright::parse_decimal_by_strtod(word);
    ASSERT_EQ(by_strtod.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*by_strtod), std::bit_cast<std::uint64_t>(*expected));
    }
  }
}

TEST(EngineValues, NumbersAreStrictDecimal) {
  for (const NumberCase& c : kNumberCases) {
    const bool u64 = c.type == ValueType::kU64;
    SCOPED_TRACE(std::string(u64 ? "u64" : "u32") + " word: '" + c.word + "'");
    const auto parsed = u64 ? run(kTool, {"tool", "fetch", "a", std::string("--count=") + c.word})
                            : run(kTool, {"tool", "tally", c.word, "x"});
    if (c.value) {
      ASSERT_TRUE(parsed->result) << parsed->result.error().message();
      EXPECT_EQ(parsed->matches.root().subcommand()->number(u64 ? "count" : "n"), c.value);
    } else {
      ASSERT_FALSE(parsed->result);
      EXPECT_EQ(parsed->result.error().kind(), argwright::ErrorKind::ValueInvalid);
      EXPECT_EQ(parsed->result.error().word_index(), u64 ? 3u : 2u);
    }
  }
}

TEST(EngineValues, PathReadsBackTheExactBytes) {
  const std::string bytes("\xff\xfe/x\0y", 6);
  const auto parsed = run(kTool, {"tool", "fetch", "a", "--dir", bytes});
  ASSERT_TRUE(parsed->result) << parsed->result.error().message();
  EXPECT_EQ(parsed->matches.root().subcommand()->path("dir"), bytes);
}

TEST(EngineValues, MissingRequiredArgumentsAreAllListed) {
  const auto parsed = run(kTool, {"tool", "tally"});
  ASSERT_FALSE(parsed->result);
  EXPECT_EQ(parsed->result.error().detail(), "the following required arguments were not provided:\n  <N>\n  <LABEL>");
  EXPECT_EQ(parsed->result.error().word_index(), std::nullopt);
}

// Usage lines name the program by the file-name part of the first word.
TEST(EngineProgramName, UsageShowsFileNamePartOfFirstWord) {
  struct Row {
    std::vector<std::string> words;
    const char* usage;
  };
  const Row rows[] = {
      {{"/opt/bin/mytool", "tally"}, "Usage: mytool tally <N> <LABEL>"},
      {{"mytool", "tally"}, "Usage: mytool tally <N> <LABEL>"},
      {{"./relative/dir/t2", "tally"}, "Usage: t2 tally <N> <LABEL>"},
      // No file-name part: the root's own name.
      {{"/opt/bin/", "tally"}, "Usage: tool tally <N> <LABEL>"},
      {{"", "tally"}, "Usage: tool tally <N> <LABEL>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.words[0]);
    const auto parsed = run(kTool, row.words);
    ASSERT_FALSE(parsed->result);
    EXPECT_EQ(line_starting_with(parsed->result.error().message(), "Usage:"), row.usage);
  }
}

TEST(EngineProgramName, EmptyListUsesRootName) {
  const auto parsed = run(kTool, {});
  ASSERT_FALSE(parsed->result);
  EXPECT_EQ(line_starting_with(parsed->result.error().message(), "Usage:"), "Usage: tool [COMMAND]");
}

// Matches are reusable: a second parse into the same object forgets the first.
TEST(EngineMatches, ReparseForgetsEarlierMatches) {
  const std::vector<std::string> first = {"tool", "group", "--verbose", "leaf", "x"};
  const std::vector<std::string> second = {"tool", "note", "t"};
  argwright::Matches matches;
  ASSERT_TRUE(argwright::parse(kTool, std::span<const std::string>(first), matches));
  ASSERT_TRUE(argwright::parse(kTool, std::span<const std::string>(second), matches));
  EXPECT_EQ(render_matches(kTool, matches), R"(tool note title="t" loud=false*)");
}

// The table computed at compile time and the scan of a grammar built at run
// time find the same sub-command for every word: names, aliases, and words
// that differ from one in length, a first or a last letter.
TEST(EngineLookup, TableAgreesWithScan) {
  const argwright::Command scanned = argwright::command(kTool.name, kTool.about).with_subcommands(kTool.subcommands);
  ASSERT_NE(kTool.subcommand_table(), nullptr);
  ASSERT_EQ(scanned.subcommand_table(), nullptr);
  std::vector<std::string> words = {"", "x", "help", "\xff", std::string(300, 'f')};
  for (const argwright::Command& sub : kTool.subcommands) {
    std::vector<std::string_view> names = {sub.name};
    for (const argwright::Alias& alias : sub.aliases) names.push_back(alias.name);
    for (std::string_view name : names) {
      const std::string n(name);
      words.insert(words.end(), {n, n + "x", n.substr(1), n.substr(0, n.size() - 1), "X" + n.substr(1),
                                 n.substr(0, n.size() - 1) + "X"});
    }
  }
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    EXPECT_EQ(argwright::find_subcommand(kTool, word), argwright::find_subcommand(scanned, word));
  }
  EXPECT_EQ(argwright::find_subcommand(kTool, "get"), 0u);
  EXPECT_EQ(argwright::find_subcommand(kTool, "secret"), 5u);
}

// A number chosen among choices reads as that number, given or by default;
// a word chosen among choices is kept as its position too (an enum's
// enumerator).
constexpr std::string_view kSizes[] = {"10", "20"};
constexpr std::string_view kOffsets[] = {"5", "-1"};
constexpr std::string_view kWhen[] = {"auto", "never"};
constexpr argwright::Arg kChosenArgs[] = {
    option("size", "size", "SIZE").with_type(ValueType::kU64).choices(kSizes).default_value("20"),
    option("offset", "offset", "OFFSET").with_type(ValueType::kI32).choices(kOffsets),
    option("when", "when", "WHEN").choices(kWhen).default_value("never"),
};
constexpr auto kChosen = command("t", "T").args<kChosenArgs>();

TEST(EngineValues, ChoicesOfNumbersReadAsNumbers) {
  struct Case {
    std::vector<std::string> words;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> offset;
    std::uint64_t when;  // the position of the word chosen
  };
  const Case cases[] = {
      {{"t"}, 20, std::nullopt, 1},
      {{"t", "--size", "10", "--offset", "-1", "--when", "auto"}, 10, -1, 0},
      {{"t", "--size=20", "--offset=5"}, 20, 5, 1},
  };
  for (const Case& c : cases) {
    const auto parsed = run(kChosen, c.words);
    ASSERT_TRUE(parsed->result) << parsed->result.error().message();
    const argwright::MatchesView view = parsed->matches.root();
    EXPECT_EQ(view.number("size"), c.size) << testing::PrintToString(c.words);
    EXPECT_EQ(view.integer("offset"), c.offset) << testing::PrintToString(c.words);
    EXPECT_EQ(view.find("when")->number, c.when) << testing::PrintToString(c.words);
  }
}

// A grammar built at run time is not checked at compile time: its defaults
// are read by type when declared, in either order of type and default.
// Defaults that are no value of their type: engine_run_time_grammar_test.cpp.
TEST(EngineDefaults, RunTimeGrammarDefaults) {
  const argwright::Arg typed_first[] = {
      argwright::option("n", "n", "N").with_type(argwright::ValueType::kU64).default_value("7")};
  const argwright::Arg default_first[] = {
      argwright::option("n", "n", "N").default_value("7").with_type(argwright::ValueType::kU32)};
  for (std::span<const argwright::Arg> args :
       {std::span<const argwright::Arg>(typed_first), std::span<const argwright::Arg>(default_first)}) {
    const auto parsed = run(argwright::command("t", "T").args(args), {"t"});
    ASSERT_TRUE(parsed->result) << parsed->result.error().message();
    EXPECT_EQ(parsed->matches.root().number("n"), 7u);
  }
}

}  // namespace
}  // namespace engine_test
