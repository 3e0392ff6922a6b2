// The README's table of the argument vocabulary ("Declaring your own
// grammar"), compiled: this file holds each snippet of the table's "How you
// declare it" column as written there, in one grammar, and parses a sample
// line for each row into the record, whose field types are those of the
// table's last column. kiv_readme_vocabulary_snippets (readme_vocabulary.cmake)
// fails when a row's name or a snippet of the table is missing here, so the
// two cannot drift apart.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "argwright/walk/environment.hpp"
#include "argwright/records/records.hpp"

namespace readme_vocabulary {

// Stands for the three words `--when` takes. Its enumerators have to stay in the order of the
// names in `cmdline_choices`, because that array holds names alone and position is all that ties a
// word to a value: "never" is third, so it reads as `kNever`.
enum class When { kAuto, kAlways, kNever };
constexpr std::array<std::string_view, 3> cmdline_choices(argwright::TypeTag<When>) {
  return {"auto", "always", "never"};
}

// A value type of the program's own: "90", "90s", "2m" or "1h", written back in seconds.
struct Seconds {
  // Held in seconds whatever unit the word used, so "2m" and "120s" compare equal.
  std::uint64_t count = 0;
  friend bool operator==(const Seconds&, const Seconds&) = default;
};
// Strips at most one unit letter, parses what is left as an unsigned number and scales it to
// seconds. "2m" leaves "2" with a unit of 60 and stores 120; "90" and "90s" both keep the unit 1.
// On failure `out` is untouched and `why` holds the reason.
inline bool cmdline_read(std::string_view word, Seconds& out, std::string& why) {
  std::uint64_t unit = 1;
  if (word.ends_with('s')) word.remove_suffix(1);
  else if (word.ends_with('m')) unit = 60, word.remove_suffix(1);
  else if (word.ends_with('h')) unit = 3600, word.remove_suffix(1);
  // The limit is divided by the unit before parsing so that the multiplication below cannot wrap:
  // with `h`, a count above UINT64_MAX / 3600 is refused instead of turning into a small number.
  const auto count = argwright::parse_unsigned(word, UINT64_MAX / unit);
  if (!count) {
    why = "expected a number of seconds, or of minutes or hours with m or h after it";
    return false;
  }
  out.count = *count * unit;
  return true;
}
// Writes seconds whatever unit was read, in a form `cmdline_read` accepts: 120 becomes "120s",
// which reads back as 120.
inline std::string cmdline_write(const Seconds& value) { return std::to_string(value.count) + "s"; }
constexpr std::string_view cmdline_type_name(argwright::TypeTag<Seconds>) { return "SECONDS"; }

constexpr std::string_view kFormats[] = {"ustar", "pax"};
constexpr std::string_view kZstd[] = {"zstd"};
// These ids must match the `create` and `list` flags of `kPackArgs`; the group built on them is
// what makes `--create --list` an ArgumentConflict.
constexpr std::string_view kModeIds[] = {"create", "list"};
constexpr argwright::ArgGroup kModes[] = {argwright::at_most_one("mode", kModeIds)};
constexpr argwright::Alias kGet[] = {{"get", true}};

// One grammar carries the snippets together, so they also have to be compatible with each other.
// `kZstd` serves two opposite relations: `--store` refuses `--zstd`, while `--fast` is an error
// without it. Giving `-h` to `dereference` takes only the short form from help, and `--help` still
// shows it. Words before `--` go to `paths`, those after it to `command`.
constexpr argwright::Arg kPackArgs[] = {
    argwright::option<"exclude">().repeated(),
    argwright::count<"verbose">().with_short('v'),
    argwright::flag<"recursion">().negatable().default_value("true"),
    argwright::option<"color">().optional_value("always"),
    argwright::option<"format">().choices(kFormats).default_value("pax"),
    argwright::option<"when">().choices_of<When>().default_value("auto"),
    argwright::option<"level">().with_type(argwright::ValueType::kI32).default_value("3"),
    argwright::option<"rate">().with_type(argwright::ValueType::kF64),
    argwright::option<"timeout">().with_codec<Seconds>(),
    argwright::option<"file">().env("TOOL_FILE"),
    argwright::flag<"zstd">(),
    argwright::flag<"store">().conflicts_with(kZstd),
    argwright::flag<"fast">().requires_args(kZstd),
    argwright::flag<"create">(),
    argwright::flag<"list">(),
    argwright::flag<"extract">().aliases(kGet),
    argwright::flag<"dereference">().with_short('h'),
    argwright::flag<"delete">(),
    argwright::positional<"paths">().repeated(),
    argwright::positional<"command">().trailing().last(),
};
constexpr argwright::Command kToolCommands[] = {
    argwright::command("pack", "Pack files").args<kPackArgs>().with_groups(kModes),
};
// Declared on the root but accepted after `pack` as well, because it is global; its value lands in
// `Tool::quiet`, and `Pack` has no field for it.
constexpr argwright::Arg kToolArgs[] = {argwright::flag<"quiet">().global()};
constexpr auto kTool =
    argwright::command("tool", "A tool").args<kToolArgs>().with_subcommands<kToolCommands>().require_subcommand();

// An option with a default gets a plain field, one without a default a `std::optional`, and a
// repeated argument a vector. `color` stays optional although it has an optional value: "always"
// applies when `--color` is given bare, not when it is absent.
struct Pack {
  static constexpr std::string_view kName = "Pack";
  std::vector<std::string> exclude{};
  std::uint32_t verbose{};
  bool recursion{};
  std::optional<std::string> color{};
  std::string format{};
  When when{};
  std::int32_t level{};
  std::optional<double> rate{};
  std::optional<Seconds> timeout{};
  std::optional<std::string> file{};
  bool zstd{};
  bool store{};
  bool fast{};
  bool create{};
  bool list{};
  bool extract{};
  bool dereference{};
  bool delete_{};
  std::vector<std::string> paths{};
  std::vector<std::string> command{};
  // A member's own name serves as the argument's id, except for `delete_`: `delete` cannot name a
  // C++ member, so the id is spelled out.
  static constexpr auto kFields =
      argwright::fields<&Pack::exclude, &Pack::verbose, &Pack::recursion, &Pack::color, &Pack::format, &Pack::when,
                      &Pack::level, &Pack::rate, &Pack::timeout, &Pack::file, &Pack::zstd, &Pack::store, &Pack::fast,
                      &Pack::create, &Pack::list, &Pack::extract, &Pack::dereference,
                      argwright::field<"delete", &Pack::delete_>, &Pack::paths, &Pack::command>;
};

// Has one alternative for the one command in `kToolCommands`; a command added there needs its
// record here too.
struct Commands : std::variant<Pack> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kToolCommands;
};

struct Tool {
  static constexpr std::string_view kName = "Tool";
  bool quiet{};
  Commands command{};
  static constexpr const argwright::Command& kCommand = kTool;
  static constexpr auto kFields = argwright::fields<&Tool::quiet, &Tool::command>;
};

// The text form of the field `name` of the root's record or of `pack`'s
// after a parse of `words`, or the kind of the error.
std::string field_after(std::vector<std::string> words, std::string_view name,
                        std::span<const std::string_view> variables) {
  // Rows hold only what follows `tool pack`, so even the global `--quiet` is tested after the
  // subcommand.
  words.insert(words.begin(), {"tool", "pack"});
  const auto parsed = argwright::parse_record<Tool>(words, argwright::Environment(variables));
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  // Stays in place if neither walk finds the name, so a misspelled field in a row fails with a
  // readable text.
  std::string shown = "no field " + std::string(name);
  const auto find = [&](const argwright::FieldInfo& info, const auto& field) {
    // The root's `command` field is passed over here, since the second walk below visits the
    // fields inside it.
    if constexpr (!argwright::is_subcommand_field<std::remove_cvref_t<decltype(field)>>)
      if (info.name == name) shown = argwright::to_text(field);
    return true;
  };
  // The root goes first, so if both records had a field of this name, the one from `Pack` would be
  // shown.
  argwright::for_each_field(*parsed, find);
  argwright::for_each_field(std::get<Pack>(parsed->command), find);
  return shown;
}

struct Row {
  std::string_view row;               // the README row, as its first column reads
  std::vector<std::string> words;     // after `tool pack`
  std::string_view field;
  std::string expected;               // the field's text form, or "!ErrorKind"
  // NAME=value entries that make up the environment of the parse; left out, the row parses with
  // none.
  std::vector<std::string_view> variables = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Row`. A
// failing case is then reported by its README row and words.
void PrintTo(const Row& row, std::ostream* os) { *os << row.row << ": " << argwright::to_shell_line(row.words); }

class ReadmeVocabulary : public testing::TestWithParam<Row> {};

TEST_P(ReadmeVocabulary, ParsesTheSampleLine) {
  EXPECT_EQ(field_after(GetParam().words, GetParam().field, GetParam().variables), GetParam().expected);
}

// Expected texts follow `to_text`: strings are quoted, optionals are wrapped in `Some(...)`, and
// an enum shows its bare choice name. Rows that share a name cover different outcomes: `--file
// b.tar` beats `TOOL_FILE=a.tar`, which counts only when the option is absent.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadmeVocabulary,
    testing::Values(
        Row{"An option given many times", {"--exclude", "a", "--exclude", "b"}, "exclude", R"(["a", "b"])"},
        Row{"A counted flag (`-vvv`)", {"-vvv"}, "verbose", "3"},
        Row{"A flag with a `--no-` form", {"--no-recursion"}, "recursion", "false"},
        Row{"A flag with a `--no-` form", {}, "recursion", "true"},
        Row{"An optional value (`--color[=WHEN]`)", {"--color"}, "color", R"(Some("always"))"},
        Row{"An optional value (`--color[=WHEN]`)", {"--color=never"}, "color", R"(Some("never"))"},
        Row{"Choices", {"--format", "ustar"}, "format", R"("ustar")"},
        Row{"Choices", {"--format", "zip"}, "format", "!ValueInvalid"},
        Row{"Choices bound to an enum", {"--when", "never"}, "when", "never"},
        Row{"A signed number (`--level -1`)", {"--level", "-1"}, "level", "-1"},
        Row{"A decimal number", {"--rate", "0.25"}, "rate", "Some(0.25)"},
        Row{"A value type of your own", {"--timeout", "2m"}, "timeout", R"(Some("120s"))"},
        Row{"A fallback to an environment variable", {}, "file", R"(Some("a.tar"))", {"TOOL_FILE=a.tar"}},
        Row{"A fallback to an environment variable", {"--file", "b.tar"}, "file", R"(Some("b.tar"))", {"TOOL_FILE=a.tar"}},
        Row{"A global option", {"--quiet"}, "quiet", "true"},
        Row{"Conflicts, requirements, groups", {"--store", "--zstd"}, "store", "!ArgumentConflict"},
        Row{"Conflicts, requirements, groups", {"--fast"}, "fast", "!RequiredValueMissing"},
        Row{"Conflicts, requirements, groups", {"--fast", "--zstd"}, "fast", "true"},
        Row{"Conflicts, requirements, groups", {"--create", "--list"}, "list", "!ArgumentConflict"},
        Row{"Operands among options", {"a", "--zstd", "b"}, "paths", R"(["a", "b"])"},
        Row{"A positional given only after `--`", {"a", "--", "-x", "b"}, "command", R"(["-x", "b"])"},
        Row{"An option alias", {"--get"}, "extract", "true"},
        Row{"Taking over `-h`", {"-h"}, "dereference", "true"},
        Row{"Taking over `-h`", {"--help"}, "dereference", "!HelpShown"},
        Row{"An id that is a C++ keyword", {"--delete"}, "delete", "true"}));

}  // namespace readme_vocabulary
