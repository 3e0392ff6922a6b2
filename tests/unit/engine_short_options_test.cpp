// Short options as people type them, on a grammar of their own: flags run
// together (`-abc`), the last letter taking a value (`-abo value`,
// `-aboVALUE`), errors that blame one letter of such a word, completion that
// reads the word as the parser does, and options that have only a short or
// only a long name, as help and messages write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "argwright/walk/complete.hpp"
#include "argwright/render/help.hpp"
#include "argwright/check/validate.hpp"
#include "engine_test_support.hpp"

namespace engine_test {
namespace {

using argwright::Arg;
using argwright::Command;
using argwright::ErrorKind;
using argwright::ValueType;

//   sh [OPTIONS] [WORD]        version 1.0
//     -a/--all -b/--brief -c (flags; -c has no long name)
//     -o/--out <OUT>  -n/--num <u64>  -l <LEVEL> (no long name)  -f/--file <path>
//     --dry-run (flag without a short name)
constexpr Arg kShArgs[] = {
    argwright::flag("all", "all", "ALL").with_short('a'),
    argwright::flag("brief", "brief", "BRIEF").with_short('b'),
    argwright::flag("color", "", "COLOR").with_short('c'),
    argwright::option("out", "out", "OUT").with_short('o'),
    argwright::option("num", "num", "NUM").with_short('n').with_type(ValueType::kU64),
    argwright::option("level", "", "LEVEL").with_short('l').with_help("How loud"),
    argwright::option("file", "file", "FILE").with_short('f').with_type(ValueType::kPath),
    argwright::flag("dry_run", "dry-run", "DRY_RUN"),
    argwright::positional("word", "WORD"),
};
constexpr Command kSh = argwright::command("sh", "Short options run together").args<kShArgs>().with_version("1.0");
// The same arguments where no version is set: `V` is no option there.
constexpr Command kShWithoutVersion = argwright::command("sh", "Short options run together").args<kShArgs>();
static_assert(argwright::is_sound(kSh) && argwright::is_sound(kShWithoutVersion));

// The outcome as engine_test::outcome gives it, without the flags that read
// false for being absent.
std::string given(const Command& root, const std::vector<std::string>& words) {
  const auto parsed = run(root, words);
  std::string out = outcome(root, *parsed);
  for (std::size_t at; (at = out.find("=false*")) != std::string::npos;) {
    const std::size_t start = out.rfind(' ', at);
    out.erase(start, at + 7 - start);
  }
  return out;
}

struct ParseCase {
  const char* name;
  std::vector<std::string> words;
  std::string expected;
  const Command* root = &kSh;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ParseCase> kParseCases = {
    // Flags run together, in any order, and with words around them.
    {"Flags", {"sh", "-abc"}, "sh all=true brief=true color=true"},
    {"FlagsInAnyOrder", {"sh", "-ca"}, "sh all=true color=true"},
    {"FlagsAfterAPositional", {"sh", "w", "-ba"}, R"(sh all=true brief=true word="w")"},
    {"FlagsBeforeAPositional", {"sh", "-ba", "w"}, R"(sh all=true brief=true word="w")"},
    {"AfterDoubleDashAWord", {"sh", "--", "-ab"}, R"(sh word="-ab")"},

    // The last letter takes a value: the rest of the word, or the next word.
    {"ValueInTheNextWord", {"sh", "-abo", "x"}, R"(sh all=true brief=true out="x")"},
    {"ValueAttached", {"sh", "-aboVAL"}, R"(sh all=true brief=true out="VAL")"},
    {"ValueAfterEquals", {"sh", "-abo=VAL"}, R"(sh all=true brief=true out="VAL")"},
    {"ValueKeepsLaterEquals", {"sh", "-ao=a=b"}, R"(sh all=true out="a=b")"},
    {"ValueEmptyAfterEquals", {"sh", "-ao="}, R"(sh all=true out="")"},
    {"LettersAfterAValueAreTheValue", {"sh", "-aobc"}, R"(sh all=true out="bc")"},
    {"AttachedValueMayLookLikeOption", {"sh", "-ao-b"}, R"(sh all=true out="-b")"},
    {"HelpLetterAsAttachedValue", {"sh", "-aoh"}, R"(sh all=true out="h")"},
    {"NumberAttached", {"sh", "-an42"}, "sh all=true num=42"},
    {"ValueThenAPositional", {"sh", "-ao", "x", "w"}, R"(sh all=true out="x" word="w")"},
    {"OnlyShortNames", {"sh", "-cl", "loud"}, R"(sh color=true level="loud")"},
    {"PathAttached", {"sh", "-bfd"}, R"(sh brief=true file="d")"},
    // A single option that takes a value reads as it always has.
    {"SingleValueOptionAttached", {"sh", "-oabc"}, R"(sh out="abc")"},

    // Help and version: the first of them in the word answers.
    {"HelpBeforeVersion", {"sh", "-hV"}, "!HelpShown sh"},
    {"VersionBeforeHelp", {"sh", "-Vh"}, "!VersionShown"},
    {"HelpAfterFlags", {"sh", "-abh"}, "!HelpShown sh"},
    {"VersionAfterAFlag", {"sh", "-aV"}, "!VersionShown"},
    {"HelpBeforeAnUnknownLetter", {"sh", "-hz"}, "!HelpShown sh"},
    {"UnknownLetterBeforeHelp", {"sh", "-azh"}, "!ArgumentNotRecognized@1"},
    {"HelpGivenAValue", {"sh", "-h=x"}, "!ValueInvalid@1"},
    {"HelpInAWordGivenAValue", {"sh", "-ah=x"}, "!ValueInvalid@1"},
    {"VersionLetterWithoutVersion", {"sh", "-aV"}, "!ArgumentNotRecognized@1", &kShWithoutVersion},

    // A letter given twice, in one word or across words.
    {"RepeatedInTheWord", {"sh", "-aba"}, "!ArgumentNotRecognized@1"},
    {"RepeatedAcrossWords", {"sh", "-a", "-ba"}, "!ArgumentNotRecognized@2"},
    {"RepeatedAfterTheLongName", {"sh", "--all", "-ba"}, "!ArgumentNotRecognized@2"},
    {"ValueOptionRepeated", {"sh", "-o", "x", "-ao", "y"}, "!ArgumentNotRecognized@3"},

    // Letters that name nothing, flags given values, values missing or invalid.
    {"UnknownLetter", {"sh", "-az"}, "!ArgumentNotRecognized@1"},
    {"UnknownFirstLetter", {"sh", "-za"}, "!ArgumentNotRecognized@1"},
    {"DigitAfterAFlag", {"sh", "-a5"}, "!ArgumentNotRecognized@1"},
    {"NulAfterAFlag", {"sh", std::string("-a\0b", 4)}, "!ArgumentNotRecognized@1"},
    {"FlagGivenAValue", {"sh", "-a=x"}, "!ValueInvalid@1"},
    {"FlagInAWordGivenAValue", {"sh", "-ab=x"}, "!ValueInvalid@1"},
    {"ValueMissingAtTheEnd", {"sh", "-ao"}, "!ValueInvalid@1"},
    {"ValueMissingBeforeAnOption", {"sh", "-ao", "-b"}, "!ValueInvalid@1"},
    {"InvalidNumberAttached", {"sh", "-anx"}, "!ValueInvalid@1"},
    {"InvalidNumberInTheNextWord", {"sh", "-an", "x"}, "!ValueInvalid@2"},
    {"EmptyPathAfterEquals", {"sh", "-af="}, "!ValueInvalid@1"},
};

class ShortOptionsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ShortOptionsParse, Outcome) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(given(*c.root, c.words), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortOptionsParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

argwright::Error error_of(const Command& root, std::vector<std::string> words) {
  auto parsed = run(root, std::move(words));
  if (parsed->result) ADD_FAILURE() << "parsed: " << render_matches(root, parsed->matches);
  return parsed->result ? argwright::Error::usage(ErrorKind::ValueInvalid, "<parsed>", {}) : parsed->result.error();
}

TEST(ShortOptionsError, ExactTextOfAnUnknownLetter) {
  const argwright::Error e = error_of(kSh, {"sh", "w", "-abz", "x"});
  EXPECT_EQ(e.kind(), ErrorKind::ArgumentNotRecognized);
  EXPECT_EQ(e.word_index(), 2u);
  EXPECT_EQ(e.word_part().offset, 3u);
  EXPECT_EQ(e.word_part().length, 1u);
  EXPECT_EQ(e.message(),
            "error: unexpected argument '-z' found\n"
            "\n"
            "  sh w -abz x\n"
            "          ^\n"
            "\n"
            "  tip: '-z' is not an option of 'sh', whose short options are '-a', '-b', '-c', '-o', '-n', '-l', '-f', "
            "'-h' and '-V'\n"
            "\n"
            "Usage: sh [OPTIONS] [WORD]\n"
            "\n"
            "For more information, try '--help'.\n");
  EXPECT_TRUE(e.suggestions().empty());
}

// Where the carets stand, and what the message says, for each fault in a
// word of short options.
struct CaretCase {
  const char* name;
  std::vector<std::string> words;
  const char* detail;
  const char* context;  // the context line, without its indent
  const char* carets;   // the caret line, without its indent
};

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CaretCase> kCaretCases = {
    {"Repeated", {"sh", "-aba"}, "the argument '--all' cannot be used multiple times", "sh -aba", "      ^"},
    {"FlagGivenAValue", {"sh", "-ab=x"}, "unexpected value 'x' for '--brief' found; no more were expected",
     "sh -ab=x", "     ^^^"},
    {"HelpGivenAValue", {"sh", "-ah=x"}, "unexpected value 'x' for '-h' found; no more were expected", "sh -ah=x",
     "     ^^^"},
    {"ValueMissing", {"sh", "-ao"}, "a value is required for '--out <OUT>' but none was supplied", "sh -ao",
     "     ^"},
    {"InvalidAttachedNumber", {"sh", "-anx"},
     "invalid value 'x' for '--num <NUM>': expected a decimal number from 0 to 18446744073709551615", "sh -anx",
     "     ^^"},
    // A value in a word of its own is blamed as a word.
    {"InvalidNumberInTheNextWord", {"sh", "-an", "x"},
     "invalid value 'x' for '--num <NUM>': expected a decimal number from 0 to 18446744073709551615", "sh -an x",
     "       ^"},
    // A letter is shown as the escaping renders it, a character of several bytes whole.
    {"MultibyteLetter", {"sh", "-a\xc3\xa9"}, "unexpected argument '-\xc3\xa9' found", "sh -a\xc3\xa9", "     ^"},
    {"ControlLetter", {"sh", "-a\x1b"}, "unexpected argument '-\\u{1b}' found", "sh -a\\u{1b}", "     ^^^^^^"},
    {"InvalidByte", {"sh", "-a\xff" "b"}, "unexpected argument '-\\xff' found", "sh -a\\xffb", "     ^^^^"},
    // A word with a blank is quoted as a whole.
    {"BlankLetter", {"sh", "-ab c"}, "unexpected argument '- ' found", "sh \"-ab c\"", "       ^"},
    // An unknown first letter blames the word, which may be a value.
    // An unknown first letter is blamed alone, as a later one is.
    {"UnknownFirstLetter", {"sh", "-za"}, "unexpected argument '-z' found", "sh -za", "    ^"},
};

class ShortOptionsCarets : public testing::TestWithParam<CaretCase> {};

TEST_P(ShortOptionsCarets, StandUnderTheLetterAtFault) {
  const CaretCase& c = GetParam();
  const argwright::Error e = error_of(kSh, c.words);
  EXPECT_EQ(e.detail(), c.detail);
  EXPECT_EQ(line_starting_with(e.message(), "  sh "), "  " + std::string(c.context)) << e.message();
  EXPECT_EQ(line_starting_with(e.message(), "   "), "  " + std::string(c.carets)) << e.message();
}

INSTANTIATE_TEST_SUITE_P(Table, ShortOptionsCarets, testing::ValuesIn(kCaretCases),
                         [](const testing::TestParamInfo<CaretCase>& p) { return std::string(p.param.name); });

// An option with only a short name, or only a long one, is written with the
// name it has wherever a message names it.
TEST(ShortOptionsError, OptionsWithOneNameReadRightInMessages) {
  EXPECT_EQ(error_of(kSh, {"sh", "-l"}).detail(), "a value is required for '-l <LEVEL>' but none was supplied");
  EXPECT_EQ(error_of(kSh, {"sh", "-c", "-c"}).detail(), "the argument '-c' cannot be used multiple times");
  EXPECT_EQ(error_of(kSh, {"sh", "--dry-run=1"}).detail(),
            "unexpected value '1' for '--dry-run' found; no more were expected");
  const argwright::Error tip = error_of(kSh, {"sh", "-l", "--x"});
  EXPECT_EQ(line_starting_with(tip.message(), "  tip:"), "  tip: to pass '--x' as the value, use '-l=--x'");
  ASSERT_EQ(tip.suggestions().size(), 1u);
  EXPECT_EQ(tip.suggestions()[0], "-l=--x");
}

// Short-only options start where the short names do, long-only ones where
// the long names do.
TEST(ShortOptionsHelp, OptionsWithOneNameAreAligned) {
  const argwright::Error e = error_of(kSh, {"sh", "--help"});
  EXPECT_EQ(e.kind(), ErrorKind::HelpShown);
  EXPECT_EQ(e.message(),
            "Short options run together\n"
            "\n"
            "Usage: sh [OPTIONS] [WORD]\n"
            "\n"
            "Arguments:\n"
            "  [WORD]\n"
            "\n"
            "Options:\n"
            "  -a, --all\n"
            "  -b, --brief\n"
            "  -c\n"
            "  -o, --out <OUT>\n"
            "  -n, --num <NUM>\n"
            "  -l <LEVEL>         How loud\n"
            "  -f, --file <FILE>\n"
            "      --dry-run\n"
            "  -h, --help         Print help\n"
            "  -V, --version      Print version\n");
}

TEST(ShortOptionsSpelling, EveryFormOfEveryKindOfName) {
  struct Row {
    const Arg& arg;
    argwright::OptionNames names;
    const char* spelled;
    const char* name;
  };
  using N = argwright::OptionNames;
  const Arg& both = kShArgs[3];        // -o/--out <OUT>
  const Arg& short_only = kShArgs[5];  // -l <LEVEL>
  const Arg& long_only = kShArgs[7];   // --dry-run
  const Row rows[] = {
      {both, N::kPreferred, "--out <OUT>", "--out"},    {both, N::kEvery, "-o, --out <OUT>", "-o, --out"},
      {both, N::kLong, "--out <OUT>", "--out"},         {both, N::kShort, "-o <OUT>", "-o"},
      {short_only, N::kPreferred, "-l <LEVEL>", "-l"},  {short_only, N::kEvery, "-l <LEVEL>", "-l"},
      {short_only, N::kLong, "", ""},                   {short_only, N::kShort, "-l <LEVEL>", "-l"},
      {long_only, N::kPreferred, "--dry-run", "--dry-run"}, {long_only, N::kEvery, "--dry-run", "--dry-run"},
      {long_only, N::kLong, "--dry-run", "--dry-run"},  {long_only, N::kShort, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.arg.id) + " " + std::to_string(static_cast<int>(row.names)));
    EXPECT_EQ(argwright::spell_option(row.arg, row.names), row.spelled);
    EXPECT_EQ(argwright::option_name(row.arg, row.names), row.name);
  }
  EXPECT_EQ(argwright::describe_arg(short_only), "-l <LEVEL>");
}

// What completion offers after words of short options: the candidates
// sorted, then "files:PREFIX" and "value:NAME" as in engine_complete_test.
std::string offered(const std::vector<std::string>& words) {
  const argwright::Completion completion = argwright::complete(kSh, std::span<const std::string>(words));
  std::vector<std::string> names;
  for (const argwright::Candidate& c : completion.candidates) names.push_back(c.word);
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  if (completion.files) out += (out.empty() ? "" : " ") + std::string("files:") + std::string(completion.file_prefix);
  if (!completion.value_name.empty()) out += (out.empty() ? "" : " ") + std::string("value:") + std::string(completion.value_name);
  return out;
}

struct CompleteCase {
  const char* name;
  std::vector<std::string> words;
  std::string expected;
};

void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CompleteCase> kCompleteCases = {
    {"AllOptions", {"sh", "-"}, "--all --brief --dry-run --file --help --num --out --version -V -a -b -c -f -h -l -n -o"},
    // Letters given in a word are not offered again, by either name.
    {"AfterFlags", {"sh", "-ab", "-"}, "--dry-run --file --help --num --out --version -V -c -f -h -l -n -o"},
    {"AfterAValueInTheNextWord", {"sh", "-co", "x", "--"}, "--all --brief --dry-run --file --help --num --version"},
    {"AfterAnAttachedValue", {"sh", "-coxyz", "--"}, "--all --brief --dry-run --file --help --num --version"},
    {"PositionalAfterFlags", {"sh", "-ab", ""}, "value:WORD"},
    // The value of the last letter is due next.
    {"ValueDue", {"sh", "-an", ""}, "value:NUM"},
    {"PathDue", {"sh", "-af", ""}, "files: value:FILE"},
    {"OptionLikeWordIsTheDueValue", {"sh", "-ao", "-"}, "value:OUT"},
    // The word under the cursor: a file name for the value attached to its last letter.
    {"AttachedPath", {"sh", "-afsr"}, "files:-af value:FILE"},
    {"AttachedPathAfterEquals", {"sh", "-af=sr"}, "files:-af= value:FILE"},
    {"AttachedText", {"sh", "-boab"}, "value:OUT"},
    {"FlagsUnderTheCursor", {"sh", "-ab"}, ""},
    {"AttachedPathOfAGivenOption", {"sh", "-f", "x", "-afsr"}, ""},
    {"RepeatedUnderTheCursor", {"sh", "-aafsr"}, ""},
    {"HelpUnderTheCursor", {"sh", "-hfsr"}, ""},
    // What the parser rejects before the cursor leaves nothing.
    {"Repeated", {"sh", "-aa", "-"}, ""},
    {"RepeatedAcrossWords", {"sh", "-a", "-ba", "-"}, ""},
    {"UnknownLetter", {"sh", "-az", "-"}, ""},
    {"FlagGivenAValue", {"sh", "-ab=x", ""}, ""},
    {"HelpFirst", {"sh", "-hV", ""}, ""},
    {"VersionInTheWord", {"sh", "-aV", ""}, ""},
    {"ValueMissing", {"sh", "-ao", "-b", ""}, ""},
    {"InvalidAttachedNumber", {"sh", "-anx", ""}, ""},
};

class ShortOptionsComplete : public testing::TestWithParam<CompleteCase> {};

TEST_P(ShortOptionsComplete, Offers) { EXPECT_EQ(offered(GetParam().words), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, ShortOptionsComplete, testing::ValuesIn(kCompleteCases),
                         [](const testing::TestParamInfo<CompleteCase>& p) { return std::string(p.param.name); });

// Every word offered after words of short options, put under the cursor,
// parses on: the parser neither rejects it nor anything before it.
TEST(ShortOptionsComplete, OffersOnlyWhatTheParserAccepts) {
  const std::vector<std::vector<std::string>> lines = {
      {"sh", "-"}, {"sh", "-ab", "-"}, {"sh", "-co", "x", "-"}, {"sh", "-coxyz", "-"}, {"sh", "-bn5", "-"},
  };
  for (const auto& line : lines) {
    const auto completion = argwright::complete(kSh, std::span<const std::string>(line));
    EXPECT_FALSE(completion.candidates.empty()) << testing::PrintToString(line);
    for (const argwright::Candidate& candidate : completion.candidates) {
      std::vector<std::string> words = line;
      words.back() = candidate.word;
      words.push_back("1");
      const auto parsed = run(kSh, words);
      if (parsed->result) continue;
      const argwright::ErrorKind kind = parsed->result.error().kind();
      EXPECT_TRUE(kind == ErrorKind::HelpShown || kind == ErrorKind::VersionShown)
          << candidate.word << " in " << testing::PrintToString(line) << ": " << parsed->result.error().message();
    }
  }
}

}  // namespace
}  // namespace engine_test
