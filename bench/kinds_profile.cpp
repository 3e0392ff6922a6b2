// What each kind of argument costs a parse, for callgrind: a fixed number of
// calls of `kinds_bench::parse_line`, the engine's parse of one line.
//
//   kinds_profile ITERATIONS LINE_INDEX
//   kinds_profile list            the lines, one a row: "INDEX<TAB>WHAT<TAB>WORDS"
//
// Two grammars of the same shape, `tool [--quiet] run [OPTIONS] <FILE>`:
// `plain` declares only what kiv's grammar uses (options given once, flags,
// positionals); `kinds` declares every other kind beside them, so the same
// line parsed against both shows what declaring the kinds costs a line that
// uses none of them, and each further line adds one use of one kind.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"

namespace kinds_bench {

// A size in bytes written "4k" or "12": the program's own value type.
struct Size {
  // Holds the scaled count, so "4k" is stored as 4096 and no trace of the suffix stays.
  std::uint64_t bytes = 0;
};
// Reads the word in two steps: an optional final k sets the scale and is cut off, then what is
// left must be decimal digits to the last character. "4k" gives value 4 and scale 1024, so 4096;
// "12" gives 12. On failure out keeps its old value and why holds the reason.
bool cmdline_read(std::string_view word, Size& out, std::string& why) {
  std::uint64_t scale = 1;
  if (word.ends_with('k')) {
    scale = 1024;
    // Only one k is removed: "4kk" leaves "4k", where the number ends before the word does, and
    // the word is refused.
    word.remove_suffix(1);
  }
  std::uint64_t value = 0;
  // from_chars takes no leading space or plus sign and reports a number too large for 64 bits as
  // an error.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The comparison with the end of the word refuses trailing text, which from_chars alone accepts:
  // "12x" would otherwise read as 12. A lone "k" is empty by now and fails too.
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) {
    why = "expected a number of bytes, optionally followed by k";
    return false;
  }
  out.bytes = value * scale;
  return true;
}
// Writes plain bytes without a suffix: a size read from "4k" comes out as "4096", which
// cmdline_read turns back into the same value.
[[maybe_unused]] std::string cmdline_write(const Size& size) { return std::to_string(size.bytes); }
// The tag only selects the overload; its template argument also makes argument-dependent lookup
// search this namespace, where Size lives.
constexpr std::string_view cmdline_type_name(argwright::TypeTag<Size>) { return "SIZE"; }

using argwright::Arg;
using argwright::Command;
using argwright::ValueType;

// The tables are passed on as template arguments, so they need static storage and must stand
// before the command that names them.
constexpr Arg kPlainRootArgs[] = {argwright::flag<"quiet">().with_help("Say less")};
constexpr Arg kPlainRunArgs[] = {
    argwright::option<"name">().with_help("A name"),
    argwright::flag<"force">().with_short('f').with_help("Go on whatever happens"),
    argwright::positional<"file">().required().with_help("The file"),
};
// The same name and help text as in kKindsSubs, so that the two grammars differ only in their
// arguments.
constexpr Command kPlainSubs[] = {argwright::command("run", "Run").args<kPlainRunArgs>()};
constexpr Command kPlain =
    argwright::command("tool", "A tool").args<kPlainRootArgs>().with_subcommands<kPlainSubs>().require_subcommand();

constexpr std::string_view kModes[] = {"fast", "safe", "exact"};
constexpr std::string_view kWhen[] = {"auto", "always", "never"};
// Holds the name of the force flag declared in kKindsRunArgs; renaming the flag means changing
// this entry too.
constexpr std::string_view kForce[] = {"force"};
// Unlike its twin in the plain grammar this flag is global, which is what the line with --quiet
// after run exercises.
constexpr Arg kKindsRootArgs[] = {argwright::flag<"quiet">().global().with_help("Say less")};
// The first three entries repeat kPlainRunArgs. Keep them the same, or the first two lines no
// longer differ by the added declarations alone.
constexpr Arg kKindsRunArgs[] = {
    argwright::option<"name">().with_help("A name"),
    argwright::flag<"force">().with_short('f').with_help("Go on whatever happens"),
    argwright::positional<"file">().required().with_help("The file"),
    argwright::count<"verbose">().with_short('v').with_help("Say more"),
    argwright::option<"exclude">().with_short('x').repeated().with_help("Leave out a pattern"),
    argwright::option<"mode">().choices(kModes).default_value("fast").with_help("How"),
    argwright::option<"offset">().with_type(ValueType::kI64).default_value("0").with_help("Where to start"),
    argwright::option<"ratio">().with_type(ValueType::kF64).default_value("1").with_help("How much"),
    argwright::option<"size">().with_codec<Size>().with_help("How big"),
    argwright::option<"token">().env("TOOL_TOKEN").with_help("Token to sign in with"),
    argwright::option<"color">().with_value_name("WHEN").choices(kWhen).optional_value("always").with_help("Colour"),
    argwright::flag<"progress">().negatable().default_value("true").with_help("Show progress"),
    argwright::flag<"dry_run">().conflicts_with(kForce).with_help("Change nothing"),
};
constexpr Command kKindsSubs[] = {argwright::command("run", "Run").args<kKindsRunArgs>()};
constexpr Command kKinds =
    argwright::command("tool", "A tool").args<kKindsRootArgs>().with_subcommands<kKindsSubs>().require_subcommand();

// A command of as many options as curl has on one level, to show what the
// table of long names buys: the same arguments in a copy of the command
// without its compiled tables are searched one by one, as for a grammar
// built at run time.
constexpr std::size_t kWideCount = 300;
struct WideNames {
  std::array<std::array<char, 16>, kWideCount> text{};
  constexpr std::string_view operator[](std::size_t i) const { return {text[i].data(), 10}; }
};
constexpr WideNames kWideNames = [] {
  WideNames out;
  for (std::size_t i = 0; i < kWideCount; ++i) {
    std::size_t n = 0;
    for (const char c : std::string_view("option-")) out.text[i][n++] = c;
    out.text[i][n++] = static_cast<char>('0' + i / 100);
    out.text[i][n++] = static_cast<char>('0' + i / 10 % 10);
    out.text[i][n++] = static_cast<char>('0' + i % 10);
  }
  return out;
}();
constexpr auto kWideArgs = [] {
  std::array<Arg, kWideCount> out{};
  for (std::size_t i = 0; i < kWideCount; ++i) out[i] = argwright::option(kWideNames[i], kWideNames[i], "V");
  return out;
}();
constexpr Command kWide = argwright::command("wide", "A wide tool").args<kWideArgs>();
const Command kWideSearched = [] {
  Command c = argwright::command("wide", "A wide tool");
  c.arguments = kWideArgs;
  return c;
}();

// One measured case. The words begin with the program's name, as argv does, and view string
// literals, so they stay valid for the whole run.
struct Line {
  const char* what;
  const Command* grammar;
  std::vector<std::string_view> words;
  bool with_token = false;  // TOOL_TOKEN set in the environment
};

const std::vector<Line>& lines() {
  static const std::vector<Line> all = {
      {"plain grammar, no kind used", &kPlain, {"tool", "run", "--name", "n", "file"}},
      {"every kind declared, none used", &kKinds, {"tool", "run", "--name", "n", "file"}},
      {"a counted flag", &kKinds, {"tool", "run", "--name", "n", "-v", "file"}},
      {"a repeated option, once", &kKinds, {"tool", "run", "--name", "n", "-x", "a", "file"}},
      {"a repeated option, four times", &kKinds, {"tool", "run", "--name", "n", "-x", "a", "-x", "b", "-x", "c", "-x", "d", "file"}},
      {"a choice", &kKinds, {"tool", "run", "--name", "n", "--mode", "safe", "file"}},
      {"a signed number", &kKinds, {"tool", "run", "--name", "n", "--offset", "-5", "file"}},
      {"a decimal number", &kKinds, {"tool", "run", "--name", "n", "--ratio", "0.25", "file"}},
      {"a value of the program's own type", &kKinds, {"tool", "run", "--name", "n", "--size", "4k", "file"}},
      {"an environment fallback", &kKinds, {"tool", "run", "--name", "n", "file"}, true},
      {"a global option below its command", &kKinds, {"tool", "run", "--quiet", "--name", "n", "file"}},
      {"a negated flag", &kKinds, {"tool", "run", "--name", "n", "--no-progress", "file"}},
      {"an optional value left out", &kKinds, {"tool", "run", "--name", "n", "--color", "file"}},
      {"a flag with a conflict declared", &kKinds, {"tool", "run", "--name", "n", "--dry-run", "file"}},
      {"300 options: the first, table", &kWide, {"wide", "--option-000", "v"}},
      {"300 options: the last, table", &kWide, {"wide", "--option-299", "v"}},
      {"300 options: the first, searched", &kWideSearched, {"wide", "--option-000", "v"}},
      {"300 options: the last, searched", &kWideSearched, {"wide", "--option-299", "v"}},
  };
  return all;
}

// Out of line, so that callgrind counts exactly one parse a call.
[[gnu::noinline]] bool parse_line(const Command& grammar, std::span<const std::string_view> words,
                                  argwright::Matches& matches, const argwright::Environment& env) {
  // Only success or failure is passed on; the caller needs no more than a count of lines that
  // parsed.
  return argwright::parse(grammar, argwright::ArgList(words), matches, env).has_value();
}

}  // namespace kinds_bench

int main(int argc, char** argv) {
  using kinds_bench::lines;
  if (argc == 2 && std::string_view(argv[1]) == "list") {
    for (std::size_t i = 0; i < lines().size(); ++i) {
      std::string words;
      // The separator is empty while nothing has been written, so no space stands before the first
      // word.
      for (const std::string_view w : lines()[i].words) words.append(words.empty() ? "" : " ").append(w);
      std::printf("%zu\t%s\t%s\n", i, lines()[i].what, words.c_str());
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: kinds_profile ITERATIONS LINE_INDEX | kinds_profile list\n");
    return 2;
  }
  std::size_t iterations = 0;
  std::size_t index = 0;
  std::from_chars(argv[1], argv[1] + std::string_view(argv[1]).size(), iterations);
  std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), index);
  // An index past the last case ends with the same status as wrong usage, before any parse runs.
  if (index >= lines().size()) return 2;
  const kinds_bench::Line& line = lines()[index];
  // Static, so the entry outlives every parse whatever the Environment keeps of it.
  static constexpr std::string_view kToken[] = {"TOOL_TOKEN=t"};
  // Built once before the loop, so that its cost is not repeated with each parse.
  const argwright::Environment env = line.with_token ? argwright::Environment(kToken) : argwright::Environment();
  argwright::Matches matches;
  // Counts the parses that succeeded, so that a line the grammar refuses ends in an error instead
  // of passing for a measurement of a good parse.
  std::size_t parsed = 0;
  for (std::size_t n = 0; n < iterations; ++n) parsed += kinds_bench::parse_line(*line.grammar, line.words, matches, env);
  if (parsed != iterations) {
    std::fprintf(stderr, "line %zu (%s) does not parse\n", index, line.what);
    return 1;
  }
  return 0;
}
