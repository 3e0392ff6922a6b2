// Completion on the small test grammar of "test_grammar.hpp".
//
// One table of word lists (the last word is the one under the cursor) and
// what completion offers: the candidates sorted, then "files:PREFIX" when a
// file name is due and "value:NAME" when a value is. A second test holds
// completion to the parser: every word it offers is one the parser accepts
// in that place.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/walk/complete.hpp"
#include "engine_test_support.hpp"
#include "test_grammar.hpp"
#include "../frontend/kinds_grammar.hpp"

namespace engine_test {
namespace {

struct CompleteCase {
  const char* name;
  std::vector<std::string> words;
  std::string expected;
};

void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

std::string offered_by(const argwright::Command& root, const std::vector<std::string>& words) {
  const argwright::Completion completion = argwright::complete(root, std::span<const std::string>(words));
  std::vector<std::string> names;
  for (const argwright::Candidate& c : completion.candidates) names.push_back(c.word);
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  if (completion.files) out += (out.empty() ? "" : " ") + std::string("files:") + std::string(completion.file_prefix);
  if (completion.directories) out += (out.empty() ? "" : " ") + std::string("dirs:") + completion.file_prefix;
  if (!completion.value_name.empty()) out += (out.empty() ? "" : " ") + std::string("value:") + std::string(completion.value_name);
  return out;
}

const std::vector<CompleteCase> kCompleteCases = {
    // Command position: shown names and `help`, filtered by what is typed.
    {"AllCommands", {"tool", ""}, "box fetch get group help note tally"},
    {"Prefix", {"tool", "g"}, "get group"},
    {"HiddenNeverOffered", {"tool", "se"}, ""},
    {"HiddenAliasNeverOffered", {"tool", "gr"}, "group"},
    {"RootOptions", {"tool", "-"}, "--help --version -V -h"},
    {"NoVersionBelowRoot", {"tool", "tally", "-"}, "--help -h"},
    {"NestedCommands", {"tool", "group", ""}, "help leaf"},
    {"NestedAfterParentOption", {"tool", "group", "--verbose", "l"}, "leaf"},
    {"NestedOptions", {"tool", "group", "--"}, "--help --verbose"},
    {"TooShort", {"tool"}, ""},
    {"Empty", {}, ""},

    // Aliases and hidden commands typed in full are followed.
    {"ShownAliasFollowed", {"tool", "get", "--f"}, "--force"},
    {"HiddenAliasFollowed", {"tool", "grab", "--f"}, "--force"},
    {"HiddenCommandFollowed", {"tool", "secret", "-"}, "--help -h"},
    {"HiddenLeafFollowed", {"tool", "group", "ghost", "-"}, "--help -h"},

    // Options: each once, either spelling counting; help always.
    {"Options", {"tool", "fetch", "a", "-"}, "--count --dir --force --help --message -h -m"},
    {"GivenLongNotAgain", {"tool", "fetch", "--force", "a", "--"}, "--count --dir --help --message"},
    {"GivenShortHidesLong", {"tool", "fetch", "-m", "x", "a", "-"}, "--count --dir --force --help -h"},
    {"GivenAttachedHidesBoth", {"tool", "fetch", "-mx", "a", "-"}, "--count --dir --force --help -h"},
    {"GivenWithEquals", {"tool", "fetch", "--count=3", "--c"}, ""},
    {"ValueSkipped", {"tool", "fetch", "--count", "3", "a", "b", "--f"}, "--force"},

    // Values: a path completes file names, anything else offers nothing.
    {"PathValue", {"tool", "fetch", "--dir", ""}, "files: value:DIR"},
    {"PathValueAttached", {"tool", "fetch", "--dir=sr"}, "files:--dir= value:DIR"},
    {"NumberValue", {"tool", "fetch", "--count", ""}, "value:COUNT"},
    {"ShortValueNextWord", {"tool", "fetch", "-m", "-"}, "value:MESSAGE"},
    {"ShortAttachedText", {"tool", "fetch", "-mhi"}, "value:MESSAGE"},
    {"FlagTakesNoValue", {"tool", "fetch", "--force=x"}, ""},
    {"Positional", {"tool", "tally", ""}, "value:N"},
    {"SecondPositional", {"tool", "tally", "3", ""}, "value:LABEL"},
    {"NoPositionalLeft", {"tool", "tally", "3", "x", ""}, ""},

    // `--` ends options; a trailing list takes every word once started.
    {"NoOptionsAfterDashDash", {"tool", "fetch", "a", "--", "-"}, "value:TARGET"},
    {"NoCommandsAfterDashDash", {"tool", "--", ""}, ""},
    {"OptionsBeforeTrailing", {"tool", "note", "t", "--l"}, "--loud"},
    {"NothingInTrailing", {"tool", "note", "t", "w", "-"}, "value:WORDS"},

    // `help` completes command names at any depth, and nothing else; `help`
    // itself where a command with sub-commands is named, as the parser takes
    // `help help` (the help command's own help) there.
    {"Help", {"tool", "help", ""}, "box fetch get group help note tally"},
    {"HelpNested", {"tool", "help", "group", ""}, "help leaf"},
    {"HelpOfLeaf", {"tool", "help", "tally", ""}, ""},
    {"HelpNoOptions", {"tool", "help", "-"}, ""},
    {"NestedHelp", {"tool", "group", "help", "l"}, "leaf"},
    {"NothingAfterHelpHelp", {"tool", "help", "help", ""}, ""},

    // What the parser rejects before the cursor leaves nothing.
    {"UnknownCommand", {"tool", "fet", ""}, ""},
    {"UnknownOption", {"tool", "fetch", "--bogus", "-"}, ""},
    {"RepeatedOption", {"tool", "fetch", "--force", "--force", "-"}, ""},
    {"BadNumber", {"tool", "tally", "x", ""}, ""},
    {"BadOptionNumber", {"tool", "fetch", "--count", "x", "-"}, ""},
    {"MissingValue", {"tool", "fetch", "--count", "--force", "-"}, ""},
    {"AfterHelpOption", {"tool", "fetch", "--help", "-"}, ""},
    {"UnexpectedPositional", {"tool", "tally", "1", "a", "b", ""}, ""},
};

class CompleteTable : public testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteTable, Offers) { EXPECT_EQ(offered_by(kTool, GetParam().words), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Engine, CompleteTable, testing::ValuesIn(kCompleteCases),
                         [](const testing::TestParamInfo<CompleteCase>& param) { return std::string(param.param.name); });

// The grammar of every kind of argument (see "kinds_grammar.hpp"): what a
// person is offered for each kind, "dirs:PREFIX" where only directory
// names are due.
const std::vector<CompleteCase> kKindsCases = {
    // Choices, in a word of their own or attached after any name, shown or
    // hidden; an optional value only attached.
    {"Choices", {"kinds", "sync", "--mode", ""}, "fast safe value:MODE"},
    {"ChoicesAttached", {"kinds", "sync", "--mode=s"}, "--mode=safe value:MODE"},
    {"ChoicesAfterShownAlias", {"kinds", "sync", "--method=f"}, "--method=fast value:MODE"},
    {"ChoicesAfterHiddenAlias", {"kinds", "sync", "--how="}, "--how=fast --how=safe value:MODE"},
    {"OptionalValueAttached", {"kinds", "--color="}, "--color=always --color=auto --color=never value:WHEN"},
    {"OptionalValueAloneLeavesTheNextWord", {"kinds", "--color", ""}, "help remote sync"},

    // A directory value asks for directories only; a path for any file.
    {"DirectoryValue", {"kinds", "sync", "--dir", ""}, "dirs: value:DIR"},
    {"DirectoryValueAttached", {"kinds", "sync", "--dir=no"}, "dirs:--dir= value:DIR"},
    {"PathPositional", {"kinds", "sync", ""}, "files: value:SOURCE"},

    // Every name help shows, and no hidden alias.
    {"RootOptions", {"kinds", "-"}, "--color --colour --help --no-pager --pager --verbose --version -V -h -v"},
    {"HiddenAliasNeverOffered", {"kinds", "sync", "--h"}, "--help"},
    {"NegatableBothWays", {"kinds", "sync", "--"},
     "--color --colour --dir --exclude --help --method --mode --no-progress --progress --token --verbose"},

    // Given once: repeated options, counts and negatable flags again, the
    // others not, by whichever name they were given.
    {"RepeatedAgain", {"kinds", "sync", "-x", "a", "--exclude=b", "--e"}, "--exclude"},
    {"CountAgain", {"kinds", "-vv", "--verb"}, "--verbose"},
    {"NegatableAgain", {"kinds", "sync", "--no-progress", "--p"}, "--progress"},
    {"GivenNotAgain", {"kinds", "sync", "--dir", "d", "--token", "t", "--progress", "--d"}, ""},
    {"AliasGivenHidesEveryName", {"kinds", "sync", "--method", "fast", "--m"}, ""},
    {"HiddenAliasGivenHidesEveryName", {"kinds", "sync", "--how", "fast", "--m"}, ""},

    // Global options below the commands declaring them, from every level,
    // until given above or below; a sibling's never.
    {"GlobalsFromEveryLevel", {"kinds", "remote", "add", "u", "-"},
     "--color --colour --help --host --token --verbose -h -v"},
    {"GlobalsGivenAbove", {"kinds", "--colour", "remote", "--host", "h", "add", "--"}, "--help --token --verbose"},
    {"GlobalGivenBelow", {"kinds", "remote", "add", "--color=never", "--c"}, ""},
    {"GlobalCountAgainBelow", {"kinds", "-v", "sync", "-v", "--v"}, "--verbose"},
    {"GlobalValueBelow", {"kinds", "sync", "--colour=n"}, "--colour=never value:WHEN"},
    {"NoGlobalOfASibling", {"kinds", "sync", "--ho"}, ""},
};

class CompleteKindsTable : public testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteKindsTable, Offers) { EXPECT_EQ(offered_by(kinds::kKindsRoot, GetParam().words), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Engine, CompleteKindsTable, testing::ValuesIn(kKindsCases),
                         [](const testing::TestParamInfo<CompleteCase>& param) { return std::string(param.param.name); });

// The vocabulary beyond one value once, as completion offers it:
//   tool [-V/--verbose (global)] [--[no-]color (aliases: colour shown, colr hidden)] <COMMAND>
//     run [-1] [--mode <auto|-x|-1>] [KIND: auto|-x|-1] [-- REST: auto|-x|-1]    version 1.0
constexpr argwright::Alias kColorAliases[] = {{"colour", true}, {"colr", false}};
constexpr std::string_view kModes[] = {"auto", "-x", "-1"};
constexpr Arg kVocabularyArgs[] = {flag("verbose", "verbose").with_short('V').global(),
                                   flag("color", "color").negatable().aliases(kColorAliases)};
constexpr Arg kVocabularyRunArgs[] = {flag("one", "one").with_short('1'), option("mode", "mode", "MODE").choices(kModes),
                                      positional("kind", "KIND").choices(kModes),
                                      positional("rest", "REST").choices(kModes).last()};
constexpr argwright::Command kVocabularySubcommands[] = {
    command("run", "Run").args<kVocabularyRunArgs>().with_version("1.0")};
constexpr auto kVocabulary =
    command("tool", "").args<kVocabularyArgs>().with_subcommands<kVocabularySubcommands>().require_subcommand();

const std::vector<CompleteCase> kVocabularyCases = {
    // A negatable flag's `--no-` form and shown aliases, never hidden ones.
    {"NegationAndShownAliases", {"tool", "-"}, "--color --colour --help --no-color --no-colour --verbose -V -h"},
    // A command below a global option takes it too, once, and the name it
    // takes is not the engine's there (-V is not the version).
    {"GlobalBelow", {"tool", "run", "-"}, "--help --mode --one --verbose --version -1 -V -h"},
    {"GlobalGivenAbove", {"tool", "-V", "run", "-"}, "--help --mode --one --version -1 -h"},
    // A choice is offered where the parser reads it as a value: a word of
    // its own that looks like an option is one; `-1` is one where a digit
    // names an option, but not as an option's value.
    {"OptionValueChoices", {"tool", "run", "--mode", ""}, "-1 auto value:MODE"},
    {"AttachedValueChoices", {"tool", "run", "--mode="}, "--mode=-1 --mode=-x --mode=auto value:MODE"},
    {"PositionalChoices", {"tool", "run", ""}, "auto value:KIND"},
    {"PositionalChoicesAfterDashDash", {"tool", "run", "--", ""}, "-1 -x auto value:REST"},
    // The positional given after `--` takes one word.
    {"NothingAfterLast", {"tool", "run", "--", "auto", ""}, ""},
};

class CompleteVocabulary : public testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteVocabulary, Offers) { EXPECT_EQ(offered_by(kVocabulary, GetParam().words), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Engine, CompleteVocabulary, testing::ValuesIn(kVocabularyCases),
                         [](const testing::TestParamInfo<CompleteCase>& param) { return std::string(param.param.name); });

TEST(Complete, DescribesWithTheGrammarsTexts) {
  const auto completion =
      argwright::complete(kTool, std::span<const std::string>(std::vector<std::string>{"tool", "f"}));
  ASSERT_EQ(completion.candidates.size(), 1u);
  EXPECT_EQ(completion.candidates[0].description, "Copy a source to a target");
  const std::vector<std::string> words{"tool", "fetch", "--fo"};
  const auto option = argwright::complete(kTool, std::span<const std::string>(words));
  ASSERT_EQ(option.candidates.size(), 1u);
  EXPECT_EQ(option.candidates[0].description, "Overwrite the target");
}

// A completion owns what it holds but the grammar's texts: the words it was
// asked about may be gone before it is read (AddressSanitizer watches).
argwright::Completion complete_built_words() {
  const std::vector<std::string> words{"tool", "fetch", std::string("--dir=") + "sr"};
  return argwright::complete(kTool, words);
}

TEST(Complete, OutlivesTheWordsItWasAskedAbout) {
  const argwright::Completion completion = complete_built_words();
  EXPECT_TRUE(completion.files);
  EXPECT_EQ(completion.file_prefix, "--dir=");
}

// Every offered word, put in place of the word under the cursor, gets past
// the parser's recognition: no "unrecognized" error points at it, and no
// "used multiple times" either.
void expect_offers_only_what_the_parser_accepts(const argwright::Command& root,
                                                const std::vector<std::vector<std::string>>& lines) {
  for (const auto& line : lines) {
    const auto completion = argwright::complete(root, std::span<const std::string>(line));
    EXPECT_FALSE(completion.candidates.empty()) << testing::PrintToString(line);
    for (const argwright::Candidate& candidate : completion.candidates) {
      std::vector<std::string> words = line;
      words.back() = candidate.word;
      // A value the option would take next is supplied, so that the line can parse on.
      words.push_back("1");
      const auto parsed = run(root, words);
      if (parsed->result) continue;
      const argwright::Error& e = parsed->result.error();
      const bool unrecognized = e.kind() == argwright::ErrorKind::CommandNotRecognized ||
                                e.kind() == argwright::ErrorKind::ArgumentNotRecognized;
      EXPECT_FALSE(unrecognized && e.word_index() == line.size() - 1)
          << candidate.word << " in " << testing::PrintToString(line) << ": " << e.message();
    }
  }
}

TEST(Complete, OffersOnlyWhatTheParserAccepts) {
  expect_offers_only_what_the_parser_accepts(
      kTool, {
                 {"tool", ""},          {"tool", "-"},          {"tool", "group", ""},
                 {"tool", "help", ""},  {"tool", "fetch", "a", "-"}, {"tool", "get", "-m", "x", "a", "-"},
                 {"tool", "note", "t", "-"}, {"tool", "group", "--verbose", ""}, {"tool", "box", "-"},
             });
  expect_offers_only_what_the_parser_accepts(
      kinds::kKindsRoot, {
                             {"kinds", "-"},
                             {"kinds", "-v", "--pager", "-"},
                             {"kinds", "sync", "s", "-x", "a", "--no-progress", "-"},
                             {"kinds", "sync", "s", "--mode="},
                             {"kinds", "--color="},
                             {"kinds", "-v", "remote", "--host", "h", "add", "u", "-"},
                             {"kinds", "remote", "add", "u", "-v", "--"},
                         });
}

// A command's own arguments end where its sub-command begins, but the
// parser reports one still missing only after the words below, which may ask
// for help: completion, the parser's walk, goes on below as well, and only
// before the sub-command is the missing argument offered.
constexpr Arg kNeedsArgs[] = {option("level", "level", "LEVEL").required()};
constexpr Arg kInnerArgs[] = {flag("quiet", "quiet", "QUIET")};
constexpr argwright::Command kNeedsSubcommands[] = {command("inner", "A sub-command").args<kInnerArgs>()};
constexpr auto kNeeds = command("needs", "").args<kNeedsArgs>().with_subcommands<kNeedsSubcommands>();

TEST(Complete, BelowASubcommandWhoseParentMissesARequiredArgument) {
  auto offered_by_needs = [](std::vector<std::string> words) {
    std::string out;
    for (const argwright::Candidate& c : argwright::complete(kNeeds, std::span<const std::string>(words)).candidates)
      out += (out.empty() ? "" : " ") + c.word;
    return out;
  };
  EXPECT_EQ(offered_by_needs({"needs", "inner", "--"}), "--quiet --help");
  EXPECT_EQ(offered_by_needs({"needs", "--level", "1", "inner", "--"}), "--quiet --help");
  // Before the sub-command the argument may still come.
  EXPECT_EQ(offered_by_needs({"needs", "--"}), "--level --help");
  // The parser agrees: help below answers, and anything else reports the argument.
  const std::vector<std::string> help = {"needs", "inner", "--help"};
  const std::vector<std::string> quiet = {"needs", "inner", "--quiet"};
  argwright::Matches matches;
  EXPECT_EQ(argwright::parse(kNeeds, help, matches).error().kind(), argwright::ErrorKind::HelpShown);
  EXPECT_EQ(argwright::parse(kNeeds, quiet, matches).error().kind(), argwright::ErrorKind::RequiredValueMissing);
}

// The vocabulary beyond one value once: an option is offered by every name
// help shows, repeated options, counts and negatable flags again once given,
// global options of the commands above below them, and a folder's value as
// folders only.
constexpr argwright::Alias kExtractAliases[] = {{"get", true}, {"take", false}};
constexpr Arg kPackArgs[] = {
    argwright::flag<"extract">().with_short('x').aliases(kExtractAliases),
    argwright::flag<"recursion">().negatable(),
    argwright::option<"exclude">().repeated(),
    argwright::count<"quiet">().with_short('q'),
    argwright::option<"into">().value_hint(argwright::ValueHint::kDirectory),
};
constexpr Arg kPackerArgs[] = {
    argwright::count<"verbose">().with_short('v').global(),
    argwright::option<"color">().optional_value("always").global(),
    argwright::flag<"dry_run">(),
};
constexpr argwright::Command kPackerCommands[] = {command("pack", "Pack").args<kPackArgs>()};
constexpr auto kPacker = command("packer", "").args<kPackerArgs>().with_subcommands<kPackerCommands>();

TEST(Complete, OffersEveryNameOfTheVocabulary) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;  // sorted; "dirs:PREFIX" or "files:PREFIX" when a name is due
  };
  const Case cases[] = {
      // The hidden alias and the root's own --dry-run are not offered below it.
      {{"packer", "pack", "-"},
       "--color --exclude --extract --get --help --into --no-recursion --quiet --recursion --verbose -h -q -v -x"},
      {{"packer", "pack", "--no"}, "--no-recursion"},
      {{"packer", "-"}, "--color --dry-run --help --verbose -h -v"},
      // Given once: the flag and the global option with a value are not offered again.
      {{"packer", "--color", "pack", "-x", "--exclude", "a", "--no-recursion", "-qv", "-"},
       "--exclude --help --into --no-recursion --quiet --recursion --verbose -h -q -v"},
      {{"packer", "pack", "--into", ""}, "dirs:"},
      {{"packer", "pack", "--into=sr"}, "dirs:--into="},
  };
  for (const Case& c : cases) {
    const argwright::Completion completion = argwright::complete(kPacker, std::span<const std::string>(c.words));
    std::vector<std::string> names;
    for (const argwright::Candidate& candidate : completion.candidates) names.push_back(candidate.word);
    std::sort(names.begin(), names.end());
    if (completion.files || completion.directories)
      names.push_back((completion.directories ? "dirs:" : "files:") + completion.file_prefix);
    std::string got;
    for (const std::string& name : names) got += (got.empty() ? "" : " ") + name;
    EXPECT_EQ(got, c.expected) << testing::PrintToString(c.words);
    // What is offered is a name the parser takes there.
    for (const argwright::Candidate& candidate : completion.candidates) {
      std::vector<std::string> words = c.words;
      words.back() = candidate.word;
      const auto parsed = run(kPacker, words);
      if (parsed->result) continue;
      const argwright::Error& e = parsed->result.error();
      EXPECT_FALSE(e.kind() == argwright::ErrorKind::ArgumentNotRecognized && e.word_index() == words.size() - 1)
          << candidate.word << ": " << e.message();
    }
  }
}

}  // namespace
}  // namespace engine_test
