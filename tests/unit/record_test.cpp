// Typed records for a grammar of the test's own, declared as any program
// using the engine would declare one: parsing into the records, the way
// back to words, the text form, and the records as plain variants.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "argwright/records/records.hpp"
#include "argwright/check/validate.hpp"

namespace {

using argwright::Arg;
using argwright::command;
using argwright::ValueType;

// tool [--verbose] <COMMAND>
//   get <KEY> [--jobs N]
//   remote <COMMAND>               (alias: r)
//     add <NAME> <URL>
//     remove <NAME>                 (same length and outer letters as rename)
//     rename <OLD> <TO>
//   run [ARGS]...
constexpr Arg kGetArgs[] = {
    argwright::positional("key", "KEY").required(),
    argwright::option("jobs", "jobs", "JOBS").with_type(ValueType::kU32).default_value("4"),
    argwright::option("limit", "limit", "LIMIT").with_type(ValueType::kU64),
};
constexpr Arg kAddArgs[] = {argwright::positional("name", "NAME").required(),
                            argwright::positional("url", "URL").with_type(ValueType::kPath).required()};
constexpr Arg kRemoveArgs[] = {argwright::positional("name", "NAME").required()};

struct Get {
  static constexpr std::string_view kName = "Get";
  std::string key;
  std::uint32_t jobs{};
  std::optional<std::uint64_t> limit;
  static constexpr auto kFields = argwright::fields<&Get::key, &Get::jobs, &Get::limit>;
  friend bool operator==(const Get&, const Get&) = default;
};

struct Add {
  static constexpr std::string_view kName = "Add";
  std::string name;
  std::filesystem::path url;
  static constexpr auto kFields = argwright::fields<&Add::name, &Add::url>;
  friend bool operator==(const Add&, const Add&) = default;
};

struct Remove {
  static constexpr std::string_view kName = "Remove";
  std::string name;
  static constexpr auto kFields = argwright::fields<&Remove::name>;
  friend bool operator==(const Remove&, const Remove&) = default;
};

constexpr argwright::Alias kRemoteAliases[] = {{"r", false}};
constexpr Arg kRunArgs[] = {argwright::positional("args", "ARGS").trailing()};
constexpr Arg kRootArgs[] = {argwright::flag("verbose", "verbose", "VERBOSE").with_short('v')};
constexpr Arg kRenameArgs[] = {argwright::positional("old", "OLD").required(),
                                    argwright::positional("to", "TO").required()};
constexpr argwright::Command kRemoteCommands[] = {
    command("add", "Add a remote").args<kAddArgs>(),
    command("remove", "Remove a remote").args<kRemoveArgs>(),
    command("rename", "Rename a remote").args<kRenameArgs>(),
};
constexpr argwright::Command kToolCommands[] = {
    command("get", "Get a value").args<kGetArgs>(),
    command("remote", "Manage remotes")
        .with_subcommands<kRemoteCommands>()
        .require_subcommand()
        .with_aliases(kRemoteAliases),
    command("run", "Run a program").args<kRunArgs>(),
};
constexpr auto kRoot =
    command("tool", "A tool").args<kRootArgs>().with_subcommands<kToolCommands>().with_version("2.0");
static_assert(argwright::is_sound(kRoot));

struct RenameTo {
  static constexpr std::string_view kName = "Rename";
  std::string old;
  std::string to;
  static constexpr auto kFields = argwright::fields<&RenameTo::old, &RenameTo::to>;
  friend bool operator==(const RenameTo&, const RenameTo&) = default;
};

struct RemoteCommands : std::variant<Add, Remove, RenameTo> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kRemoteCommands;
  friend bool operator==(const RemoteCommands&, const RemoteCommands&) = default;
};

struct Remote {
  static constexpr std::string_view kName = "Remote";
  RemoteCommands command;
  static constexpr auto kFields = argwright::fields<&Remote::command>;
  friend bool operator==(const Remote&, const Remote&) = default;
};

struct RunProgram {
  static constexpr std::string_view kName = "Run";
  std::vector<std::string> args;
  static constexpr auto kFields = argwright::fields<&RunProgram::args>;
  friend bool operator==(const RunProgram&, const RunProgram&) = default;
};

struct Commands : std::variant<Get, Remote, RunProgram> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kToolCommands;
  friend bool operator==(const Commands&, const Commands&) = default;
};

struct Tool {
  bool verbose{};
  std::optional<Commands> command;
  static constexpr const argwright::Command& kCommand = kRoot;
  static constexpr auto kFields = argwright::fields<&Tool::verbose, &Tool::command>;
  friend bool operator==(const Tool&, const Tool&) = default;
};

// A set of names whose hashes share buckets: each still gets a slot.
constexpr argwright::Alias kPepperAliases[] = {{"pep4", false}};
constexpr argwright::Command kCrowdedNames[] = {
    command("nova-pine", "N"),    command("granite", "G"), command("pepper", "P").with_aliases(kPepperAliases),
    command("pine-desert", "P"), command("amber-spring", "A"), command("kernel", "K"),
    command("canal-needle", "C"), command("plume", "P"),
};
constexpr auto kCrowded = command("tool", "T").with_subcommands<kCrowdedNames>();
// (At run time: sanitizer builds of g++ do not fold the table's address.)
TEST(CrowdedNames, EachGetsItsSlot) {
  for (std::size_t i = 0; i < std::size(kCrowdedNames); ++i)
    EXPECT_EQ(argwright::find_subcommand(kCrowded, kCrowdedNames[i].name), i);
  EXPECT_EQ(argwright::find_subcommand(kCrowded, "pep4"), 2u);
  EXPECT_EQ(argwright::find_subcommand(kCrowded, "pepper4"), argwright::SubcommandIndex::npos);
}

// Generic code sees plain variants.
static_assert(std::variant_size_v<Commands> == 3);
static_assert(std::variant_size_v<const RemoteCommands> == 3);
static_assert(std::is_same_v<std::variant_alternative_t<1, Commands>, Remote>);
static_assert(argwright::binding_is_sound<Tool>());

struct ParseCase {
  std::vector<std::string> words;
  std::string expected;  // the record's text form, or "!Kind"
};

std::string shown(const std::expected<Tool, argwright::Error>& parsed) {
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  std::string out = parsed->verbose ? "verbose " : "";
  return out + argwright::to_text(parsed->command);
}

class RecordParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RecordParse, ReadsTheRecord) {
  const auto& c = GetParam();
  EXPECT_EQ(shown(argwright::parse_record<Tool>(c.words)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordParse,
    testing::Values(ParseCase{{"tool", "get", "k"}, R"(Some(Get { key: "k", jobs: 4, limit: None }))"},
                    ParseCase{{"tool", "-v", "get", "k", "--limit", "9", "--jobs", "2"},
                              R"(verbose Some(Get { key: "k", jobs: 2, limit: Some(9) }))"},
                    // Siblings that share their length and outer letters.
                    ParseCase{{"tool", "remote", "remove", "o"}, R"(Some(Remote { command: Remove { name: "o" } }))"},
                    ParseCase{{"tool", "r", "rename", "a", "b"},
                              R"(Some(Remote { command: Rename { old: "a", to: "b" } }))"},
                    ParseCase{{"tool", "remote", "add", "o", "/x"},
                              R"(Some(Remote { command: Add { name: "o", url: "/x" } }))"},
                    ParseCase{{"tool", "run", "a", "--b"}, R"(Some(Run { args: ["a", "--b"] }))"},
                    ParseCase{{"tool", "run"}, "Some(Run { args: [] })"},
                    ParseCase{{"tool"}, "None"},
                    ParseCase{{"tool", "remote"}, "!CommandRequired"},
                    ParseCase{{"tool", "get"}, "!RequiredValueMissing"},
                    ParseCase{{"tool", "--help"}, "!HelpShown"}));

// A conversion error shows the usage of the command whose matches did not
// convert, as the parser's own errors do. The binding makes the parser's
// matches fit the records, so these are built by hand.
struct ConversionCase {
  const char* name;
  void (*build)(argwright::Matches&);
  argwright::ErrorKind kind;
  std::vector<std::string> commands;  // the names the error shows, from the root down
  std::string usage;
};

// Matches built by hand select a level below the innermost one until the
// deepest, and say which: a caller that goes on after a refused select would
// file the next values under the wrong command.
TEST(HandBuiltMatches, SelectSaysWhetherALevelWasOpened) {
  const std::vector<std::string> words = {"tool"};
  argwright::Matches matches(words, "tool");
  for (std::size_t depth = 1; depth < argwright::kMaxDepth; ++depth) {
    SCOPED_TRACE(depth);
    EXPECT_TRUE(matches.select("level", 0));
    EXPECT_EQ(matches.depth(), depth + 1);
  }
  EXPECT_FALSE(matches.select("one-too-deep", 0));
  EXPECT_EQ(matches.depth(), argwright::kMaxDepth);
  matches.reset(words, "tool");
  EXPECT_EQ(matches.depth(), 1u);
  EXPECT_TRUE(matches.select("again", 0));
}

TEST(RecordConversionError, ShowsTheUsageOfTheCommandWhereItFailed) {
  using argwright::ErrorKind;
  const std::vector<std::string> words = {"/usr/bin/tool", "remote", "add", "n"};
  const ConversionCase cases[] = {
      {"RootField", [](argwright::Matches&) {}, ErrorKind::RequiredValueMissing, {"tool"},
       "Usage: tool [OPTIONS] [COMMAND]"},
      {"SubcommandOfASubcommand",
       [](argwright::Matches& m) {
         m.add_flag("verbose", false);
         m.select("remote");
       },
       ErrorKind::CommandRequired, {"tool", "remote"}, "Usage: tool remote <COMMAND>"},
      {"FieldTwoLevelsDown",
       [](argwright::Matches& m) {
         m.add_flag("verbose", false);
         m.select("remote", 1);
         m.select("add", 0);
         m.add_text("name", "n");
       },
       ErrorKind::RequiredValueMissing, {"tool", "remote", "add"}, "Usage: tool remote add <NAME> <URL>"},
      // An index that the name does not confirm is looked past.
      {"IndexNotConfirmed",
       [](argwright::Matches& m) {
         m.add_flag("verbose", false);
         m.select("remote", 0);
         m.select("rename", 1);
         m.add_text("old", "o");
       },
       ErrorKind::RequiredValueMissing, {"tool", "remote", "rename"}, "Usage: tool remote rename <OLD> <TO>"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    argwright::Matches matches(words, "tool");
    c.build(matches);
    Tool record;
    const auto error = argwright::read_record(matches.root(), record);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, c.kind);
    const argwright::Error shown = argwright::format_error(kRoot, matches, error->level, error->kind, error->message);
    EXPECT_EQ(shown.kind(), c.kind);
    EXPECT_EQ(std::vector<std::string>(shown.command_names().begin(), shown.command_names().end()), c.commands);
    EXPECT_NE(shown.message().find("\n" + c.usage + "\n"), std::string::npos) << shown.message();
  }
}

// The way back: words that parse to an equal record, for records no
// command line could be told apart from.
TEST(RecordRoundTrip, WordsParseBackToTheRecord) {
  const Tool records[] = {
      Tool{},
      Tool{.verbose = true, .command = Commands{Get{.key = "-k", .jobs = 4, .limit = 7}}},
      Tool{.command = Commands{Remote{.command = RemoteCommands{RenameTo{.old = "-a", .to = "b c"}}}}},
      Tool{.command = Commands{RunProgram{.args = {"--x", "", "y"}}}},
      Tool{.command = Commands{Remote{.command = RemoteCommands{Add{.name = "n", .url = "/p q"}}}}},
  };
  for (const Tool& record : records) {
    const auto words = argwright::to_args(record);
    ASSERT_TRUE(words) << words.error().message();
    EXPECT_EQ(words->front(), "tool");
    const auto parsed = argwright::parse_record<Tool>(*words);
    ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, record) << argwright::to_shell_line(*words);
  }
}

TEST(RecordRoundTrip, ShortestWords) {
  const Tool record{.verbose = true, .command = Commands{Get{.key = "k", .jobs = 4, .limit = std::nullopt}}};
  EXPECT_EQ(argwright::to_shell_line(record).value(), "tool --verbose get k");
}

TEST(RecordRoundTrip, ValueNoWordCarriesNamesTheField) {
  const Tool record{.command = Commands{Remote{.command = RemoteCommands{Add{.name = "n", .url = ""}}}}};
  const auto words = argwright::to_args(record);
  ASSERT_FALSE(words);
  EXPECT_EQ(words.error().message(), "cannot write 'remote add' field 'url' as arguments: a path must not be empty");
}

// A command that shows help when given no words still parses to values that
// are all defaults when one of them is given: the way back writes one.
constexpr Arg kDefaultOptionArgs[] = {
    argwright::option("jobs", "jobs", "JOBS").with_type(ValueType::kU32).default_value("4"),
    argwright::flag("quiet", "quiet", "QUIET"),
};
constexpr Arg kDefaultPositionalArgs[] = {argwright::positional("mode", "MODE").default_value("listen")};
// A positional declared last() comes first, but words reach it only after
// `--`: the one to write is the next.
constexpr Arg kLastFirstArgs[] = {
    argwright::flag<"all">().with_short('a'),
    argwright::positional<"rest">().last(),
    argwright::positional<"level">().with_type(ValueType::kI64).default_value("2147483647"),
};
constexpr auto kDefaultOptionRoot = command("tool", "A tool").args<kDefaultOptionArgs>().show_help_on_empty();
constexpr auto kDefaultPositionalRoot = command("tool", "A tool").args<kDefaultPositionalArgs>().show_help_on_empty();
constexpr auto kLastFirstRoot = command("tool", "A tool").args<kLastFirstArgs>().show_help_on_empty();

struct DefaultOption {
  std::uint32_t jobs{};
  bool quiet{};
  static constexpr const argwright::Command& kCommand = kDefaultOptionRoot;
  static constexpr auto kFields = argwright::fields<&DefaultOption::jobs, &DefaultOption::quiet>;
  friend bool operator==(const DefaultOption&, const DefaultOption&) = default;
};

struct DefaultPositional {
  std::string mode;
  static constexpr const argwright::Command& kCommand = kDefaultPositionalRoot;
  static constexpr auto kFields = argwright::fields<&DefaultPositional::mode>;
  friend bool operator==(const DefaultPositional&, const DefaultPositional&) = default;
};

struct LastFirst {
  bool all{};
  std::optional<std::string> rest;
  std::int64_t level{};
  static constexpr const argwright::Command& kCommand = kLastFirstRoot;
  static constexpr auto kFields = argwright::fields<&LastFirst::all, &LastFirst::rest, &LastFirst::level>;
  friend bool operator==(const LastFirst&, const LastFirst&) = default;
};

template <class R>
void expect_round_trip(const R& record, const std::string& line) {
  const auto words = argwright::to_args(record);
  ASSERT_TRUE(words) << words.error().message();
  EXPECT_EQ(argwright::to_shell_line(*words), line);
  const auto parsed = argwright::parse_record<R>(*words);
  ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
  EXPECT_EQ(*parsed, record);
}

TEST(RecordRoundTrip, HelpOnEmptyGetsOneDefaultWritten) {
  const std::vector<std::string> nothing = {"tool"};
  ASSERT_EQ(argwright::parse_record<DefaultOption>(nothing).error().kind(), argwright::ErrorKind::HelpOnEmptyInput);
  expect_round_trip(DefaultOption{.jobs = 4}, "tool --jobs 4");
  expect_round_trip(DefaultOption{.jobs = 4, .quiet = true}, "tool --quiet");
  expect_round_trip(DefaultOption{.jobs = 5}, "tool --jobs 5");
  expect_round_trip(DefaultPositional{.mode = "listen"}, "tool listen");
  expect_round_trip(DefaultPositional{.mode = "-x"}, "tool -- -x");
  const std::vector<std::string> at_default = {"tool", "2147483647"};
  const auto parsed = argwright::parse_record<LastFirst>(at_default);
  ASSERT_TRUE(parsed) << parsed.error().message();
  expect_round_trip(*parsed, "tool 2147483647");
  expect_round_trip(LastFirst{.rest = "x", .level = 2147483647}, "tool -- x");
}

// A record may give its fields initialisers, as any struct may. The words
// decide what a field holds: a value read replaces the initialiser, and a
// field nothing gave is empty, not the initialiser.
constexpr std::string_view kModes[] = {"fast", "slow"};
constexpr Arg kInitialisedArgs[] = {
    argwright::option<"mode">().choices(kModes).default_value("fast"),
    argwright::option<"glob">().repeated(),
    argwright::option<"tag">(),
    argwright::flag<"quiet">(),
    argwright::positional<"files">().trailing(),
};
constexpr auto kInitialisedRoot = command("tool", "A tool").args<kInitialisedArgs>();

struct Initialised {
  std::string mode = "fast";
  std::vector<std::string> glob{"*"};
  std::optional<std::string> tag = "none";
  bool quiet = true;
  std::vector<std::string> files{"-"};
  static constexpr const argwright::Command& kCommand = kInitialisedRoot;
  static constexpr auto kFields = argwright::fields<&Initialised::mode, &Initialised::glob, &Initialised::tag,
                                                  &Initialised::quiet, &Initialised::files>;
};

TEST(RecordInitialisers, TheWordsDecideWhatEachFieldHolds) {
  struct Case {
    std::vector<std::string> words;
    Initialised record;
  };
  const Case cases[] = {
      {{"tool"}, {.mode = "fast", .glob = {}, .tag = std::nullopt, .quiet = false, .files = {}}},
      {{"tool", "--mode", "slow", "--glob", "a", "--glob", "b", "--tag", "t", "--quiet", "x"},
       {.mode = "slow", .glob = {"a", "b"}, .tag = "t", .quiet = true, .files = {"x"}}},
  };
  for (const Case& c : cases) {
    const auto parsed = argwright::parse_record<Initialised>(c.words);
    ASSERT_TRUE(parsed) << parsed.error().message();
    const std::string line = argwright::to_shell_line(c.words);
    EXPECT_EQ(parsed->mode, c.record.mode) << line;
    EXPECT_EQ(parsed->glob, c.record.glob) << line;
    EXPECT_EQ(parsed->tag, c.record.tag) << line;
    EXPECT_EQ(parsed->quiet, c.record.quiet) << line;
    EXPECT_EQ(parsed->files, c.record.files) << line;
  }
}

// Of two positionals declared last(), only the first takes the words after
// '--': no words reach the second, which keeps its default. To give a group
// that the line gave through another member (`--no-all`), the way back must
// choose a member words can reach.
constexpr std::string_view kUnreachedRest[] = {"rest"};
constexpr std::string_view kUnreachedModeIds[] = {"rest", "n"};
constexpr std::string_view kUnreachedOutIds[] = {"out", "all"};
constexpr argwright::ArgGroup kUnreachedGroups[] = {argwright::exactly_one("mode", kUnreachedModeIds),
                                                argwright::at_least_one("target", kUnreachedOutIds)};
constexpr Arg kUnreachedArgs[] = {
    argwright::flag<"n">(),
    argwright::positional<"rest">().trailing().last(),
    argwright::flag<"all">().negatable().conflicts_with(kUnreachedRest),
    argwright::positional<"out">().default_value("-").last(),
};
constexpr auto kUnreachedRoot = command("tool", "A tool").args<kUnreachedArgs>().with_groups(kUnreachedGroups);

struct Unreached {
  bool n{};
  std::vector<std::string> rest;
  bool all{};
  std::string out;
  static constexpr const argwright::Command& kCommand = kUnreachedRoot;
  static constexpr auto kFields = argwright::fields<&Unreached::n, &Unreached::rest, &Unreached::all, &Unreached::out>;
  friend bool operator==(const Unreached&, const Unreached&) = default;
};

TEST(RecordRoundTrip, GroupMemberNoWordsReachIsNotChosen) {
  const std::vector<std::string> line = {"tool", "--n", "--no-all"};
  const auto parsed = argwright::parse_record<Unreached>(line);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(parsed->out, "-");
  expect_round_trip(*parsed, "tool --n --no-all");
}

// A member of a group of exactly one that needs another member can never
// give the group: the way back gives it the other, even when the one that
// needs is declared first and the other is at its default.
constexpr std::string_view kNeedsFlag[] = {"level"};
constexpr std::string_view kModeOrLevel[] = {"mode", "level"};
constexpr argwright::ArgGroup kModeOrLevelGroups[] = {argwright::exactly_one("pick", kModeOrLevel)};
constexpr Arg kNeedsOwnGroupArgs[] = {
    argwright::flag<"level">().with_short('o').negatable().default_value("true"),
    argwright::positional<"mode">().with_type(ValueType::kPath).default_value("auto").requires_args(kNeedsFlag),
};
constexpr auto kNeedsOwnGroupRoot =
    command("tool", "A tool").args<kNeedsOwnGroupArgs>().with_groups(kModeOrLevelGroups);

struct NeedsOwnGroup {
  bool level{};
  std::filesystem::path mode;
  static constexpr const argwright::Command& kCommand = kNeedsOwnGroupRoot;
  static constexpr auto kFields = argwright::fields<&NeedsOwnGroup::level, &NeedsOwnGroup::mode>;
  friend bool operator==(const NeedsOwnGroup&, const NeedsOwnGroup&) = default;
};

TEST(RecordRoundTrip, GroupMemberThatNeedsAnotherMemberIsNotChosen) {
  const std::vector<std::string> line = {"tool", "--level", "--level"};
  const auto parsed = argwright::parse_record<NeedsOwnGroup>(line);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(parsed->mode, "auto");
  expect_round_trip(*parsed, "tool --level");
}

// A positional at its default written only to reach a later one is given,
// so what it requires is written too, even a flag at its own default.
constexpr std::string_view kNeedsAll[] = {"all"};
constexpr Arg kFillerNeedsArgs[] = {
    argwright::flag<"all">().with_short('n').negatable().default_value("true"),
    argwright::positional<"mode">().default_value("never").requires_args(kNeedsAll),
    argwright::positional<"path">().with_type(ValueType::kPath),
};
constexpr auto kFillerNeedsRoot = command("tool", "A tool").args<kFillerNeedsArgs>();

struct FillerNeeds {
  bool all{};
  std::string mode;
  std::optional<std::filesystem::path> path;
  static constexpr const argwright::Command& kCommand = kFillerNeedsRoot;
  static constexpr auto kFields = argwright::fields<&FillerNeeds::all, &FillerNeeds::mode, &FillerNeeds::path>;
  friend bool operator==(const FillerNeeds&, const FillerNeeds&) = default;
};

TEST(RecordRoundTrip, FillerPositionalGetsWhatItRequires) {
  expect_round_trip(FillerNeeds{.all = true, .mode = "never", .path = "x"}, "tool never x --all");
  expect_round_trip(FillerNeeds{.all = true, .mode = "never", .path = std::nullopt}, "tool");
  expect_round_trip(FillerNeeds{.all = false, .mode = "never", .path = "x"}, "tool never x --no-all");
}

// What a filler positional requires is written with it, so the filler may
// be written only when that breaks no relation either: here the flag it
// requires conflicts with a positional given before it. A variable can
// give such a record (`path` from the environment); words cannot, and the
// way back says so instead of writing words that fail to parse.
constexpr std::string_view kConflictsWithCount[] = {"count"};
constexpr Arg kFillerConflictArgs[] = {
    argwright::flag<"all">().with_short('n').negatable().default_value("true").conflicts_with(kConflictsWithCount),
    argwright::positional<"count">().with_type(ValueType::kU32),
    argwright::positional<"mode">().default_value("never").requires_args(kNeedsAll),
    argwright::positional<"path">().with_type(ValueType::kPath).env("TOOL_PATH"),
};
constexpr auto kFillerConflictRoot = command("tool", "A tool").args<kFillerConflictArgs>();

struct FillerConflict {
  bool all{};
  std::optional<std::uint32_t> count;
  std::string mode;
  std::optional<std::filesystem::path> path;
  static constexpr const argwright::Command& kCommand = kFillerConflictRoot;
  static constexpr auto kFields = argwright::fields<&FillerConflict::all, &FillerConflict::count,
                                                    &FillerConflict::mode, &FillerConflict::path>;
  friend bool operator==(const FillerConflict&, const FillerConflict&) = default;
};

TEST(RecordRoundTrip, FillerWhoseRequirementConflictsIsNotWritten) {
  const std::vector<std::string> line = {"tool", "5"};
  constexpr std::string_view kVariables[] = {"TOOL_PATH=x"};
  const argwright::Environment env{std::span<const std::string_view>(kVariables)};
  const auto parsed = argwright::parse_record<FillerConflict>(line, env);
  ASSERT_TRUE(parsed) << parsed.error().message();
  ASSERT_EQ(*parsed, (FillerConflict{.all = true, .count = 5, .mode = "never", .path = "x"}));
  const auto words = argwright::to_args(*parsed);
  ASSERT_FALSE(words) << argwright::to_shell_line(*words);
  EXPECT_EQ(words.error().message(),
            "cannot write 'tool' field 'mode' as arguments: it is at its default while the later positional 'path' "
            "is given, and written to fill its place it breaks a relation");
  expect_round_trip(FillerConflict{.all = true, .count = 5, .mode = "never", .path = std::nullopt}, "tool 5");
}

// A group that wants a member written gets one whose writing breaks no
// relation with the positionals words must fill to reach it: here `path`,
// named first in the group, would need `name` written before it, and the
// group would get both.
constexpr std::string_view kPathOrName[] = {"path", "name"};
constexpr argwright::ArgGroup kPathOrNameGroups[] = {argwright::exactly_one("pick", kPathOrName)};
constexpr Arg kReachArgs[] = {
    argwright::positional<"name">().default_value("x"),
    argwright::positional<"path">().with_type(ValueType::kPath).default_value("auto"),
};
constexpr auto kReachRoot = command("tool", "A tool").args<kReachArgs>().with_groups(kPathOrNameGroups);

struct Reach {
  std::string name;
  std::filesystem::path path;
  static constexpr const argwright::Command& kCommand = kReachRoot;
  static constexpr auto kFields = argwright::fields<&Reach::name, &Reach::path>;
  friend bool operator==(const Reach&, const Reach&) = default;
};

TEST(RecordRoundTrip, GroupMemberChosenWithThePositionalsBeforeIt) {
  const auto parsed = argwright::parse_record<Reach>({"tool", "x"});
  ASSERT_TRUE(parsed) << parsed.error().message();
  expect_round_trip(*parsed, "tool x");
}

// What a group's chosen member needs is written with it before the next
// group chooses: `new` needs `all`, and the second group, choosing after
// the first without counting `all`, took `copy` too and got two members.
constexpr std::string_view kNewOrHard[] = {"new", "hard"};
constexpr std::string_view kCopyOrAll[] = {"copy", "all"};
constexpr std::string_view kAllOnly[] = {"all"};
constexpr std::string_view kHardOnly[] = {"hard"};
constexpr argwright::ArgGroup kChainedGroups[] = {argwright::exactly_one("first", kNewOrHard),
                                                  argwright::exactly_one("second", kCopyOrAll)};
constexpr Arg kChainedArgs[] = {
    argwright::flag<"all">().negatable().default_value("true"),
    argwright::flag<"hard">().with_short('h').negatable().default_value("true"),
    argwright::flag<"new">().with_short('n').negatable().default_value("true").conflicts_with(kHardOnly).requires_args(
        kAllOnly),
    argwright::flag<"copy">().with_short('c').negatable().default_value("true"),
};
constexpr auto kChainedRoot = command("tool", "A tool").args<kChainedArgs>().with_groups(kChainedGroups);

struct Chained {
  bool all{};
  bool hard{};
  bool new_{};
  bool copy{};
  static constexpr const argwright::Command& kCommand = kChainedRoot;
  static constexpr auto kFields = argwright::fields<&Chained::all, &Chained::hard,
                                                    argwright::field<"new", &Chained::new_>, &Chained::copy>;
  friend bool operator==(const Chained&, const Chained&) = default;
};

TEST(RecordRoundTrip, GroupMemberWrittenWithWhatItNeeds) {
  const auto parsed = argwright::parse_record<Chained>({"tool", "-c", "-h"});
  ASSERT_TRUE(parsed) << parsed.error().message();
  expect_round_trip(*parsed, "tool --new --all");
}

// A codec that writes fewer digits than it reads: the words it gives for
// 0.125 read back as 0.12. The way back reads its words again before it
// gives them, and names the command instead of giving words that mean
// another record.
struct Ratio {
  double value = 0;
  friend bool operator==(const Ratio&, const Ratio&) = default;
};
[[maybe_unused]] bool cmdline_read(std::string_view word, Ratio& out, std::string& why) {
  const auto value = argwright::parse_decimal(word);
  if (!argwright::is_decimal_form(word) || !value) {
    why = "expected a ratio such as 0.5";
    return false;
  }
  out.value = *value;
  return true;
}
[[maybe_unused]] std::string cmdline_write(const Ratio& ratio) {
  const long hundredths = static_cast<long>(ratio.value * 100);
  return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
         std::to_string(hundredths % 10);
}
constexpr std::string_view cmdline_type_name(argwright::TypeTag<Ratio>) { return "RATIO"; }

constexpr Arg kScaleArgs[] = {argwright::option<"ratio">().with_codec<Ratio>()};
constexpr auto kScaleRoot = command("scale", "Scale").args<kScaleArgs>();

struct Scale {
  std::optional<Ratio> ratio;
  static constexpr const argwright::Command& kCommand = kScaleRoot;
  static constexpr auto kFields = argwright::fields<&Scale::ratio>;
  friend bool operator==(const Scale&, const Scale&) = default;
};

TEST(RecordRoundTrip, WordsThatReadAsAnotherRecordAreNotGiven) {
  expect_round_trip(Scale{.ratio = Ratio{0.5}}, "scale --ratio 0.50");
  const auto words = argwright::to_args(Scale{.ratio = Ratio{0.125}});
  ASSERT_FALSE(words) << argwright::to_shell_line(*words);
  EXPECT_EQ(words.error().message(),
            "cannot write 'scale' as arguments: the words planned for it parse to another record");
}

// A group that wants a member is given one that leaves the next group a
// member it may be given: `ratio` (a `last()` positional) would do for the
// first group, but it conflicts with both members of the second that are
// at their defaults, so `hard` is chosen, and `all` for the second.
constexpr std::string_view kRatioOrHard[] = {"ratio", "hard"};
constexpr std::string_view kCopyFileOrAll[] = {"copy", "file", "all"};
constexpr std::string_view kAllAndCopy[] = {"all", "copy"};
constexpr argwright::ArgGroup kLookaheadGroups[] = {argwright::exactly_one("first", kRatioOrHard),
                                                    argwright::exactly_one("second", kCopyFileOrAll)};
constexpr Arg kLookaheadArgs[] = {
    argwright::flag<"all">().negatable().default_value("true"),
    argwright::flag<"hard">().with_short('h').negatable().default_value("true"),
    argwright::positional<"ratio">().with_type(ValueType::kF64).default_value("-1").last().conflicts_with(
        kAllAndCopy),
    argwright::count("file", "file"),
    argwright::flag<"copy">().with_short('c').negatable().default_value("true").conflicts_with(kHardOnly),
};
constexpr auto kLookaheadRoot = command("tool", "A tool").args<kLookaheadArgs>().with_groups(kLookaheadGroups);

struct Lookahead {
  bool all{};
  bool hard{};
  double ratio{};
  std::uint64_t file{};
  bool copy{};
  static constexpr const argwright::Command& kCommand = kLookaheadRoot;
  static constexpr auto kFields = argwright::fields<&Lookahead::all, &Lookahead::hard, &Lookahead::ratio,
                                                    &Lookahead::file, &Lookahead::copy>;
  friend bool operator==(const Lookahead&, const Lookahead&) = default;
};

TEST(RecordRoundTrip, GroupMemberLeavesTheNextGroupOne) {
  const auto parsed = argwright::parse_record<Lookahead>({"tool", "-h", "--all"});
  ASSERT_TRUE(parsed) << parsed.error().message();
  expect_round_trip(*parsed, "tool --hard --all");
}

// The positionals at their defaults before one that is given are written
// together, with what they require, or not at all: `from` requires `mode`,
// which conflicts with `dest`, the next filler. Only a variable gives such
// a record (`to`), and the way back says which positional cannot be
// written, where it wrote `from` and `dest` one at a time and then `mode`.
constexpr std::string_view kNeedsMode[] = {"mode"};
constexpr std::string_view kNeedsFrom[] = {"from"};
constexpr std::string_view kConflictsDest[] = {"dest"};
constexpr Arg kFillersArgs[] = {
    argwright::option<"mode">().default_value("x").conflicts_with(kConflictsDest).requires_args(kNeedsFrom),
    argwright::positional<"from">().with_type(ValueType::kI64).default_value("0").requires_args(kNeedsMode),
    argwright::positional<"dest">().with_type(ValueType::kPath).default_value("out"),
    argwright::positional<"to">().with_type(ValueType::kI64).env("TOOL_TO"),
};
constexpr auto kFillersRoot = command("tool", "A tool").args<kFillersArgs>();

struct Fillers {
  std::string mode;
  std::int64_t from{};
  std::filesystem::path dest;
  std::optional<std::int64_t> to;
  static constexpr const argwright::Command& kCommand = kFillersRoot;
  static constexpr auto kFields =
      argwright::fields<&Fillers::mode, &Fillers::from, &Fillers::dest, &Fillers::to>;
  friend bool operator==(const Fillers&, const Fillers&) = default;
};

TEST(RecordRoundTrip, FillersWrittenTogetherOrNotAtAll) {
  constexpr std::string_view kVariables[] = {"TOOL_TO=7"};
  const argwright::Environment env{std::span<const std::string_view>(kVariables)};
  const std::vector<std::string> line = {"tool"};
  const auto parsed = argwright::parse_record<Fillers>(line, env);
  ASSERT_TRUE(parsed) << parsed.error().message();
  ASSERT_EQ(parsed->to, 7);
  const auto words = argwright::to_args(*parsed);
  ASSERT_FALSE(words) << argwright::to_shell_line(*words);
  EXPECT_EQ(words.error().message(),
            "cannot write 'tool' field 'from' as arguments: it is at its default while the later positional 'to' "
            "is given, and written to fill its place it breaks a relation");
  expect_round_trip(Fillers{.mode = "x", .from = 0, .dest = "out", .to = std::nullopt}, "tool");
}

// A required trailing list takes at least one word, so an empty one has no
// words that parse back to it; a list that is given comes back whole.
constexpr Arg kExecArgs[] = {argwright::positional("argv", "ARGV").trailing().required()};
constexpr auto kExecRoot = command("exec", "Run a program").args<kExecArgs>();

struct Exec {
  std::vector<std::string> argv;
  static constexpr const argwright::Command& kCommand = kExecRoot;
  static constexpr auto kFields = argwright::fields<&Exec::argv>;
  friend bool operator==(const Exec&, const Exec&) = default;
};

TEST(RecordRoundTrip, EmptyRequiredListNamesTheField) {
  const auto words = argwright::to_args(Exec{});
  ASSERT_FALSE(words) << argwright::to_shell_line(*words);
  EXPECT_EQ(words.error().message(),
            "cannot write 'exec' field 'argv' as arguments: a required list needs at least one value");
  expect_round_trip(Exec{.argv = {"--", "x"}}, "exec -- -- x");
  expect_round_trip(Exec{.argv = {""}}, "exec ''");
}

// An argument whose id is a C++ keyword binds a member of another name
// under that id: parsed, written back and shown by the id.
constexpr Arg kPruneArgs[] = {argwright::flag<"delete">(), argwright::option<"class">().default_value("all")};
constexpr auto kPruneRoot = command("prune", "Prune").args<kPruneArgs>();

struct Prune {
  static constexpr std::string_view kName = "Prune";
  bool delete_{};
  std::string class_;
  static constexpr const argwright::Command& kCommand = kPruneRoot;
  static constexpr auto kFields =
      argwright::fields<argwright::field<"delete", &Prune::delete_>, argwright::field<"class", &Prune::class_>>;
  friend bool operator==(const Prune&, const Prune&) = default;
};

TEST(RecordKeywordId, BindsTheMemberUnderTheId) {
  const auto parsed = argwright::parse_record<Prune>({"prune", "--delete", "--class", "old"});
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(*parsed, (Prune{.delete_ = true, .class_ = "old"}));
  EXPECT_EQ(argwright::to_text(*parsed), R"(Prune { delete: true, class: "old" })");
  expect_round_trip(Prune{.delete_ = true, .class_ = "old"}, "prune --delete --class old");
}

// Values at their defaults are left out of the words, but those given for
// a relation, which counts a value given at its default as given, and one
// that keeps a command that shows help on empty from doing so: a negatable
// flag's too, by an alias where it has no long name.
constexpr std::string_view kNeedsLevel[] = {"level"};
constexpr std::string_view kOutputs[] = {"mode", "color"};
constexpr argwright::ArgGroup kRelatedGroups[] = {argwright::at_least_one("output", kOutputs)};
constexpr Arg kRelatedArgs[] = {
    argwright::flag("color", "color").negatable(),
    argwright::option("level", "level", "LEVEL").with_type(ValueType::kU32).default_value("3"),
    argwright::flag("deep", "deep").requires_args(kNeedsLevel),
    argwright::option("mode", "mode", "MODE").default_value("fast"),
};
constexpr auto kRelatedRoot = command("tool", "A tool").args<kRelatedArgs>().with_groups(kRelatedGroups);

struct Related {
  bool color{};
  std::uint32_t level{};
  bool deep{};
  std::string mode;
  static constexpr const argwright::Command& kCommand = kRelatedRoot;
  static constexpr auto kFields = argwright::fields<&Related::color, &Related::level, &Related::deep, &Related::mode>;
  friend bool operator==(const Related&, const Related&) = default;
};

constexpr argwright::Alias kQuietAliases[] = {{"silent", true}};
constexpr Arg kQuietArgs[] = {
    argwright::flag("quiet", "").with_short('q').aliases(kQuietAliases).negatable().default_value("true")};
constexpr auto kQuietRoot = command("tool", "A tool").args<kQuietArgs>().show_help_on_empty();

struct Quiet {
  bool quiet{};
  static constexpr const argwright::Command& kCommand = kQuietRoot;
  static constexpr auto kFields = argwright::fields<&Quiet::quiet>;
  friend bool operator==(const Quiet&, const Quiet&) = default;
};

TEST(RecordRoundTrip, DefaultsARelationNeedsAreWritten) {
  expect_round_trip(Related{.level = 3, .deep = true, .mode = "fast"}, "tool --deep --level 3 --mode fast");
  expect_round_trip(Related{.level = 3, .mode = "fast"}, "tool --mode fast");
  expect_round_trip(Related{.level = 3, .mode = "slow"}, "tool --mode slow");
  expect_round_trip(Quiet{.quiet = true}, "tool -q");
  expect_round_trip(Quiet{.quiet = false}, "tool --no-silent");
}

// Two groups that want a member, one of them only `level`: writing `kind`
// for the first would give it two once the second writes `level`.
constexpr std::string_view kKindOrLevel[] = {"kind", "level"};
constexpr std::string_view kLevelOnly[] = {"level"};
constexpr argwright::ArgGroup kOverlapGroups[] = {argwright::exactly_one("either", kKindOrLevel),
                                                argwright::exactly_one("level", kLevelOnly)};
constexpr Arg kOverlapArgs[] = {
    argwright::flag("level", "level").with_short('o').negatable().default_value("true"),
    argwright::positional("kind", "KIND").default_value("auto"),
};
constexpr auto kOverlapRoot = command("tool", "A tool").args<kOverlapArgs>().with_groups(kOverlapGroups);

struct Overlap {
  bool level{};
  std::string kind;
  static constexpr const argwright::Command& kCommand = kOverlapRoot;
  static constexpr auto kFields = argwright::fields<&Overlap::level, &Overlap::kind>;
  friend bool operator==(const Overlap&, const Overlap&) = default;
};

TEST(RecordRoundTrip, DefaultThatGivesTwoGroupsIsChosen) {
  expect_round_trip(Overlap{.level = true, .kind = "auto"}, "tool --level");
}

// A positional at its default is written only to reach a later one, and is
// given then: when that breaks a relation, no words give the record (only a
// variable could give the later one), and the writing names the field.
constexpr std::string_view kAllId[] = {"all"};
constexpr Arg kSkipArgs[] = {
    argwright::flag("all", "all").with_short('a'),
    argwright::positional("from", "FROM").with_type(ValueType::kI64).default_value("-1").conflicts_with(kAllId),
    argwright::positional("to", "TO").with_type(ValueType::kI64).env("TOOL_TO"),
};
constexpr auto kSkipRoot = command("tool", "A tool").args<kSkipArgs>();

struct Skip {
  bool all{};
  std::int64_t from{};
  std::optional<std::int64_t> to;
  static constexpr const argwright::Command& kCommand = kSkipRoot;
  static constexpr auto kFields = argwright::fields<&Skip::all, &Skip::from, &Skip::to>;
  friend bool operator==(const Skip&, const Skip&) = default;
};

TEST(RecordRoundTrip, DefaultPositionalThatARelationForbidsNamesTheField) {
  expect_round_trip(Skip{.all = false, .from = -1, .to = 5}, "tool -1 5");
  expect_round_trip(Skip{.all = true, .from = -1, .to = std::nullopt}, "tool --all");
  const auto words = argwright::to_args(Skip{.all = true, .from = -1, .to = 5});
  ASSERT_FALSE(words);
  EXPECT_EQ(words.error().field, "from");
}

// A positional given after `--` is written after the others and the
// options, and only when it is given; the options stand before a trailing
// list, which would take them.
constexpr Arg kLastArgs[] = {
    argwright::positional("extra", "EXTRA").last().default_value("none"),
    argwright::positional("files", "FILE").trailing(),
    argwright::flag("force", "force"),
};
constexpr auto kLastRoot = command("tool", "A tool").args<kLastArgs>();

struct Last {
  std::string extra;
  std::vector<std::string> files;
  bool force{};
  static constexpr const argwright::Command& kCommand = kLastRoot;
  static constexpr auto kFields = argwright::fields<&Last::extra, &Last::files, &Last::force>;
  friend bool operator==(const Last&, const Last&) = default;
};

// Only the first positional declared last() takes the words after `--`: a
// second one has a value only from its variable, which no words can give.
constexpr Arg kTwoLastArgs[] = {argwright::positional("first", "FIRST").last(),
                                argwright::positional("second", "SECOND").last().env("SECOND")};
constexpr auto kTwoLastRoot = command("tool", "A tool").args<kTwoLastArgs>();

struct TwoLast {
  std::optional<std::string> first;
  std::optional<std::string> second;
  static constexpr const argwright::Command& kCommand = kTwoLastRoot;
  static constexpr auto kFields = argwright::fields<&TwoLast::first, &TwoLast::second>;
  friend bool operator==(const TwoLast&, const TwoLast&) = default;
};

TEST(RecordRoundTrip, LastPositionalApartFromTheOthers) {
  expect_round_trip(Last{.extra = "none", .files = {"a", "--b"}, .force = true}, "tool --force a --b");
  expect_round_trip(Last{.extra = "x y", .files = {}, .force = true}, "tool --force -- 'x y'");
  expect_round_trip(TwoLast{.first = "-x", .second = std::nullopt}, "tool -- -x");
  const auto words = argwright::to_args(TwoLast{.first = std::nullopt, .second = "v"});
  ASSERT_FALSE(words) << argwright::to_shell_line(*words);
  EXPECT_EQ(words.error().message(),
            "cannot write 'tool' field 'second' as arguments: only the first positional declared last() takes the "
            "words after '--'");
  // A trailing list once started takes `--` and every word after it.
  const auto swallowed = argwright::to_args(Last{.extra = "x", .files = {"a"}, .force = false});
  ASSERT_FALSE(swallowed) << argwright::to_shell_line(*swallowed);
  EXPECT_EQ(swallowed.error().field, "extra");
}

// A digit that names an option, the command's own or a global one above it,
// makes `-1` that option: such a positional value comes after `--`.
constexpr Arg kDigitArgs[] = {argwright::flag("one", "").with_short('1').global(),
                              argwright::flag("two", "").with_short('2')};
constexpr Arg kSetArgs[] = {argwright::positional("value", "VALUE").with_type(ValueType::kI32).required()};
constexpr argwright::Command kDigitCommands[] = {command("set", "Set a value").args<kSetArgs>()};
constexpr auto kDigitRoot =
    command("tool", "A tool").args<kDigitArgs>().with_subcommands<kDigitCommands>().require_subcommand();

struct Set {
  static constexpr std::string_view kName = "Set";
  std::int32_t value{};
  static constexpr auto kFields = argwright::fields<&Set::value>;
  friend bool operator==(const Set&, const Set&) = default;
};

struct DigitCommands : std::variant<Set> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kDigitCommands;
  friend bool operator==(const DigitCommands&, const DigitCommands&) = default;
};

struct Digits {
  bool one{};
  bool two{};
  DigitCommands command;
  static constexpr const argwright::Command& kCommand = kDigitRoot;
  static constexpr auto kFields = argwright::fields<&Digits::one, &Digits::two, &Digits::command>;
  friend bool operator==(const Digits&, const Digits&) = default;
};

TEST(RecordRoundTrip, NegativeNumbersWhereDigitsNameOptions) {
  expect_round_trip(Digits{.one = false, .two = false, .command = Set{.value = -1}}, "tool set -- -1");
  expect_round_trip(Digits{.one = false, .two = true, .command = Set{.value = -2}}, "tool -2 set -2");
  expect_round_trip(Digits{.one = true, .two = false, .command = Set{.value = -3}}, "tool -1 set -3");
}

// The engine's parse takes a vector of words as the records' parse does.
TEST(RecordParseEntry, TakesAVectorOfWords) {
  const std::vector<std::string> words = {"tool", "run", "x"};
  argwright::Matches matches;
  ASSERT_TRUE(argwright::parse(kRoot, words, matches));
  EXPECT_EQ(matches.root().subcommand()->name(), "run");
}

}  // namespace
