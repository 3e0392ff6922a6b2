// Compile-time checks of declared grammars.
//
// Each declaration mistake below must be caught by its own predicate and by
// no other: `failed_checks` names every predicate that rejects a grammar, so
// a predicate that is too lax or too eager both fail to compile here.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/check/validate.hpp"
#include "test_grammar.hpp"

namespace {

using argwright::Alias;
using argwright::Arg;
using argwright::Command;
using argwright::command;
using argwright::flag;
using argwright::option;
using argwright::positional;
using argwright::ValueType;

enum Check : unsigned {
  kNames = 1u << 0,
  kArguments = 1u << 1,
  kPositionals = 1u << 2,
  kValues = 1u << 3,
  kLimits = 1u << 4,
};

constexpr unsigned failed_checks(const Command& root) {
  unsigned failed = 0;
  if (!argwright::names_are_unique(root)) failed |= kNames;
  if (!argwright::arguments_are_unique(root)) failed |= kArguments;
  if (!argwright::positionals_are_ordered(root)) failed |= kPositionals;
  if (!argwright::values_are_consistent(root)) failed |= kValues;
  if (!argwright::fits_limits(root)) failed |= kLimits;
  // is_sound must agree with the predicates it combines.
  if (argwright::is_sound(root) != (failed == 0)) failed |= 1u << 31;
  return failed;
}

// "s0" to "s99", for commands with many siblings.
constexpr auto kSiblingNameText = [] {
  std::array<std::array<char, 4>, 100> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i][0] = 's';
    if (i < 10) {
      out[i][1] = static_cast<char>('0' + i);
    } else {
      out[i][1] = static_cast<char>('0' + i / 10);
      out[i][2] = static_cast<char>('0' + i % 10);
    }
  }
  return out;
}();
constexpr auto kSiblingNames = [] {
  std::array<std::string_view, 100> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::string_view(kSiblingNameText[i].data(), i < 10 ? 2 : 3);
  return out;
}();

constexpr Command with_subs(std::span<const Command> subs) { return command("root", "Root").with_subcommands(subs); }
constexpr Command with_args(std::span<const Arg> args) { return command("root", "Root").args(args); }

// The test grammar must pass (kiv's grammar asserts its own soundness).
static_assert(failed_checks(engine_test::kTool) == 0);

// --- Names -----------------------------------------------------------------

constexpr Command kSameName[] = {command("a", "First"), command("a", "Second")};
static_assert(failed_checks(with_subs(kSameName)) == kNames);

constexpr Alias kDeliver[] = {{"deliver", false}};
constexpr Command kNameIsSiblingsAlias[] = {command("send", "Send").with_aliases(kDeliver), command("deliver", "Deliver")};
static_assert(failed_checks(with_subs(kNameIsSiblingsAlias)) == kNames);

constexpr Alias kShownDeliver[] = {{"deliver", true}};
constexpr Command kSharedAlias[] = {command("send", "Send").with_aliases(kDeliver),
                                    command("post", "Post").with_aliases(kShownDeliver)};
static_assert(failed_checks(with_subs(kSharedAlias)) == kNames);

constexpr Alias kSelf[] = {{"send", false}};
constexpr Command kAliasIsOwnName[] = {command("send", "Send").with_aliases(kSelf)};
static_assert(failed_checks(with_subs(kAliasIsOwnName)) == kNames);

// The engine answers `help` itself.
constexpr Command kNamedHelp[] = {command("help", "Mine")};
static_assert(failed_checks(with_subs(kNamedHelp)) == kNames);
constexpr Alias kHelpAlias[] = {{"help", false}};
constexpr Command kAliasedHelp[] = {command("assist", "Assist").with_aliases(kHelpAlias)};
static_assert(failed_checks(with_subs(kAliasedHelp)) == kNames);

constexpr Command kEmptyName[] = {command("", "Nameless")};
static_assert(failed_checks(with_subs(kEmptyName)) == kNames);

// Names the parser could never select, or a completion script never write.
constexpr Command kDashName[] = {command("-x", "Read as an option")};
static_assert(failed_checks(with_subs(kDashName)) == kNames);
constexpr Command kSpacedName[] = {command("a b", "Two words")};
static_assert(failed_checks(with_subs(kSpacedName)) == kNames);
constexpr Command kDottedName[] = {command("http1.1", "Dots are fine")};
static_assert(failed_checks(with_subs(kDottedName)) == 0);

// A clash one level down is found too; the same name at two levels is fine.
constexpr Command kInnerClash[] = {command("x", "X"), command("x", "Again")};
constexpr Command kOuterOfClash[] = {command("outer", "Outer").with_subcommands(kInnerClash)};
static_assert(failed_checks(with_subs(kOuterOfClash)) == kNames);
constexpr Command kInnerX[] = {command("x", "X")};
constexpr Command kXAtTwoLevels[] = {command("x", "Outer").with_subcommands(kInnerX)};
static_assert(failed_checks(with_subs(kXAtTwoLevels)) == 0);

// --- Arguments -------------------------------------------------------------

constexpr Arg kSameId[] = {positional("a", "A"), option("a", "other", "O")};
static_assert(failed_checks(with_args(kSameId)) == kArguments);

constexpr Arg kSameLong[] = {option("x", "name", "X"), option("y", "name", "Y")};
static_assert(failed_checks(with_args(kSameLong)) == kArguments);

constexpr Arg kSameShort[] = {option("x", "ex", "X").with_short('q'), option("y", "why", "Y").with_short('q')};
static_assert(failed_checks(with_args(kSameShort)) == kArguments);

constexpr Arg kEmptyId[] = {positional("", "A")};
static_assert(failed_checks(with_args(kEmptyId)) == kArguments);

// A grammar may take the names of the engine's -h/--help and -V/--version
// (tar's -h), and a digit may be a short name (ls -1).
constexpr Arg kLongHelp[] = {flag("h", "help", "H")};
static_assert(failed_checks(with_args(kLongHelp)) == 0);
constexpr Arg kShortH[] = {flag("x", "ex", "X").with_short('h')};
static_assert(failed_checks(with_args(kShortH)) == 0);
constexpr Arg kShortDigit[] = {flag("x", "ex", "X").with_short('1')};
static_assert(failed_checks(with_args(kShortDigit)) == 0);
// Spellings the parser could not match, or a completion script not write.
constexpr Arg kLongWithDash[] = {flag("x", "-ex", "X")};
static_assert(failed_checks(with_args(kLongWithDash)) == kArguments);
constexpr Arg kLongWithEquals[] = {flag("x", "e=x", "X")};
static_assert(failed_checks(with_args(kLongWithEquals)) == kArguments);
constexpr Arg kShortSpace[] = {flag("x", "ex", "X").with_short(' ')};
static_assert(failed_checks(with_args(kShortSpace)) == kArguments);
constexpr Arg kShortLeadByte[] = {flag("x", "ex", "X").with_short('\xc3')};
static_assert(failed_checks(with_args(kShortLeadByte)) == kArguments);
constexpr Arg kShortEquals[] = {flag("x", "ex", "X").with_short('=')};
static_assert(failed_checks(with_args(kShortEquals)) == kArguments);
constexpr Alias kBadAlias[] = {{"col our", true}};
constexpr Arg kAliasWithSpace[] = {flag("x", "ex", "X").aliases(kBadAlias)};
static_assert(failed_checks(with_args(kAliasWithSpace)) == kArguments);

// An alias, or the `no-` name of a negatable flag, takes a name as the name itself does.
constexpr Alias kColour[] = {{"colour", false}};
constexpr Arg kAliasClash[] = {flag("color", "color").aliases(kColour), flag("colour", "colour")};
static_assert(failed_checks(with_args(kAliasClash)) == kArguments);
constexpr Arg kNegationClash[] = {flag("color", "color").negatable(), flag("no_color", "no-color")};
static_assert(failed_checks(with_args(kNegationClash)) == kArguments);
static_assert(argwright::find_problem(with_args(kNegationClash)).culprit.view() == "--no-color");

// Relations name arguments of the same command.
constexpr std::string_view kNoSuchId[] = {"nope"};
constexpr Arg kConflictsWithNothing[] = {flag("a", "a").conflicts_with(kNoSuchId)};
static_assert(failed_checks(with_args(kConflictsWithNothing)) == kArguments);
static_assert(argwright::find_problem(with_args(kConflictsWithNothing)).culprit.view() == "nope");
constexpr Arg kRequiresNothing[] = {flag("a", "a").requires_args(kNoSuchId)};
static_assert(failed_checks(with_args(kRequiresNothing)) == kArguments);
constexpr argwright::ArgGroup kGroupOfNothing[] = {argwright::exactly_one("mode", kNoSuchId)};
constexpr Arg kOneOption[] = {option("o", "o", "O")};
static_assert(failed_checks(with_args(kOneOption).with_groups(kGroupOfNothing)) == kArguments);

// Settings on kinds of argument they do not apply to.
constexpr Arg kNegatableOption[] = {option("o", "o", "O").negatable()};
static_assert(failed_checks(with_args(kNegatableOption)) == kArguments);
constexpr Arg kOptionalValuePositional[] = {positional("p", "P").optional_value("x")};
static_assert(failed_checks(with_args(kOptionalValuePositional)) == kArguments);
constexpr Arg kLastOption[] = {option("o", "o", "O").last()};
static_assert(failed_checks(with_args(kLastOption)) == kArguments);
constexpr Arg kRequiredGlobal[] = {option("o", "o", "O").global().required()};
static_assert(failed_checks(with_args(kRequiredGlobal)) == kArguments);
constexpr Arg kEnvOnList[] = {option("o", "o", "O").repeated().env("O")};
static_assert(failed_checks(with_args(kEnvOnList)) == kArguments);
constexpr std::string_view kWhen[] = {"auto", "never"};
constexpr Arg kChoicesOnFlag[] = {flag("f", "f").choices(kWhen)};
static_assert(failed_checks(with_args(kChoicesOnFlag)) == kArguments);

// A global option's names are its own in every command below it.
constexpr Arg kGlobalVerbose[] = {flag("verbose", "verbose").with_short('v').global()};
constexpr Arg kShortV[] = {flag("version_info", "version-info").with_short('v')};
constexpr Command kTakesV[] = {command("leaf", "Leaf").args(kShortV)};
static_assert(failed_checks(command("root", "Root").args(kGlobalVerbose).with_subcommands(kTakesV)) == kArguments);
constexpr Command kInner[] = {command("inner", "Inner").args(kShortV)};
constexpr Command kTakesVBelow[] = {command("mid", "Mid").with_subcommands(kInner)};
static_assert(failed_checks(command("root", "Root").args(kGlobalVerbose).with_subcommands(kTakesVBelow)) ==
              kArguments);

// --- Positionals -----------------------------------------------------------

constexpr Arg kRequiredAfterOptional[] = {positional("a", "A"), positional("b", "B").required()};
static_assert(failed_checks(with_args(kRequiredAfterOptional)) == kPositionals);

constexpr Arg kRequiredAfterDefaulted[] = {positional("a", "A").default_value("x"), positional("b", "B").required()};
static_assert(failed_checks(with_args(kRequiredAfterDefaulted)) == kPositionals);

constexpr Arg kTrailingNotLast[] = {positional("a", "A").required(), positional("rest", "REST").trailing(),
                                    positional("b", "B")};
static_assert(failed_checks(with_args(kTrailingNotLast)) == kPositionals);
constexpr Arg kListNotLast[] = {positional("files", "FILE").repeated(), positional("b", "B")};
static_assert(failed_checks(with_args(kListNotLast)) == kPositionals);
// `git log [REVISION]... [-- PATH...]`: a positional given only after `--` may follow a list.
constexpr Arg kLastAfterList[] = {positional("revisions", "REVISION").repeated(),
                                  positional("paths", "PATH").repeated().last()};
static_assert(failed_checks(with_args(kLastAfterList)) == 0);
constexpr Arg kNamelessCount[] = {argwright::count("v", "")};
static_assert(failed_checks(with_args(kNamelessCount)) == kPositionals);

constexpr Arg kNamedTrailing[] = {option("rest", "rest", "REST").trailing()};
static_assert(failed_checks(with_args(kNamedTrailing)) == kPositionals);

// A flag takes no word, so without a name nothing can give it: the parser
// would take a word for it as a value it cannot have.
constexpr Arg kNamelessFlag[] = {flag("f", "", "F")};
static_assert(failed_checks(with_args(kNamelessFlag)) == kPositionals);
static_assert(argwright::find_problem(with_args(kNamelessFlag)).rule == argwright::Rule::kPositionalFlag);

// Words after a command with sub-commands select a sub-command.
constexpr Arg kOnePositional[] = {positional("a", "A")};
constexpr Command kLeafOnly[] = {command("leaf", "Leaf")};
static_assert(failed_checks(command("root", "Root").args<kOnePositional>().with_subcommands(kLeafOnly)) ==
              kPositionals);

// Arguments checked by `args<Array>()` are not walked again, but a copy of
// the command given other arguments is: the skip holds only for the array
// that was checked.
constexpr Arg kFine[] = {option("o", "o", "O")};
constexpr Command kCheckedThenReplaced[] = {[] {
  Command c = command("leaf", "Leaf").args<kFine>();
  c.arguments = kSameId;
  return c;
}()};
static_assert(failed_checks(command("leaf", "Leaf").args<kFine>()) == 0);
static_assert(failed_checks(with_subs(kCheckedThenReplaced)) == kArguments);
constexpr Command kCheckedThenGivenOthers[] = {command("leaf", "Leaf").args<kFine>().args(kSameId)};
static_assert(failed_checks(with_subs(kCheckedThenGivenOthers)) == kArguments);

// Options after the trailing list, or before a required positional, are fine.
constexpr Arg kOptionsAround[] = {flag("f", "f", "F"), positional("a", "A").required(), positional("r", "R").trailing(),
                                  option("o", "o", "O")};
static_assert(failed_checks(with_args(kOptionsAround)) == 0);

// --- Values ----------------------------------------------------------------

constexpr Arg kU64DefaultNotANumber[] = {option("n", "n", "N").with_type(ValueType::kU64).default_value("abc")};
static_assert(failed_checks(with_args(kU64DefaultNotANumber)) == kValues);

constexpr Arg kU32DefaultTooBig[] = {option("n", "n", "N").with_type(ValueType::kU32).default_value("4294967296")};
static_assert(failed_checks(with_args(kU32DefaultTooBig)) == kValues);
constexpr Arg kU32DefaultAtMax[] = {option("n", "n", "N").with_type(ValueType::kU32).default_value("4294967295")};
static_assert(failed_checks(with_args(kU32DefaultAtMax)) == 0);

constexpr Arg kEmptyPathDefault[] = {option("p", "p", "P").with_type(ValueType::kPath).default_value("")};
static_assert(failed_checks(with_args(kEmptyPathDefault)) == kValues);

constexpr Arg kInvalidTextDefault[] = {option("t", "t", "T").default_value("\xff")};
static_assert(failed_checks(with_args(kInvalidTextDefault)) == kValues);

constexpr Arg kFlagWithDefault[] = {flag("f", "f", "F").default_value("true")};
static_assert(failed_checks(with_args(kFlagWithDefault)) == kValues);

constexpr Arg kRequiredFlag[] = {flag("f", "f", "F").required()};
static_assert(failed_checks(with_args(kRequiredFlag)) == kValues);

constexpr Arg kRequiredWithDefault[] = {positional("a", "A").required().default_value("x")};
static_assert(failed_checks(with_args(kRequiredWithDefault)) == kValues);

// Lists hold values of any type, and have no default.
constexpr Arg kNumericList[] = {positional("n", "N").with_type(ValueType::kU64).trailing()};
static_assert(failed_checks(with_args(kNumericList)) == 0);
constexpr Arg kListWithDefault[] = {option("o", "o", "O").repeated().default_value("x")};
static_assert(failed_checks(with_args(kListWithDefault)) == kValues);

// Signed and decimal defaults are read as strictly as words.
constexpr Arg kI32DefaultAtMin[] = {option("n", "n", "N").with_type(ValueType::kI32).default_value("-2147483648")};
static_assert(failed_checks(with_args(kI32DefaultAtMin)) == 0);
constexpr Arg kI32DefaultBelowMin[] = {option("n", "n", "N").with_type(ValueType::kI32).default_value("-2147483649")};
static_assert(failed_checks(with_args(kI32DefaultBelowMin)) == kValues);
constexpr Arg kI64DefaultPlus[] = {option("n", "n", "N").with_type(ValueType::kI64).default_value("+1")};
static_assert(failed_checks(with_args(kI64DefaultPlus)) == kValues);
constexpr Arg kF64DefaultNan[] = {option("x", "x", "X").with_type(ValueType::kF64).default_value("nan")};
static_assert(failed_checks(with_args(kF64DefaultNan)) == kValues);
constexpr Arg kF64Default[] = {option("x", "x", "X").with_type(ValueType::kF64).default_value("-2.5e3")};
static_assert(failed_checks(with_args(kF64Default)) == 0);

// A default, or the value of an option given alone, must be one of its choices.
constexpr Arg kDefaultNotAChoice[] = {option("c", "color", "WHEN").choices(kWhen).default_value("always")};
static_assert(failed_checks(with_args(kDefaultNotAChoice)) == kValues);
constexpr Arg kMissingNotAChoice[] = {option("c", "color", "WHEN").choices(kWhen).optional_value("always")};
static_assert(failed_checks(with_args(kMissingNotAChoice)) == kValues);
constexpr Arg kChoiceDefault[] = {option("c", "color", "WHEN").choices(kWhen).default_value("never")};
static_assert(failed_checks(with_args(kChoiceDefault)) == 0);

// Each choice is a value of its argument's type: one that is not would be
// listed in help and offered by completion, and refused wherever it is given.
constexpr std::string_view kTenOrWord[] = {"10", "ten"};
constexpr std::string_view kSignedWords[] = {"-1", "0", "1"};
constexpr Arg kChoiceNotOfType[] = {option("n", "n", "N").with_type(ValueType::kU32).choices(kTenOrWord)};
static_assert(failed_checks(with_args(kChoiceNotOfType)) == kValues);
static_assert(argwright::find_problem(with_args(kChoiceNotOfType)).rule == argwright::Rule::kInvalidChoice);
constexpr Arg kSignedChoices[] = {positional("n", "N").with_type(ValueType::kI32).choices(kSignedWords)};
static_assert(failed_checks(with_args(kSignedChoices)) == 0);

// A negatable flag may default to true; a count has no default.
constexpr Arg kNegatableDefault[] = {flag("c", "color").negatable().default_value("true")};
static_assert(failed_checks(with_args(kNegatableDefault)) == 0);
constexpr Arg kCountDefault[] = {argwright::count("v", "verbose").default_value("1")};
static_assert(failed_checks(with_args(kCountDefault)) == kValues);
constexpr Arg kCustomWithoutCodec[] = {option("d", "d", "D").with_type(ValueType::kCustom)};
static_assert(failed_checks(with_args(kCustomWithoutCodec)) == kValues);

// A trailing list's words come from the command line alone: a default would
// open its slot with one value where a list is read.
constexpr Arg kTrailingWithDefault[] = {positional("rest", "REST").trailing().default_value("x")};
static_assert(failed_checks(with_args(kTrailingWithDefault)) == kValues);
static_assert(argwright::find_problem(with_args(kTrailingWithDefault)).rule == argwright::Rule::kListWithDefault);

constexpr Arg kFlagTypeTakingValue[] = {option("f", "f", "F").with_type(ValueType::kFlag)};
static_assert(failed_checks(with_args(kFlagTypeTakingValue)) == kValues);

constexpr Arg kNoValueName[] = {option("o", "o", "")};
static_assert(failed_checks(with_args(kNoValueName)) == kValues);

// --- Texts -----------------------------------------------------------------

// Texts are the grammar's own: a help text copied from a manual keeps its
// full stop (house styles are a grammar's own checks, as kiv's are).
constexpr Arg kHelpFullStop[] = {flag("f", "f", "F").with_help("Be a little more verbose.")};
static_assert(failed_checks(with_args(kHelpFullStop)) == 0);
static_assert(failed_checks(command("root", "")) == 0);

// --- Limits ----------------------------------------------------------------

// Ids "a000" to "a999" for wide argument lists.
struct ThousandIds {
  char text[1000][5]{};
  constexpr ThousandIds() {
    for (std::size_t i = 0; i < 1000; ++i) {
      text[i][0] = 'a';
      text[i][1] = static_cast<char>('0' + i / 100);
      text[i][2] = static_cast<char>('0' + i / 10 % 10);
      text[i][3] = static_cast<char>('0' + i % 10);
    }
  }
  constexpr std::string_view operator[](std::size_t i) const { return {text[i], 4}; }
};
constexpr ThousandIds kIds{};

template <std::size_t N>
constexpr std::array<Arg, N> optional_positionals() {
  std::array<Arg, N> args{};
  for (std::size_t i = 0; i < N; ++i) args[i] = positional(kIds[i], "V");
  return args;
}

constexpr auto kMostArgs = optional_positionals<argwright::kMaxArgsPerCommand>();
constexpr auto kTooManyArgs = optional_positionals<argwright::kMaxArgsPerCommand + 1>();
// Checked at run time: the checks of a command of 512 arguments are more
// steps than clang allows a constant evaluation by default (a grammar
// that size compiles its own checks once, not six times as here).
TEST(Limits, ArgumentsPerCommandAtTheEdge) {
  EXPECT_EQ(failed_checks(with_args(kMostArgs)), 0u);
  EXPECT_EQ(failed_checks(with_args(kTooManyArgs)), kLimits);
}

// Two full commands on one path fill the matches; one more argument does not fit.
constexpr auto kMostOptions = [] {
  std::array<Arg, argwright::kMaxArgsPerCommand> args{};
  for (std::size_t i = 0; i < args.size(); ++i) args[i] = option(kIds[i], kIds[i], "V");
  return args;
}();
constexpr Command kFullLeaf[] = {command("leaf", "Leaf").args(kMostOptions)};
constexpr Command kFullMid[] = {command("mid", "Mid").args(kMostOptions).with_subcommands(kFullLeaf)};
constexpr Arg kOneMore[] = {option("more", "more", "MORE")};
TEST(Limits, ArgumentsAlongAPathAtTheEdge) {
  EXPECT_EQ(failed_checks(command("root", "Root").with_subcommands(kFullMid)), 0u);
  EXPECT_EQ(failed_checks(command("root", "Root").args(kOneMore).with_subcommands(kFullMid)), kLimits);
}

// Eight levels fit, the root included; a ninth does not.
constexpr Command kLevel9[] = {command("l9", "Nine")};
constexpr Command kLevel8[] = {command("l8", "Eight")};
constexpr Command kLevel8Deeper[] = {command("l8", "Eight").with_subcommands(kLevel9)};
constexpr Command kLevel7[] = {command("l7", "Seven").with_subcommands(kLevel8)};
constexpr Command kLevel7Deeper[] = {command("l7", "Seven").with_subcommands(kLevel8Deeper)};
constexpr Command kLevel6[] = {command("l6", "Six").with_subcommands(kLevel7)};
constexpr Command kLevel6Deeper[] = {command("l6", "Six").with_subcommands(kLevel7Deeper)};
constexpr Command kLevel5[] = {command("l5", "Five").with_subcommands(kLevel6)};
constexpr Command kLevel5Deeper[] = {command("l5", "Five").with_subcommands(kLevel6Deeper)};
constexpr Command kLevel4[] = {command("l4", "Four").with_subcommands(kLevel5)};
constexpr Command kLevel4Deeper[] = {command("l4", "Four").with_subcommands(kLevel5Deeper)};
constexpr Command kLevel3[] = {command("l3", "Three").with_subcommands(kLevel4)};
constexpr Command kLevel3Deeper[] = {command("l3", "Three").with_subcommands(kLevel4Deeper)};
constexpr Command kLevel2[] = {command("l2", "Two").with_subcommands(kLevel3)};
constexpr Command kLevel2Deeper[] = {command("l2", "Two").with_subcommands(kLevel3Deeper)};
static_assert(failed_checks(with_subs(kLevel2)) == 0);
static_assert(failed_checks(with_subs(kLevel2Deeper)) == kLimits);

// Siblings are compared all with all, however many there are.
template <std::size_t N>
constexpr auto many_siblings() {
  std::array<Command, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = command(kSiblingNames[i], "One of many");
  return out;
}
constexpr auto kSixtyFiveSiblings = many_siblings<65>();
static_assert(failed_checks(with_subs(kSixtyFiveSiblings)) == 0);
constexpr Command kSixtyFiveSiblingsRoot = command("root", "Root").with_subcommands<kSixtyFiveSiblings>();
// (At run time: sanitizer builds of g++ do not fold the table's address.)
TEST(ManySiblings, FoundThroughTheirTable) {
  EXPECT_EQ(argwright::find_subcommand(kSixtyFiveSiblingsRoot, "s64"), 64u);
}
constexpr auto kLastRepeatsFirst = [] {
  auto out = many_siblings<65>();
  out[64] = command(kSiblingNames[0], "Again");
  return out;
}();
static_assert(failed_checks(with_subs(kLastRepeatsFirst)) == kNames);

// The name blamed is the first in declaration order (each command's name,
// then its aliases) that is empty, is "help" or comes again later.
constexpr bool blames(std::span<const Command> subs, argwright::Rule rule, std::string_view culprit) {
  const argwright::Problem p = argwright::find_problem(with_subs(subs));
  return p.rule == rule && p.culprit.view() == culprit && p.command.view() == "root";
}
constexpr Command kThriceLater[] = {command("b", "B"), command("a", "A"), command("c", "C"), command("a", "A"),
                                    command("a", "A")};
static_assert(blames(kThriceLater, argwright::Rule::kDuplicateCommandName, "a"));
constexpr Alias kAliasX[] = {{"x", false}};
constexpr Command kAliasBeforeName[] = {command("b", "B"), command("a", "A").with_aliases(kAliasX), command("x", "X")};
static_assert(blames(kAliasBeforeName, argwright::Rule::kDuplicateCommandName, "x"));
constexpr Command kRepeatBeforeHelp[] = {command("a", "A"), command("help", "H"), command("a", "A")};
static_assert(blames(kRepeatBeforeHelp, argwright::Rule::kDuplicateCommandName, "a"));
constexpr Command kHelpBeforeRepeat[] = {command("help", "H"), command("a", "A"), command("a", "A")};
static_assert(blames(kHelpBeforeRepeat, argwright::Rule::kReservedCommandName, "help"));
constexpr Alias kEmptyAlias[] = {{"", false}};
constexpr Command kEmptyAliasFirst[] = {command("a", "A").with_aliases(kEmptyAlias), command("a", "A")};
static_assert(blames(kEmptyAliasFirst, argwright::Rule::kDuplicateCommandName, "a"));
constexpr Command kEmptyAliasLater[] = {command("b", "B"), command("a", "A").with_aliases(kEmptyAlias)};
static_assert(blames(kEmptyAliasLater, argwright::Rule::kEmptyCommandName, "a"));

// A level of a thousand names: its checks and its table are linear in the
// width, so they stay within the compilers' bounds on constant evaluation
// (checked in both, by the clang preset too). The names differ only in their
// last three bytes, at each length the hash reads differently (up to four
// bytes, exactly eight, and past eight), so a hash whose bucket bits miss a
// name's end puts them all in one bucket and the table fails to build.
template <std::size_t PrefixLength>
struct ThousandNames {
  static constexpr std::size_t kLength = PrefixLength + 3;
  char text[1000][kLength + 1]{};
  constexpr explicit ThousandNames(const char (&prefix)[PrefixLength + 1]) {
    for (std::size_t i = 0; i < 1000; ++i) {
      for (std::size_t k = 0; k < PrefixLength; ++k) text[i][k] = prefix[k];
      text[i][PrefixLength] = static_cast<char>('0' + i / 100);
      text[i][PrefixLength + 1] = static_cast<char>('0' + i / 10 % 10);
      text[i][PrefixLength + 2] = static_cast<char>('0' + i % 10);
    }
  }
  constexpr std::string_view operator[](std::size_t i) const { return {text[i], kLength}; }
};
template <const auto& Names>
constexpr auto thousand_siblings() {
  std::array<Command, 1000> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = command(Names[i], "One of a thousand");
  return out;
}
constexpr ThousandNames<1> kThousandNames{"n"};
constexpr auto kThousandSiblings = thousand_siblings<kThousandNames>();
constexpr Command kThousandSiblingsRoot = command("root", "Root").with_subcommands<kThousandSiblings>();
constexpr ThousandNames<5> kThousandSteps{"step-"};
constexpr auto kThousandStepSiblings = thousand_siblings<kThousandSteps>();
constexpr Command kThousandStepsRoot = command("root", "Root").with_subcommands<kThousandStepSiblings>();
constexpr ThousandNames<14> kThousandLongSteps{"one-long-step-"};
constexpr auto kThousandLongStepSiblings = thousand_siblings<kThousandLongSteps>();
constexpr Command kThousandLongStepsRoot = command("root", "Root").with_subcommands<kThousandLongStepSiblings>();
constexpr auto kThousandLastRepeats = [] {
  auto out = kThousandSiblings;
  out[999] = command(kThousandNames[500], "Again");
  return out;
}();
static_assert(blames(kThousandLastRepeats, argwright::Rule::kDuplicateCommandName, "n500"));
TEST(ManySiblings, AThousandFoundThroughTheirTable) {
  for (std::size_t i = 0; i < kThousandSiblings.size(); ++i) {
    EXPECT_EQ(argwright::find_subcommand(kThousandSiblingsRoot, kThousandNames[i]), i);
    EXPECT_EQ(argwright::find_subcommand(kThousandStepsRoot, kThousandSteps[i]), i);
    EXPECT_EQ(argwright::find_subcommand(kThousandLongStepsRoot, kThousandLongSteps[i]), i);
  }
  EXPECT_EQ(argwright::find_subcommand(kThousandSiblingsRoot, "n1000"), argwright::SubcommandIndex::npos);
  EXPECT_EQ(argwright::find_subcommand(kThousandSiblingsRoot, "n00"), argwright::SubcommandIndex::npos);
  EXPECT_EQ(argwright::find_subcommand(kThousandStepsRoot, "step-0000"), argwright::SubcommandIndex::npos);
  EXPECT_EQ(argwright::find_subcommand(kThousandLongStepsRoot, "one-long-step-00"), argwright::SubcommandIndex::npos);
}

// At run time the sibling names are hashed by the processor's own loads, in
// a constant evaluation byte by byte; both must find the same problem: the
// first name, in declaration order, that is empty, "help", or equal to a
// later one.
constexpr Command kTwoPairs[] = {command("b", "B"), command("a", "A"), command("b", "B again"), command("a", "A again")};
constexpr Command kEmptyAliasThenClash[] = {command("x", "X").with_aliases(kEmptyAlias), command("y", "Y"),
                                            command("y", "Y again")};
constexpr Command kClashThenHelp[] = {command("a", "A"), command("help", "Mine"), command("a", "A again")};
constexpr Command kHelpThenClash[] = {command("help", "Mine"), command("a", "A"), command("a", "A again")};

struct NameCase {
  const char* name;
  Command root;
  argwright::Problem at_compile_time;
};
#define KIV_NAME_CASE(subs) NameCase{#subs, with_subs(subs), argwright::find_problem(with_subs(subs))}
constexpr NameCase kNameCases[] = {
    KIV_NAME_CASE(kSameName),         KIV_NAME_CASE(kNameIsSiblingsAlias), KIV_NAME_CASE(kSharedAlias),
    KIV_NAME_CASE(kAliasIsOwnName),   KIV_NAME_CASE(kNamedHelp),           KIV_NAME_CASE(kAliasedHelp),
    KIV_NAME_CASE(kEmptyName),        KIV_NAME_CASE(kOuterOfClash),        KIV_NAME_CASE(kLastRepeatsFirst),
    KIV_NAME_CASE(kSixtyFiveSiblings), KIV_NAME_CASE(kTwoPairs),           KIV_NAME_CASE(kEmptyAliasThenClash),
    KIV_NAME_CASE(kClashThenHelp),    KIV_NAME_CASE(kHelpThenClash),
};
#undef KIV_NAME_CASE
static_assert(kNameCases[10].at_compile_time.culprit.view() == "b");  // the first of the two pairs declared
static_assert(kNameCases[11].at_compile_time.rule == argwright::Rule::kEmptyCommandName);
static_assert(kNameCases[12].at_compile_time.rule == argwright::Rule::kDuplicateCommandName);
static_assert(kNameCases[13].at_compile_time.rule == argwright::Rule::kReservedCommandName);

TEST(SiblingNames, RunTimeFindsWhatTheConstantCheckFinds) {
  for (const NameCase& c : kNameCases) {
    const argwright::Problem at_run_time = argwright::find_problem(c.root);
    EXPECT_EQ(at_run_time.rule, c.at_compile_time.rule) << c.name;
    EXPECT_EQ(at_run_time.command.view(), c.at_compile_time.command.view()) << c.name;
    EXPECT_EQ(at_run_time.culprit.view(), c.at_compile_time.culprit.view()) << c.name;
  }
}

// A problem names the rule, the command from the root, and the culprit.
constexpr Arg kTwoLevels[] = {option("level", "level", "LEVEL"), option("depth", "level", "DEPTH")};
constexpr Command kHoldsTwoLevels[] = {command("add", "Add").args(kTwoLevels)};
constexpr Command kRemoteHolder[] = {command("remote", "Remote").with_subcommands(kHoldsTwoLevels)};
constexpr argwright::Problem kTwoLevelsProblem = argwright::find_problem(with_subs(kRemoteHolder));
static_assert(kTwoLevelsProblem.rule == argwright::Rule::kDuplicateLongName);
static_assert(kTwoLevelsProblem.command.view() == "root remote add");
static_assert(kTwoLevelsProblem.culprit.view() == "--level");
static_assert(argwright::find_problem(with_subs(kSameName)).culprit.view() == "a");
TEST(Limits, TooManyArgumentsIsNamed) {
  EXPECT_EQ(argwright::find_problem(with_args(kTooManyArgs)).rule, argwright::Rule::kTooManyArguments);
}
static_assert(!argwright::find_problem(engine_test::kTool));

// --- What a failed check at compile time names ------------------------------
// A mistake fails to compile in GrammarCheck<rule, culprit, where...>, whose
// words say where it is. Naming the check's type does not instantiate it,
// so the words are compared here without failing.
namespace outer::inner {
constexpr Arg kNestedArgs[] = {option("a", "a", "A")};
}
struct ArgsHolder {
  static constexpr Arg kMemberArgs[] = {option("a", "a", "A")};
};
template <int N>
struct LevelTable {
  static constexpr Command kLevel[] = {command("a", "A")};
};

// The array is named as declared, without the scopes around it, from how
// each compiler spells a template argument.
static_assert(argwright::detail::array_name<kTwoLevels>() == "kTwoLevels");
static_assert(argwright::detail::array_name<outer::inner::kNestedArgs>() == "kNestedArgs");
static_assert(argwright::detail::array_name<ArgsHolder::kMemberArgs>() == "kMemberArgs");
static_assert(argwright::detail::array_name<LevelTable<2>::kLevel>() == "kLevel");

// args<Array>(): the culprit in the arguments, by the array's name.
static_assert(
    std::is_same_v<
        argwright::detail::GrammarCheckOf<argwright::detail::kArgsProblem<kTwoLevels>, "in the arguments",
                                          argwright::detail::kArrayName<kTwoLevels>>,
        argwright::GrammarCheck<argwright::Rule::kDuplicateLongName, "--level", "in the arguments", "kTwoLevels">>);
// with_subcommands<Array>(): a command below the array is named from it.
static_assert(std::is_same_v<
              argwright::detail::GrammarCheckOf<argwright::detail::kSubcommandsProblem<kRemoteHolder>,
                                              "in the sub-commands", argwright::detail::kArrayName<kRemoteHolder>>,
              argwright::GrammarCheck<argwright::Rule::kDuplicateLongName, "--level", "in command", "remote add",
                                    "in the sub-commands", "kRemoteHolder">>);
// A clash among the array's own commands is in the array itself.
static_assert(std::is_same_v<argwright::detail::GrammarCheckOf<argwright::detail::kSubcommandsProblem<kSameName>,
                                                             "in the sub-commands", "kSameName">,
                             argwright::GrammarCheck<argwright::Rule::kDuplicateCommandName, "a", "in the sub-commands",
                                                   "kSameName">>);
// A byte that is not printable ASCII is written out, or clang would print
// the whole text as character codes.
constexpr Command kTabInName[] = {command("a\tb", "Tab")};
static_assert(std::is_same_v<argwright::detail::GrammarCheckOf<argwright::detail::kSubcommandsProblem<kTabInName>,
                                                             "in the sub-commands", "kTabInName">,
                             argwright::GrammarCheck<argwright::Rule::kBadCommandName, "a\\x09b", "in the sub-commands",
                                                   "kTabInName">>);
constexpr Arg kLeadByteAlone[] = {flag("x", "", "X").with_short('\xc3')};
static_assert(std::is_same_v<argwright::detail::GrammarCheckOf<argwright::detail::kArgsProblem<kLeadByteAlone>,
                                                             "in the arguments", "kLeadByteAlone">,
                             argwright::GrammarCheck<argwright::Rule::kBadShortName, "-\\xC3", "in the arguments",
                                                   "kLeadByteAlone">>);
// A whole tree (a root record's): the command from the root, or the root
// itself when it has no name.
constexpr Command kRootOfTwoLevels = with_subs(kRemoteHolder);
constexpr Command kNamelessRoot = command("", "").args(kTwoLevels);
static_assert(std::is_same_v<argwright::detail::GrammarCheckOf<argwright::detail::kTreeProblem<kRootOfTwoLevels>>,
                             argwright::GrammarCheck<argwright::Rule::kDuplicateLongName, "--level", "in command",
                                                   "root remote add">>);
static_assert(std::is_same_v<argwright::detail::GrammarCheckOf<argwright::detail::kTreeProblem<kNamelessRoot>>,
                             argwright::GrammarCheck<argwright::Rule::kDuplicateLongName, "--level",
                                                   "in the root command">>);

// A grammar built at run time gets the same answer as an error value.
TEST(CheckGrammar, NamesTheRuleTheCommandAndTheCulprit) {
  const std::vector<Arg> args(std::begin(kTwoLevels), std::end(kTwoLevels));
  const std::vector<Command> subs = {command("add", "Add").args(args)};
  const auto checked = argwright::check_grammar(command("tool", "Tool").with_subcommands(subs));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().kind(), argwright::ErrorKind::GrammarInvalid);
  EXPECT_EQ(checked.error().detail(),
            "the command-line grammar is invalid: long option names, their aliases and the 'no-' names of negatable "
            "flags must be unique within a command: '--level' of 'tool add'");
  EXPECT_TRUE(argwright::check_grammar(engine_test::kTool));
}

// A value of a program's own type: "N..M". Its codec can only read words
// at run time, so there the checks ask it about defaults and choices too.
struct Range {
  int low = 0;
  int high = 0;
};
bool cmdline_read(std::string_view word, Range& out, std::string& why) {
  const std::size_t dots = word.find("..");
  if (dots == std::string_view::npos || dots == 0 || dots + 2 == word.size()) {
    why = "expected N..M";
    return false;
  }
  out = {static_cast<int>(dots), static_cast<int>(word.size() - dots - 2)};
  return true;
}
[[maybe_unused]] std::string cmdline_write(const Range& range) {
  return std::string(static_cast<std::size_t>(range.low), '1') + ".." + std::string(static_cast<std::size_t>(range.high), '1');
}
constexpr std::string_view cmdline_type_name(argwright::TypeTag<Range>) { return "RANGE"; }

// A codec that reads in a constant expression has defaults and choices
// tried at compile time too, where the standard library lets std::string
// live in one (libstdc++ 12 under g++, not under clang); elsewhere the
// run-time check still finds them.
struct Percent {
  int value = 0;
};
constexpr bool cmdline_read(std::string_view word, Percent& out, std::string& why) {
  const auto number = argwright::parse_unsigned(word, 100);
  if (!number) {
    why = "expected a whole number from 0 to 100";
    return false;
  }
  out.value = static_cast<int>(*number);
  return true;
}
[[maybe_unused]] std::string cmdline_write(const Percent& percent) { return std::to_string(percent.value); }
constexpr std::string_view cmdline_type_name(argwright::TypeTag<Percent>) { return "PERCENT"; }

constexpr Arg kPercentOver[] = {option("p", "p", "P").with_codec<Percent>().default_value("150")};
constexpr Arg kPercentWithin[] = {option("p", "p", "P").with_codec<Percent>().default_value("50")};
constexpr std::string_view kPercentChoices[] = {"10", "200"};
constexpr Arg kPercentChoice[] = {option("p", "p", "P").with_codec<Percent>().choices(kPercentChoices)};
constexpr bool kPercentAtCompileTime = argwright::kCodecOf<Percent>.checks_at_compile_time;
#if !defined(__clang__)
static_assert(kPercentAtCompileTime, "g++ evaluates libstdc++'s std::string in a constant expression");
#endif
static_assert(!argwright::kCodecOf<Range>.checks_at_compile_time, "a codec that is not constexpr is left to run time");
static_assert(argwright::find_problem(command("tool", "Tool").args(std::span<const Arg>(kPercentOver))).rule ==
              (kPercentAtCompileTime ? argwright::Rule::kInvalidDefault : argwright::Rule::kNone));
static_assert(argwright::find_problem(command("tool", "Tool").args(std::span<const Arg>(kPercentChoice))).rule ==
              (kPercentAtCompileTime ? argwright::Rule::kInvalidChoice : argwright::Rule::kNone));
static_assert(!argwright::find_problem(command("tool", "Tool").args(std::span<const Arg>(kPercentWithin))));

TEST(CheckGrammar, FindsAConstantCodecsBadDefaultAtRunTimeToo) {
  EXPECT_FALSE(argwright::check_grammar(command("tool", "Tool").args(std::span<const Arg>(kPercentOver))));
  EXPECT_FALSE(argwright::check_grammar(command("tool", "Tool").args(std::span<const Arg>(kPercentChoice))));
  EXPECT_TRUE(argwright::check_grammar(command("tool", "Tool").args(std::span<const Arg>(kPercentWithin))));
}

TEST(CheckGrammar, AsksAnOwnTypesCodecAboutDefaultsAndChoices) {
  constexpr std::string_view kRanges[] = {"1..2", "all"};
  struct Case {
    const char* name;
    Arg arg;
    const char* rule;  // empty: sound
  };
  const Case cases[] = {
      {"DefaultRead", option("r", "r", "R").with_codec<Range>().default_value("1..2"), ""},
      {"DefaultRefused", option("r", "r", "R").with_codec<Range>().default_value("all"),
       "a default must be a value of its argument's type and one of its choices"},
      {"OptionalValueRefused", option("r", "r", "R").with_codec<Range>().optional_value("all"),
       "a default must be a value of its argument's type and one of its choices"},
      {"ChoiceRefused", option("r", "r", "R").with_codec<Range>().choices(kRanges),
       "each choice must be a value of its argument's type"},
  };
  for (const Case& c : cases) {
    const std::vector<Arg> args = {c.arg};
    const auto checked = argwright::check_grammar(command("tool", "Tool").args(args));
    EXPECT_EQ(checked ? std::string() : checked.error().detail(),
              *c.rule == '\0' ? std::string()
                               : "the command-line grammar is invalid: " + std::string(c.rule) + ": '--r' of 'tool'")
        << c.name;
  }
}

TEST(CheckGrammar, RefusesADefaultOnATrailingList) {
  const std::vector<Arg> args = {positional("file", "FILE").required(),
                                 positional("rest", "REST").trailing().default_value("x")};
  const auto checked = argwright::check_grammar(command("tool", "Tool").args(args));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().kind(), argwright::ErrorKind::GrammarInvalid);
  EXPECT_EQ(checked.error().detail(),
            "the command-line grammar is invalid: a list (trailing or repeated) cannot have a default: '<rest>' of "
            "'tool'");
}

}  // namespace
