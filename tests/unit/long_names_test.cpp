// The table of long names a constant argument array gets at compile time
// must find exactly what the search through the declarations finds (the
// search a grammar built at run time still uses): every name, alias and
// `--no-` name, and nothing for a word that is none of them. A narrow
// command's table is scanned, a wide one's hashed; both are held to the
// search over every name and words one byte away from each.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/grammar/word_rules.hpp"
#include "argwright/tables/arg_openings.hpp"
#include "engine_test_support.hpp"

namespace {

using argwright::Arg;

constexpr argwright::Alias kColourAliases[] = {{"colour", true}, {"hue", false}};
constexpr Arg kNarrowArgs[] = {
    argwright::flag("all", "all").with_short('a'),
    argwright::flag("color", "color").negatable().aliases(kColourAliases),
    argwright::option("session_id", "session-id", "ID"),
    argwright::option("session_ix", "session-ix", "IX"),  // the same first eight bytes and length
    argwright::option("q", "q", "Q"),
    argwright::flag("long", "a-name-longer-than-sixteen-bytes").negatable(),
    argwright::positional("file", "FILE"),
};

// Three hundred options, among them names alike at the start, names past
// sixteen bytes, one-letter names and negatable flags.
constexpr std::size_t kWide = 300;
struct NameStore {
  std::array<std::array<char, 40>, kWide> text{};
  std::array<std::size_t, kWide> size{};
  constexpr std::string_view operator[](std::size_t i) const { return {text[i].data(), size[i]}; }
};
constexpr NameStore kWideNames = [] {
  NameStore out;
  for (std::size_t i = 0; i < kWide; ++i) {
    std::string_view stem = i % 3 == 0 ? "opt-" : i % 3 == 1 ? "option-alike-" : "a-much-longer-option-name-";
    if (i >= kWide - 3) stem = "";
    std::size_t n = 0;
    for (const char c : stem) out.text[i][n++] = c;
    if (stem.empty()) {
      for (std::size_t k = 0; k <= i - (kWide - 3); ++k) out.text[i][n++] = 'z';  // z, zz, zzz
    } else {
      out.text[i][n++] = static_cast<char>('0' + i / 100);
      out.text[i][n++] = static_cast<char>('0' + i / 10 % 10);
      out.text[i][n++] = static_cast<char>('0' + i % 10);
    }
    out.size[i] = n;
  }
  return out;
}();
constexpr auto kWideArgs = [] {
  std::array<Arg, kWide> out{};
  for (std::size_t i = 0; i < kWide; ++i)
    out[i] = i % 4 == 0 ? argwright::flag(kWideNames[i], kWideNames[i]).negatable()
                        : argwright::option(kWideNames[i], kWideNames[i], "V");
  out[1] = out[1].aliases(kColourAliases);
  return out;
}();

constexpr auto kNarrowRoot = argwright::command("tool", "A tool").args<kNarrowArgs>();
constexpr auto kWideRoot = argwright::command("wide", "A wide tool").args<kWideArgs>();

// What the search through the declarations finds for the long option name
// `name`: the argument's position and whether it is negated, or -1.
std::pair<long, bool> searched(std::span<const Arg> args, std::string_view name) {
  const argwright::OptionWord word{name, std::nullopt, true};
  for (std::size_t k = 0; k < args.size(); ++k)
    if (argwright::names_arg(args[k], word)) return {static_cast<long>(k), false};
  argwright::Command holder;
  holder.arguments = args;
  if (const Arg* a = argwright::find_negated(holder, word)) return {static_cast<long>(a - args.data()), true};
  return {-1, false};
}

std::pair<long, bool> from_table(const argwright::ArgOpenings& openings, std::string_view name) {
  const auto hit = openings.long_names.find(name);
  if (hit.index == argwright::LongNames::Hit::npos) return {-1, false};
  return {static_cast<long>(hit.index), hit.negated};
}

// Every name of `args`, its negation, and words one byte off each.
std::vector<std::string> words_to_try(std::span<const Arg> args) {
  std::vector<std::string> out = {"", "n", "no", "no-", "zzzz", "no-zzzz"};
  auto add_near = [&](const std::string& name) {
    out.push_back(name);
    out.push_back(name.substr(0, name.size() - 1));
    out.push_back(name + "x");
    std::string changed = name;
    changed.back() = changed.back() == 'x' ? 'y' : 'x';
    out.push_back(changed);
    changed = name;
    changed.front() = changed.front() == 'x' ? 'y' : 'x';
    out.push_back(changed);
    if (name.size() > 8) {
      changed = name;
      changed[8] = changed[8] == 'x' ? 'y' : 'x';
      out.push_back(changed);
    }
  };
  for (const Arg& a : args) {
    std::vector<std::string> names;
    if (!a.long_name.empty()) names.emplace_back(a.long_name);
    for (const argwright::Alias& alias : a.long_aliases) names.emplace_back(alias.name);
    for (const std::string& name : names) {
      add_near(name);
      add_near("no-" + name);
    }
  }
  return out;
}

void expect_table_agrees(const argwright::Command& root, const argwright::ArgOpenings& openings) {
  ASSERT_EQ(root.argument_table(), &openings);
  for (const std::string& word : words_to_try(root.arguments))
    EXPECT_EQ(from_table(openings, word), searched(root.arguments, word)) << "--" << word;
}

TEST(LongNameTable, NarrowCommandIsScanned) {
  const auto& openings = argwright::kArgOpenings<kNarrowArgs>;
  EXPECT_TRUE(openings.long_names.buckets.empty());
  expect_table_agrees(kNarrowRoot, openings);
}

TEST(LongNameTable, WideCommandIsHashed) {
  const auto& openings = argwright::kArgOpenings<kWideArgs>;
  EXPECT_FALSE(openings.long_names.buckets.empty());
  expect_table_agrees(kWideRoot, openings);
}

// The same lines parse alike with the table and with the search a copy of
// the command without its tables makes.
TEST(LongNameTable, ParsesAsTheSearchDoes) {
  argwright::Command searched_root = argwright::command("wide", "A wide tool");
  searched_root.arguments = kWideArgs;
  ASSERT_EQ(searched_root.argument_table(), nullptr);
  const std::vector<std::vector<std::string>> lines = {
      {"wide", "--opt-000", "--option-alike-001=a", "--a-much-longer-option-name-002", "b"},
      {"wide", "--no-opt-000", "--opt-297", "c", "--zzz=d", "--zz", "e"},
      {"wide", "--no-a-much-longer-option-name-296", "--colour", "f", "--hue=g"},
      {"wide", "--no-option-alike-001"},
      {"wide", "--option-alike-00"},
      {"wide", "--a-much-longer-option-name-299"},
  };
  for (const auto& line : lines) {
    const auto with_table = engine_test::run(kWideRoot, line);
    const auto with_search = engine_test::run(searched_root, line);
    ASSERT_EQ(with_table->result.has_value(), with_search->result.has_value()) << line[1];
    if (with_table->result) {
      EXPECT_EQ(engine_test::render_matches(kWideRoot, with_table->matches),
                engine_test::render_matches(searched_root, with_search->matches));
    } else {
      EXPECT_EQ(with_table->result.error().message(), with_search->result.error().message());
    }
  }
}

}  // namespace
