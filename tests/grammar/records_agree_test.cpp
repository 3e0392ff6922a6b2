// The command tables and the record variants describe the same commands in
// the same order: the conversion picks an alternative by its command word
// and reads each field under its argument's id, so a command added to one
// side only, or out of order, or a field renamed on one side, breaks parsing
// of that command without breaking the build.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"

namespace {

using cmdline::Command;
using cmdline::ValueType;

// The shortest words that select `command`: its name, a value for each
// required positional, then the same for its first sub-command, if any.
void append_minimal_words(const Command& command, std::vector<std::string>& words) {
  words.emplace_back(command.name);
  for (const cmdline::Arg& arg : command.arguments) {
    if (!arg.is_positional() || !arg.is_required) continue;
    words.emplace_back(arg.type == ValueType::kU64 || arg.type == ValueType::kU32 ? "1" : "x");
  }
  if (command.has_subcommands()) append_minimal_words(command.subcommands.front(), words);
}

template <class Record>
std::vector<std::string> field_names() {
  std::vector<std::string> names;
  const Record record{};
  Record::fields(record, [&](std::string_view name, const auto&) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

// Argument ids, plus the field through which a command holds its selected
// sub-command (Live's `command`), which no argument declares.
std::vector<std::string> expected_field_names(const Command& command) {
  std::vector<std::string> ids;
  for (const cmdline::Arg& arg : command.arguments) ids.emplace_back(arg.id);
  if (command.has_subcommands()) ids.emplace_back("command");
  return ids;
}

// The index of the alternative that parsing `words` selects: in Commands, or
// in the LiveCommands held by Live when `under_live`.
std::optional<std::size_t> parsed_index(const std::vector<std::string>& words, bool under_live) {
  const auto parsed = cli::parse_args(words);
  if (!parsed) {
    ADD_FAILURE() << testing::PrintToString(words) << " failed: " << parsed.error().debug_string();
    return std::nullopt;
  }
  if (!parsed->command) {
    ADD_FAILURE() << testing::PrintToString(words) << " parsed without a command";
    return std::nullopt;
  }
  if (!under_live) return parsed->command->index();
  const auto* live = std::get_if<cli::Commands::Live>(&*parsed->command);
  if (live == nullptr) {
    ADD_FAILURE() << testing::PrintToString(words) << " gave " << cli::to_text(*parsed->command);
    return std::nullopt;
  }
  return live->command.index();
}

template <class Variant>
void expect_table_matches_records(std::span<const Command> table, const std::vector<std::string>& prefix,
                                  bool under_live) {
  constexpr std::size_t kAlternatives = std::variant_size_v<typename Variant::variant>;
  EXPECT_EQ(table.size(), kAlternatives) << "every command needs exactly one record alternative";

  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          using Alternative = std::variant_alternative_t<I, typename Variant::variant>;
          SCOPED_TRACE(testing::Message() << "alternative " << I << ", " << Alternative::kName);
          if (I >= table.size()) {
            ADD_FAILURE() << "no command declared for " << Alternative::kName;
            return;
          }
          const Command& command = table[I];
          EXPECT_EQ(command.name, Alternative::kCommand);

          std::vector<std::string> words = prefix;
          append_minimal_words(command, words);
          EXPECT_EQ(parsed_index(words, under_live), std::optional<std::size_t>(I))
              << testing::PrintToString(words);

          EXPECT_THAT(field_names<Alternative>(), testing::UnorderedElementsAreArray(expected_field_names(command)));
        }(),
        ...);
  }(std::make_index_sequence<kAlternatives>{});
}

TEST(RecordsAgree, TopLevelCommands) {
  expect_table_matches_records<cli::Commands>(cli::grammar::kTopLevelCommands, {"kiv"}, false);
}

TEST(RecordsAgree, LiveSubcommands) {
  expect_table_matches_records<cli::LiveCommands>(cli::grammar::kLiveSubcommands, {"kiv", "live"}, true);
}

}  // namespace
