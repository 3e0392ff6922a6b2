// The records and the command tables agree by construction: the record
// binding checks every alternative's fields against its command's arguments at
// compile time. What the compiler cannot see is the parse itself: that the
// parser puts each value where the conversion reads it. So every command is
// parsed here with a distinct value for every argument, and each field must
// come back holding its own.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/cli.hpp"
#include "cli/grammar/declare.hpp"

namespace {

using argwright::Arg;
using argwright::ArgKind;
using argwright::Command;
using argwright::ValueType;

// The value given to argument `k`: numbers k + 1, texts and paths named
// after k, so that a value read from another argument's slot shows.
std::string word_for(const Arg& arg, std::size_t k) {
  switch (arg.type) {
    case ValueType::kU64:
    case ValueType::kU32: return std::to_string(k + 1);
    case ValueType::kPath: return "path" + std::to_string(k);
    default: return "text" + std::to_string(k);
  }
}

// Every argument of `command` given: named ones first, then positionals in
// order (a trailing list last, with two words).
void append_all_words(const Command& command, std::vector<std::string>& words) {
  words.emplace_back(command.name);
  for (std::size_t k = 0; k < command.arguments.size(); ++k) {
    const Arg& arg = command.arguments[k];
    if (arg.is_positional()) continue;
    words.push_back("--" + std::string(arg.long_name));
    if (arg.takes_value()) words.push_back(word_for(arg, k));
  }
  for (std::size_t k = 0; k < command.arguments.size(); ++k) {
    const Arg& arg = command.arguments[k];
    if (!arg.is_positional()) continue;
    words.push_back(word_for(arg, k));
    if (arg.kind == ArgKind::kTrailing) words.push_back(word_for(arg, k) + "b");
  }
}

// Checks that `field`, bound to argument `info.arg` at `info.index`, holds
// what append_all_words gave it.
struct ExpectGiven {
  template <class T>
  bool operator()(const argwright::FieldInfo& info, const T& field) const {
    SCOPED_TRACE(testing::Message() << "field " << info.name);
    if constexpr (std::is_same_v<T, cli::LiveCommands>) {
      return true;  // checked with the live table
    } else {
      EXPECT_NE(info.arg, nullptr);
      if (info.arg == nullptr) return false;
      const std::string word = word_for(*info.arg, info.index);
      EXPECT_EQ(info.arg->id, info.name);
      expect_holds(field, word);
    }
    return true;
  }

  static void expect_holds(const std::string& field, const std::string& word) { EXPECT_EQ(field, word); }
  static void expect_holds(bool field, const std::string&) { EXPECT_TRUE(field); }
  static void expect_holds(std::uint64_t field, const std::string& word) { EXPECT_EQ(std::to_string(field), word); }
  static void expect_holds(std::uint32_t field, const std::string& word) { EXPECT_EQ(std::to_string(field), word); }
  static void expect_holds(const std::filesystem::path& field, const std::string& word) {
    EXPECT_EQ(field.native(), word);
  }
  static void expect_holds(const std::vector<std::string>& field, const std::string& word) {
    EXPECT_EQ(field, (std::vector<std::string>{word, word + "b"}));
  }
  template <class T>
  static void expect_holds(const std::optional<T>& field, const std::string& word) {
    ASSERT_TRUE(field.has_value());
    expect_holds(*field, word);
  }
};

template <class Variant>
void expect_every_field_given(const std::vector<std::string>& prefix) {
  constexpr std::size_t kAlternatives = std::variant_size_v<typename Variant::variant>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          using Alternative = std::variant_alternative_t<I, typename Variant::variant>;
          SCOPED_TRACE(testing::Message() << "alternative " << I << ", " << Alternative::kName);
          std::vector<std::string> words = prefix;
          append_all_words(Variant::kCommands[I], words);
          if (Variant::kCommands[I].has_subcommands()) append_all_words(Variant::kCommands[I].subcommands[0], words);
          const auto parsed = cli::parse_args(words);
          ASSERT_TRUE(parsed) << testing::PrintToString(words) << ": " << parsed.error().debug_string();
          const Variant* variant = nullptr;
          if constexpr (std::is_same_v<Variant, cli::LiveCommands>) {
            const auto* live = std::get_if<cli::Commands::Live>(&*parsed->command);
            ASSERT_NE(live, nullptr) << cli::to_text(*parsed->command);
            variant = &live->command;
          } else {
            variant = &*parsed->command;
          }
          const auto* record = std::get_if<I>(variant);
          ASSERT_NE(record, nullptr) << testing::PrintToString(words) << " gave " << cli::to_text(*variant);
          argwright::for_each_field(*record, ExpectGiven{}, &Variant::kCommands[I]);
        }(),
        ...);
  }(std::make_index_sequence<kAlternatives>{});
}

// The record variants are plain variants to generic code.
static_assert(std::variant_size_v<cli::Commands> == 28);
static_assert(std::variant_size_v<cli::LiveCommands> == 15);
static_assert(std::is_same_v<std::variant_alternative_t<15, cli::Commands>, cli::Commands::Live>);

TEST(RecordsAgree, EveryTopLevelFieldHoldsItsArgument) { expect_every_field_given<cli::Commands>({"kiv"}); }

TEST(RecordsAgree, EveryLiveFieldHoldsItsArgument) { expect_every_field_given<cli::LiveCommands>({"kiv", "live"}); }

// The naming rule the grammar's tables are checked against: a long name or
// value name spelled by hand that differs from its id's is refused.
constexpr Arg kDerived[] = {cli::grammar::option<"session_id">(), cli::grammar::flag<"once">()};
constexpr Arg kLongNameByHand[] = {argwright::option("session_id", "session", "SESSION_ID")};
constexpr Arg kValueNameByHand[] = {argwright::positional("self_id", "ID")};
static_assert(cli::grammar::names_follow_ids(argwright::command("c", "C").args<kDerived>()));
static_assert(!cli::grammar::names_follow_ids(argwright::command("c", "C").args<kLongNameByHand>()));
static_assert(!cli::grammar::names_follow_ids(argwright::command("c", "C").args<kValueNameByHand>()));
// A name that differs from its id's only in its last letter, or only in its
// first, is refused as well.
constexpr Arg kLastLetterByHand[] = {argwright::option("timeout", "timeoux", "TIMEOUX")};
constexpr Arg kLastValueLetterByHand[] = {argwright::option("timeout", "timeout", "TIMEOUX")};
constexpr Arg kFirstLetterByHand[] = {argwright::option("timeout", "rimeout", "RIMEOUT")};
static_assert(!cli::grammar::names_follow_ids(argwright::command("c", "C").args<kLastLetterByHand>()));
static_assert(!cli::grammar::names_follow_ids(argwright::command("c", "C").args<kLastValueLetterByHand>()));
static_assert(!cli::grammar::names_follow_ids(argwright::command("c", "C").args<kFirstLetterByHand>()));
static_assert(kDerived[0].long_name == "session-id" && kDerived[0].value_name == "SESSION_ID");

}  // namespace
