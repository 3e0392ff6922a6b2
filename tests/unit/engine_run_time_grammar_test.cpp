// Grammars built at run time, as a caller of the installed library may build
// them: nothing checked them at compile time, so the parser must not rely on
// the rules of "argwright/check/validate.hpp" for its own soundness. Each grammar
// lives in vectors that the declarations point into, so that a read or write
// past them is visible to AddressSanitizer and libstdc++'s assertions.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/check/validate.hpp"
#include "engine_test_support.hpp"
#include "test_grammar.hpp"

namespace engine_test {
namespace {

using argwright::Arg;
using argwright::Command;
using argwright::ValueType;

// Owns the declarations of one grammar; `root` points into them.
struct Grammar {
  std::deque<std::vector<Arg>> args;
  std::deque<std::vector<Command>> commands;
  Command root = argwright::command("tool", "A grammar built at run time");

  std::span<const Arg> keep(std::vector<Arg> a) { return args.emplace_back(std::move(a)); }
  std::span<const Command> keep(std::vector<Command> c) { return commands.emplace_back(std::move(c)); }
};

std::vector<Arg> optional_positionals(std::size_t count) {
  std::vector<Arg> out;
  // The ids are views: keep their text alive as long as the test binary.
  static std::deque<std::string> ids;
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(argwright::positional(ids.emplace_back("p" + std::to_string(i)), "P"));
  return out;
}

std::vector<std::string> words_with(std::vector<std::string> head, std::size_t extra) {
  for (std::size_t i = 0; i < extra; ++i) head.push_back("w" + std::to_string(i));
  return head;
}

// What `outcome` shows for positionals p0... matched by words_with's words.
std::string positionals_matched(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += " p" + std::to_string(i) + "=\"w" + std::to_string(i) + "\"";
  return out;
}

// tool -> sub -> ... -> leaf: `levels` commands in all, the root included.
std::unique_ptr<Grammar> nested(std::size_t levels) {
  auto g = std::make_unique<Grammar>();
  Command inner = argwright::command("leaf", "The innermost");
  for (std::size_t level = 2; level < levels; ++level)
    inner = argwright::command("sub", "A level").with_subcommands(g->keep(std::vector<Command>{inner}));
  g->root = g->root.with_subcommands(g->keep(std::vector<Command>{inner}));
  return g;
}

std::unique_ptr<Grammar> with_args(std::vector<Arg> args) {
  auto g = std::make_unique<Grammar>();
  g->root = g->root.args(g->keep(std::move(args)));
  return g;
}

std::unique_ptr<Grammar> with_sub_args(std::vector<Arg> args) {
  auto g = std::make_unique<Grammar>();
  const auto sub_args = g->keep(std::move(args));
  g->root = g->root.with_subcommands(g->keep(std::vector<Command>{argwright::command("sub", "Sub").args(sub_args)}));
  return g;
}

// `first`, then `subs` times "sub", then `last` when given.
std::vector<std::string> path_words(std::vector<std::string> first, std::size_t subs, const char* last) {
  first.insert(first.end(), subs, "sub");
  if (last != nullptr) first.emplace_back(last);
  return first;
}

struct Case {
  const char* name;
  std::unique_ptr<Grammar> (*grammar)();
  std::vector<std::string> words;
  std::string expected;        // as `outcome` renders it
  const char* message_part;    // for GrammarInvalid: what the message names
};

const Arg kU64 = argwright::option("n", "n", "N").with_type(ValueType::kU64);

std::vector<Case> cases() {
  std::vector<Case> out;
  // The match storage holds kMaxArgsPerCommand arguments per command, and the
  // check is made whether or not words reach the surplus ones.
  out.push_back({"MostArguments", [] { return with_args(optional_positionals(argwright::kMaxArgsPerCommand)); },
                 words_with({"tool"}, argwright::kMaxArgsPerCommand),
                 "tool" + positionals_matched(argwright::kMaxArgsPerCommand), nullptr});
  out.push_back({"TooManyArguments", [] { return with_args(optional_positionals(argwright::kMaxArgsPerCommand + 1)); },
                 words_with({"tool"}, argwright::kMaxArgsPerCommand + 1), "!GrammarInvalid", "513 arguments"});
  out.push_back({"TooManyArgumentsNoWords",
                 [] { return with_args(optional_positionals(argwright::kMaxArgsPerCommand + 1)); }, {"tool"},
                 "!GrammarInvalid", "'tool' declares 513 arguments"});
  out.push_back({"TooManyArgumentsOnSubcommand",
                 [] { return with_sub_args(optional_positionals(argwright::kMaxArgsPerCommand + 1)); },
                 words_with({"tool", "sub"}, 2), "!GrammarInvalid", "'tool sub' declares 513 arguments"});
  // kMaxDepth levels, the root included.
  out.push_back({"DeepestLevel", [] { return nested(argwright::kMaxDepth); }, path_words({"tool"}, 6, "leaf"),
                 "tool sub sub sub sub sub sub leaf", nullptr});
  out.push_back({"TooDeep", [] { return nested(argwright::kMaxDepth + 1); }, path_words({"tool"}, 7, "leaf"),
                 "!GrammarInvalid", "nested deeper than the 8 levels"});
  out.push_back({"TooDeepWordsStopAbove", [] { return nested(argwright::kMaxDepth + 1); },
                 path_words({"tool"}, 7, nullptr), "tool sub sub sub sub sub sub sub", nullptr});
  out.push_back({"HelpTooDeep", [] { return nested(argwright::kMaxDepth + 1); },
                 path_words({"tool", "help"}, 7, "leaf"), "!GrammarInvalid",
                 "'tool sub sub sub sub sub sub sub' has sub-commands"});
  out.push_back({"HelpDeepestLevel", [] { return nested(argwright::kMaxDepth); },
                 path_words({"tool", "help"}, 6, "leaf"), "!HelpShown tool sub sub sub sub sub sub leaf", nullptr});
  // Defaults that are no value of their type fail when they would be used,
  // and cost nothing when a word gives the value.
  out.push_back({"U64DefaultNotANumber", [] { return with_args({kU64.default_value("ten")}); }, {"tool"},
                 "!GrammarInvalid", "the default 'ten' of '--n <N>' of 'tool' is invalid"});
  out.push_back({"U64DefaultUnusedWhenGiven", [] { return with_args({kU64.default_value("ten")}); },
                 {"tool", "--n", "3"}, "tool n=3", nullptr});
  // The default is read by type whichever is declared first.
  out.push_back({"U32DefaultTooLarge",
                 [] {
                   return with_args(
                       {argwright::option("n", "n", "N").default_value("4294967296").with_type(ValueType::kU32)});
                 },
                 {"tool"},
                 "!GrammarInvalid",
                 "'4294967296'"});
  out.push_back(
      {"EmptyPathDefault",
       [] { return with_args({argwright::option("p", "p", "P").with_type(ValueType::kPath).default_value("")}); },
       {"tool"},
       "!GrammarInvalid",
       "a path must not be empty"});
  out.push_back({"InvalidTextDefault",
                 [] { return with_sub_args({argwright::positional("t", "T").default_value("\xff")}); },
                 {"tool", "sub"},
                 "!GrammarInvalid",
                 "of 'tool sub' is invalid"});
  // A declaration written as an aggregate holds nothing derived that could
  // disagree with it.
  out.push_back({"AggregateDefault",
                 [] {
                   return with_args({Arg{.id = "n",
                                         .value_name = "N",
                                         .help = {},
                                         .type = ValueType::kU64,
                                         .kind = argwright::ArgKind::kSingle,
                                         .default_text = "10",
                                         .has_default = true,
                                         .is_required = false,
                                         .long_name = "n",
                                         .short_name = '\0'}});
                 },
                 {"tool"}, "tool n=10*", nullptr});
  out.push_back({"FlagWithDefault",
                 [] { return with_args({argwright::flag("f", "f", "F").default_value("")}); },
                 {"tool"},
                 "!GrammarInvalid",
                 "the default"});
  // Kinds that do not fit their types.
  out.push_back({"FlagOfNumberType",
                 [] { return with_args({argwright::flag("f", "f", "F").with_type(ValueType::kU64)}); }, {"tool", "--f"},
                 "!GrammarInvalid", "'--f' of 'tool' takes no value, but its type is not a flag"});
  out.push_back({"OptionOfFlagType",
                 [] { return with_args({argwright::option("o", "o", "O").with_type(ValueType::kFlag)}); },
                 {"tool", "--o", "x"},
                 "!GrammarInvalid",
                 "takes a value, but its type is a flag"});
  out.push_back({"PositionalOfFlagType",
                 [] { return with_args({argwright::positional("p", "P").with_type(ValueType::kFlag)}); }, {"tool", "x"},
                 "!GrammarInvalid", "'[P]' of 'tool' takes a value"});
  // A copy of a command whose sub-commands were replaced keeps the table
  // computed for the old ones; the table must not be used for the new ones
  // ("fetch" was the first of the old, so the table would select "other").
  const auto replaced = [] {
    auto g = std::make_unique<Grammar>();
    g->root = kTool;
    g->root.subcommands = g->keep(std::vector<Command>{argwright::command("other", "Only one")});
    return g;
  };
  out.push_back({"ReplacedSubcommandsOldName", replaced, {"tool", "fetch"}, "!CommandNotRecognized@1", nullptr});
  out.push_back({"ReplacedSubcommandsPastTheEnd", replaced, {"tool", "secret"}, "!CommandNotRecognized@1", nullptr});
  out.push_back({"ReplacedSubcommandsInHelp", replaced, {"tool", "help", "secret"}, "!CommandNotRecognized@2", nullptr});
  // Likewise a copy of a command whose arguments were replaced by as many
  // others keeps the slots made for the old ones at compile time; the new
  // ones must open as declared: here none is required and none has a
  // default, where fetch's first is required and two have defaults.
  const auto replaced_args = [] {
    auto g = std::make_unique<Grammar>();
    g->root = kToolSubcommands[0];
    std::vector<Arg> args;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) args.push_back(argwright::positional(id, "V"));
    g->root.arguments = g->keep(std::move(args));
    return g;
  };
  out.push_back({"ReplacedArgumentsNoneRequired", replaced_args, {"fetch"}, "fetch", nullptr});
  out.push_back({"ReplacedArgumentsNoDefaults", replaced_args, {"fetch", "x"}, R"(fetch a="x")", nullptr});
  // A table put together by hand whose slot names a position past the
  // sub-commands fails cleanly instead of reading past them.
  out.push_back({"HandMadeTablePastTheEnd",
                 [] {
                   static constexpr argwright::detail::NameSlot kSlots[] = {{"x", 5}, {"x", 5}};
                   static constexpr std::uint32_t kDisplacements[] = {0};
                   auto g = std::make_unique<Grammar>();
                   g->root.subcommands = g->keep(std::vector<Command>{argwright::command("x", "Only one")});
                   static argwright::SubcommandIndex index;
                   index = argwright::SubcommandIndex{kSlots, kDisplacements, g->root.subcommands.data(), 1};
                   argwright::detail::CommandTables::attach(g->root, &index);
                   return g;
                 },
                 {"tool", "x"}, "!GrammarInvalid", "the sub-command table of 'tool'"});
  // Rules whose breach leaves the parse sound: it matches what the
  // declarations say, however odd.
  out.push_back(
      {"TrailingListNotLast",
       [] {
         return with_args({argwright::positional("r", "R").trailing(), argwright::positional("last", "L").required()});
       },
       {"tool", "a", "b"},
       "!RequiredValueMissing",
       nullptr});
  out.push_back({"DuplicateIdsReadTheFirst",
                 [] { return with_args({argwright::positional("x", "A"), argwright::positional("x", "B")}); },
                 {"tool", "a", "b"}, R"(tool x="a" x="a")", nullptr});
  out.push_back({"PositionalBesideSubcommands",
                 [] {
                   auto g = with_sub_args({});
                   g->root = g->root.args(g->keep(std::vector<Arg>{argwright::positional("p", "P").required()}));
                   return g;
                 },
                 {"tool", "sub"}, "!RequiredValueMissing", nullptr});
  return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RunTimeGrammar : public ::testing::TestWithParam<Case> {};

TEST_P(RunTimeGrammar, ParsesSoundlyOrFailsWithGrammarInvalid) {
  const Case& c = GetParam();
  const auto grammar = c.grammar();
  const auto parsed = run(grammar->root, c.words);
  EXPECT_EQ(outcome(grammar->root, *parsed), c.expected)
      << (parsed->result ? std::string() : parsed->result.error().message());
  if (c.message_part != nullptr) {
    ASSERT_FALSE(parsed->result);
    EXPECT_NE(parsed->result.error().message().find(c.message_part), std::string::npos)
        << parsed->result.error().message();
    EXPECT_TRUE(parsed->result.error().message().starts_with("error: the command-line grammar is invalid: "))
        << parsed->result.error().message();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RunTimeGrammar, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param_info) { return param_info.param.name; });

// kMaxSubcommands siblings fit and the last is found; one more is refused,
// naming the rule and the first sibling past the limit. The names are built
// once for both, and the sibling check is not all with all at run time.
class SubcommandLimit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (std::size_t i = 0; i <= argwright::kMaxSubcommands; ++i)
      siblings_.push_back(argwright::command(names_.emplace_back("s" + std::to_string(i)), "One of many"));
  }
  static Command root(std::size_t count) {
    return argwright::command("tool", "Tool").with_subcommands(std::span<const Command>(siblings_.data(), count));
  }
  static inline std::deque<std::string> names_;
  static inline std::vector<Command> siblings_;
};

TEST_F(SubcommandLimit, AsManyAsTheLimitPassAndTheLastParses) {
  const Command tool = root(argwright::kMaxSubcommands);
  const auto checked = argwright::check_grammar(tool);
  EXPECT_TRUE(checked) << checked.error().message();
  const std::string last = "s" + std::to_string(argwright::kMaxSubcommands - 1);
  const auto parsed = run(tool, {"tool", last});
  EXPECT_EQ(outcome(tool, *parsed), "tool " + last);
}

TEST_F(SubcommandLimit, OneMoreIsRefusedNamingTheRule) {
  const auto checked = argwright::check_grammar(root(argwright::kMaxSubcommands + 1));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().kind(), argwright::ErrorKind::GrammarInvalid);
  EXPECT_EQ(checked.error().detail(), "the command-line grammar is invalid: " +
                                          std::string(argwright::rule_text(argwright::Rule::kTooManySubcommands)) +
                                          ": 's" + std::to_string(argwright::kMaxSubcommands) + "' of 'tool'");
}

}  // namespace
}  // namespace engine_test
