// Records for a level of 1,000 commands (wide_level.hpp, written by
// wide_level.cmake), bound to a argwright::OneOf: the binding's checks,
// parsing, the text form and the way back to words, at the first, the
// 500th and the last command, and for every command. Built with each
// compiler's default limits, where a std::variant of 1,000 alternatives
// passes g++ 12's template depth and a fold expression over them clang's
// bracket depth.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "argwright/records/records.hpp"
#include "wide_level.hpp"

namespace {

using wide::Level;

constexpr argwright::Arg kRootArgs[] = {argwright::flag("verbose", "verbose", "VERBOSE").with_short('v').global()};
constexpr auto kRoot =
    argwright::command("wide", "A tool of many steps").args<kRootArgs>().with_subcommands<wide::kLevel>();

struct Wide {
  bool verbose{};
  std::optional<Level> command;
  static constexpr const argwright::Command& kCommand = kRoot;
  static constexpr auto kFields = argwright::fields<&Wide::verbose, &Wide::command>;
  friend bool operator==(const Wide&, const Wide&) = default;
};

static_assert(wide::kCount == 1000);
static_assert(argwright::binding_is_sound<Wide>());
static_assert(std::variant_size_v<Level> == wide::kCount);
static_assert(std::is_same_v<std::variant_alternative_t<999, Level>, wide::ResetUser>);
static_assert(argwright::alternative_index<Level, wide::ImportUser>() == 499);

std::string shown(const std::expected<Wide, argwright::Error>& parsed) {
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  return (parsed->verbose ? "verbose " : "") + argwright::to_text(parsed->command);
}

struct LineCase {
  std::vector<std::string> words;
  std::size_t index;     // the alternative the line selects, when it parses
  std::string expected;  // the root's text form, or "!Kind"
};

TEST(WideLevel, ParsesEachPlaceInTheLevel) {
  const LineCase cases[] = {
      {{"wide", "add-alarm"}, 0, "Some(AddAlarm)"},
      {{"wide", "add-bucket", "-x"}, 1, "!ArgumentNotRecognized"},
      {{"wide", "add-bucket", "--", "-x"}, 1, R"(Some(AddBucket { name: "-x" }))"},
      {{"wide", "add-cache", "--force"}, 2, "Some(AddCache { count: 1, force: true })"},
      // The 500th command, and the last.
      {{"wide", "import-user", "--path", "/p", "a", "-b"}, 499, R"(Some(ImportUser { path: Some("/p"), rest: ["a", "-b"] }))"},
      {{"wide", "-v", "reset-user", "x"}, 999, R"(verbose Some(ResetUser { path: None, rest: ["x"] }))"},
      {{"wide", "reset-user", "-v"}, 999, "verbose Some(ResetUser { path: None, rest: [] })"},
      {{"wide", "list-mount", "start", "--at", "5"}, 640, "Some(ListMount { command: Start { at: Some(5) } })"},
      {{"wide", "list-mount"}, 640, "!CommandRequired"},
      {{"wide", "reset-users"}, 0, "!CommandNotRecognized"},
      {{"wide"}, 0, "None"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(argwright::to_shell_line(c.words));
    const auto parsed = argwright::parse_record<Wide>(c.words);
    EXPECT_EQ(shown(parsed), c.expected);
    if (parsed && parsed->command) {
      EXPECT_EQ(parsed->command->index(), c.index);
    }
  }
}

TEST(WideLevel, ReadsTheFieldsOfTheSelectedRecord) {
  const auto parsed = argwright::parse_record<Wide>({"wide", "import-user", "--path", "/p", "a"});
  ASSERT_TRUE(parsed && parsed->command) << shown(parsed);
  const wide::ImportUser* step = parsed->command->get_if<499>();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->path, std::optional<std::filesystem::path>("/p"));
  EXPECT_EQ(step->rest, std::vector<std::string>{"a"});
  EXPECT_EQ(parsed->command->get_if<wide::ImportTable>(), nullptr);
  EXPECT_TRUE(parsed->command->holds<wide::ImportUser>());
}

void expect_round_trip(const Wide& record) {
  const auto words = argwright::to_args(record);
  ASSERT_TRUE(words) << words.error().message();
  const auto parsed = argwright::parse_record<Wide>(*words);
  ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
  EXPECT_EQ(*parsed, record) << argwright::to_shell_line(*words);
}

TEST(WideLevel, WordsParseBackToTheRecord) {
  const Wide records[] = {
      Wide{.command = Level{wide::AddAlarm{}}},
      Wide{.verbose = true, .command = Level{wide::AddBucket{.name = "-n"}}},
      Wide{.command = Level{wide::AddCache{.count = 1, .force = true}}},
      Wide{.command = Level{wide::ImportUser{.path = "/a b", .rest = {"--", "x"}}}},
      Wide{.verbose = true, .command = Level{wide::ResetUser{.path = std::nullopt, .rest = {"-y"}}}},
      Wide{.command = Level{wide::ListMount{.command = wide::NestedCommands{wide::Start{.at = 7}}}}},
      Wide{.command = Level{wide::ListMount{.command = wide::NestedCommands{wide::Stop{}}}}},
  };
  for (const Wide& record : records) expect_round_trip(record);
  EXPECT_EQ(argwright::to_shell_line(records[4]).value(), "wide --verbose reset-user -- -y");
  EXPECT_EQ(argwright::to_shell_line(records[5]).value(), "wide list-mount start --at 7");
}

// Every command of the level, selected by its index at run time: built
// in place, written as words that select it again, shown by its own name.
TEST(WideLevel, EveryCommandRoundTrips) {
  using Build = void (*)(Level&);
  static constexpr auto kBuild = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Build, sizeof...(I)>{+[](Level& steps) { steps.emplace<I>(); }...};
  }(std::make_index_sequence<wide::kCount>{});
  for (std::size_t i = 0; i < wide::kCount; ++i) {
    SCOPED_TRACE(i);
    Wide record{.command = Level{}};
    kBuild[i](*record.command);
    ASSERT_EQ(record.command->index(), i);
    const auto words = argwright::to_args(record);
    ASSERT_TRUE(words) << words.error().message();
    ASSERT_GE(words->size(), 2u);
    EXPECT_EQ((*words)[1], wide::kLevel[i].name);
    const auto parsed = argwright::parse_record<Wide>(*words);
    ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, record) << argwright::to_shell_line(*words);
    // "AddAlarm" for add-alarm: the record's own name, then its fields.
    const std::string text = argwright::to_text(*record.command);
    std::string name(wide::kLevel[i].name);
    const std::size_t dash = name.find('-');
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    name[dash + 1] = static_cast<char>(name[dash + 1] - 'a' + 'A');
    name.erase(dash, 1);
    EXPECT_EQ(text.substr(0, text.find(' ')), name);
  }
}

}  // namespace
