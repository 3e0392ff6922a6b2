// libFuzzer target: random grammars built at run time, and random lines for
// them, through argwright::parse and argwright::complete.
//
// The input is read with FuzzedDataProvider: first the grammar, then the
// line and the environment. The first bit chooses the mode:
//  - kept: commands, levels (now and then a chain down to kMaxDepth),
//    aliases, hidden items and arguments of every kind the engine has:
//    flags (negatable ones, some defaulting to true), counts, options given
//    once or repeated, with choices, optional values, environment
//    variables, long aliases (shown and hidden), hyphen values, global ones;
//    positionals single, repeated among options, trailing and `last()`;
//    values of every type, a program's own (`Span` below) included; digit
//    short names and a grammar's own -h/--help/-V/--version; conflicts,
//    requirements and exactly/at-most/at-least-one groups. Names are kept
//    distinct, from global options above too, so the grammars are mostly
//    within the rules of "argwright/check/validate.hpp" (a few break one by chance,
//    and are only parsed);
//  - wild: anything the declaration types can hold, past the limits too
//    (more arguments than a command can match, more levels, reserved and
//    clashing names, kinds that do not fit their types, bad defaults,
//    settings on kinds they do not apply to, relations naming nothing).
// The line's words come mostly from the grammar's own names, from what
// completion offers after the words before them, and from values of every
// type (negative numbers among them), so that parses go deep; the
// environment holds "NAME=value" entries for the variables arguments read.
//
// Checked on every input:
//  - no crash and no undefined behaviour (ASan and UBSan), in any mode;
//  - `check_grammar` fails exactly when `is_sound` says no, as GrammarInvalid;
//  - no GrammarInvalid for a grammar that `is_sound` accepts;
//  - every error meets the checks of "message_checks.hpp";
// and for a sound grammar:
//  - relations: the line parsed against the same grammar without its
//    conflicts, requirements and groups gives the same error, or matches in
//    which the first relation broken (in the parser's order: each level from
//    the innermost up, each argument's conflicts then requirements, then the
//    groups)
//    is what the parse reports, ArgumentConflict or RequiredValueMissing,
//    and none broken gives the same matches;
//  - the environment: a value the words give is never read from a variable;
//    one they do not give is read from its variable when it is set, and the
//    parse fails as ValueInvalid exactly when such a value is no value of
//    its argument;
//  - typed reads: a number chosen among choices reads as that number, and a
//    word chosen among choices as its position;
//  - one more occurrence at the end of a line that parses: a count counts
//    one more, a repeated option adds its value last, a negatable flag takes
//    the value the last word gives;
//  - a line that parses round-trips: its matches, read into a record of
//    (argument, value) per level, are written back as words by the engine's
//    own planning of a command's words (record_detail::CommandWords, which
//    `to_args` uses), and those words parse, with the same environment, to
//    an equal record, or, when a value holds NUL or came from a variable,
//    the writing fails naming the field;
//  - completion agrees with the parser at every position of the line: each
//    word offered is accepted there, and each sub-command name (not hidden,
//    aliases aside, `help` included) and option (long names with their
//    `--no-` forms, shown aliases, short names but digits, which may be a
//    positional's value there) the parser accepts there is offered; after a word the parser refuses nothing is offered, not even
//    a value; a file prefix is the start of the word under the cursor.
//    Completion knows no environment and judges words, not relations: a
//    conflict or a requirement, which the parser checks once every word is
//    read, neither refuses a word nor makes one unwelcome.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/walk/complete.hpp"
#include "argwright/walk/cursor.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/render/help.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/records/record_to_args.hpp"
#include "argwright/grammar/spelling.hpp"
#include "argwright/check/validate.hpp"
#include "message_checks.hpp"

namespace {

using argwright::Arg;
using argwright::ArgGroup;
using argwright::ArgKind;
using argwright::Command;
using argwright::ErrorKind;
using argwright::Source;
using argwright::ValueType;
using fuzz_checks::require;

// A value type of the program's own: a range "LOW..HIGH" of integers, LOW
// not past HIGH. Its words may start with '-', as a negative number's do.
struct Span {
  std::int64_t low = 0;
  std::int64_t high = 0;
};

bool cmdline_read(std::string_view word, Span& out, std::string& why) {
  const std::size_t dots = word.find("..");
  const auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const auto low = dots == std::string_view::npos ? std::nullopt : argwright::parse_signed(word.substr(0, dots), max);
  const auto high = dots == std::string_view::npos ? std::nullopt : argwright::parse_signed(word.substr(dots + 2), max);
  if (!low || !high || *low > *high) {
    why = "expected a range such as 1..5, its start not past its end";
    return false;
  }
  out = {*low, *high};
  return true;
}

[[maybe_unused]] std::string cmdline_write(const Span& span) {
  return std::to_string(span.low) + ".." + std::to_string(span.high);
}

constexpr std::string_view cmdline_type_name(argwright::TypeTag<Span>) { return "SPAN"; }

// The grammar of the input at hand, shown with a broken check.
const Command* current_root = nullptr;

std::string describe(const Command& cmd, std::size_t depth = 0) {
  std::string out(depth * 2, ' ');
  out += "command '" + argwright::display_word(cmd.name) + "'";
  for (const argwright::Alias& a : cmd.aliases)
    out += " alias '" + argwright::display_word(a.name) + (a.shown ? "'" : "' (hidden)");
  if (cmd.hidden) out += " hidden";
  if (!cmd.version.empty()) out += " version";
  if (cmd.subcommand_required) out += " subcommand-required";
  if (cmd.help_on_empty) out += " help-on-empty";
  out += "\n";
  auto list = [](std::span<const std::string_view> ids) {
    std::string s;
    for (std::string_view id : ids) s += (s.empty() ? "" : ",") + std::string(id);
    return s;
  };
  for (const Arg& a : cmd.arguments) {
    out += std::string(depth * 2 + 2, ' ') + "arg " + std::string(a.id) + " long '" + std::string(a.long_name) +
           "' short '" + (a.short_name ? argwright::display_word(std::string(1, a.short_name)) : "") + "' type " +
           std::string(argwright::type_name(a.type)) + " kind " + std::to_string(static_cast<int>(a.kind)) +
           (a.is_required ? " required" : "") +
           (a.has_default ? " default '" + argwright::display_word(a.default_text) + "'" : "");
    for (const argwright::Alias& alias : a.long_aliases)
      out += " alias '" + argwright::display_word(alias.name) + (alias.shown ? "'" : "' (hidden)");
    if (!a.choice_list.empty()) out += " choices " + argwright::display_word(list(a.choice_list));
    if (a.has_missing_value) out += " missing '" + argwright::display_word(a.missing_text) + "'";
    if (!a.env_var.empty()) out += " env " + argwright::display_word(a.env_var);
    if (a.is_negatable) out += " negatable";
    if (a.is_global) out += " global";
    if (a.takes_hyphen_values) out += " hyphen-values";
    if (a.is_last) out += " last";
    if (!a.conflict_ids.empty()) out += " conflicts " + list(a.conflict_ids);
    if (!a.required_ids.empty()) out += " requires " + list(a.required_ids);
    out += "\n";
  }
  constexpr std::string_view kRules[] = {"exactly-one", "at-most-one", "at-least-one"};
  for (const ArgGroup& group : cmd.groups)
    out += std::string(depth * 2 + 2, ' ') + "group " + std::string(group.name) + " " +
           std::string(kRules[static_cast<int>(group.rule) % 3]) + " " + list(group.ids) + "\n";
  if (depth < 8)
    for (const Command& sub : cmd.subcommands) out += describe(sub, depth + 1);
  return out;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
  fuzz_checks::fail(what, detail + "\n" + (current_root ? describe(*current_root) : std::string()));
}

// Few names, so that the line's words and the grammar's names meet often,
// and sibling names clash now and then. In kept mode the last entries of
// each pool are left out: names the engine keeps for itself, names that
// break the rules, empty ones.
constexpr std::string_view kCommandNames[] = {"run", "rm", "ls", "add", "x-y", "b.c", "\xc3\xa9t\xc3\xa9", "help", ""};
constexpr std::size_t kKeptCommandNames = 6;
constexpr std::string_view kLongNames[] = {"all",  "name",    "n",      "level", "force", "file", "a-b",
                                           "color", "x.y",    "help",   "version", "no-all", "-x", "k=v", ""};
constexpr std::size_t kKeptLongNames = 12;
constexpr std::string_view kAliasNames[] = {"al", "also", "name", "no-force", "color", "level", "-z", "a b", ""};
constexpr std::size_t kKeptAliasNames = 6;
// 'h' and 'V' take over the engine's own; digits are short names too.
constexpr char kShortNames[] = {'a', 'b', 'c', 'f', 'n', 'o', 'x', 'h', 'V', '1', '9', '-', '\0'};
constexpr std::size_t kKeptShortNames = 11;
constexpr std::string_view kEnvNames[] = {"TOOL_A", "TOOL_B", "X"};
// Values of every type and none: numbers at the edges of u32, u64, i32 and
// i64, negative and decimal numbers, ranges of `Span`, choices, words that
// look like options, an empty word, and last invalid UTF-8, which only the
// line holds: help shows a grammar's defaults as they are declared.
constexpr std::string_view kValues[] = {"0",
                                        "7",
                                        "4294967295",
                                        "4294967296",
                                        "18446744073709551615",
                                        "18446744073709551616",
                                        "-5",
                                        "-1",
                                        "-0.5",
                                        "-.5",
                                        "1.5",
                                        "1e3",
                                        "2147483647",
                                        "-2147483649",
                                        "-9223372036854775808",
                                        "9223372036854775808",
                                        "1..5",
                                        "-3..-1",
                                        "5..1",
                                        "auto",
                                        "never",
                                        "-",
                                        "",
                                        "x",
                                        "a b",
                                        "--x",
                                        "-a",
                                        "./f",
                                        "=",
                                        "help",
                                        "run",
                                        "\xff"};
// Choices are a slice of this list: words, numbers and ranges, some of
// which are no value of the type they are declared for.
constexpr std::string_view kChoices[] = {"auto", "never", "7", "-1", "1..5", "-x", "always"};

std::string_view pick_value(FuzzedDataProvider& in, bool with_invalid_utf8 = false) {
  return kValues[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - (with_invalid_utf8 ? 1 : 2))];
}

constexpr ValueType kValueTypes[] = {ValueType::kText, ValueType::kU64, ValueType::kU32,  ValueType::kPath,
                                     ValueType::kI64,  ValueType::kI32, ValueType::kF64, ValueType::kCustom};
constexpr ValueType kTypes[] = {ValueType::kText, ValueType::kU64, ValueType::kU32,   ValueType::kPath,
                                ValueType::kFlag, ValueType::kI64, ValueType::kF64,   ValueType::kCustom};
constexpr std::string_view kTexts[] = {"", "Does a thing", "Ends with a stop."};

// Whether the parser takes `word` as a value of `arg`: its type, its
// choices and its codec.
bool takes(const Arg& arg, std::string_view word) {
  if (!argwright::value_problem(arg.type, word).empty() || !arg.is_choice(word)) return false;
  std::string why;
  return arg.codec == nullptr || arg.codec->check(word, why);
}

// Owns the declarations of one grammar; the spans point into it.
struct Grammar {
  std::deque<std::vector<Arg>> args;
  std::deque<std::vector<Command>> commands;
  std::deque<std::vector<argwright::Alias>> aliases;
  std::deque<std::vector<std::string_view>> ids;  // relations and groups
  std::deque<std::vector<ArgGroup>> groups;
  std::deque<std::string> texts;
  Command root;
  // Every name the line may use.
  std::vector<std::string> command_words;  // names and aliases
  std::vector<std::string> option_words;   // "--name", "--no-name", "--alias", "-n"
};

// The long names an argument answers to, "no-" ones included.
std::vector<std::string> long_answers(const Arg& a) {
  std::vector<std::string> out;
  auto add = [&](std::string_view name) {
    out.emplace_back(name);
    if (a.is_negatable) out.push_back("no-" + std::string(name));
  };
  if (!a.long_name.empty()) add(a.long_name);
  for (const argwright::Alias& alias : a.long_aliases) add(alias.name);
  return out;
}

// Option names a command may not declare: its own so far, and those of the
// global options above it.
struct TakenNames {
  std::vector<std::string> longs;
  std::vector<char> shorts;

  bool has_long(std::string_view name) const { return std::ranges::find(longs, name) != longs.end(); }
  bool has_short(char c) const { return c != '\0' && std::ranges::find(shorts, c) != shorts.end(); }
  void take(const Arg& a) {
    for (std::string& name : long_answers(a)) longs.push_back(std::move(name));
    if (a.short_name != '\0') shorts.push_back(a.short_name);
  }
};

class Builder {
 public:
  Builder(FuzzedDataProvider& in, Grammar& g, bool wild) : in_(in), g_(g), wild_(wild) {
    // Now and then a grammar whose commands go down to the deepest level.
    deep_ = rarely(8);
  }

  // `siblings`: the names and aliases of the commands beside this one so far.
  Command command(std::size_t depth, const TakenNames& globals_above, std::vector<std::string_view>& siblings) {
    // A text ending with a full stop, which the rules refuse, only in wild mode.
    Command c = argwright::command(pick_name(siblings, true), kTexts[in_.ConsumeIntegralInRange(0, wild_ ? 2 : 1)]);
    const std::size_t alias_count = in_.ConsumeIntegralInRange<std::size_t>(0, 2);
    if (alias_count != 0) {
      std::vector<argwright::Alias> aliases;
      for (std::size_t i = 0; i < alias_count; ++i) {
        const std::string_view name = pick_name(siblings, false);
        if (!name.empty() || wild_) aliases.push_back({name, in_.ConsumeBool()});
      }
      c = c.with_aliases(g_.aliases.emplace_back(std::move(aliases)));
    }
    const std::uint8_t bits = in_.ConsumeIntegral<std::uint8_t>();
    if ((bits & 0x07u) == 0x07u) c = c.hide();
    if ((bits & 0x18u) == 0x18u) c.version = "1.0";
    if ((bits & 0x20u) != 0) c = c.require_subcommand();
    if ((bits & 0xC0u) == 0xC0u) c = c.show_help_on_empty();
    const std::size_t max_depth = wild_ ? argwright::kMaxDepth + 2 : argwright::kMaxDepth;
    // The root has sub-commands as often as not, a command below it less
    // often; in a deep grammar most commands have them.
    const bool with_subcommands =
        depth < max_depth && (deep_ ? in_.ConsumeIntegralInRange(0, 4) != 0
                                    : in_.ConsumeIntegralInRange<std::size_t>(0, depth) == 0);
    TakenNames globals = globals_above;
    c = c.args(g_.args.emplace_back(arguments(with_subcommands, globals)));
    if (!c.arguments.empty() && rarely(6)) c = c.with_groups(groups(c.arguments));
    if (with_subcommands) {
      std::vector<Command> subs;
      std::vector<std::string_view> names;
      const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(1, deep_ ? 2 : 3);
      for (std::size_t i = 0; i < count; ++i) subs.push_back(command(depth + 1, globals, names));
      c = c.with_subcommands(g_.commands.emplace_back(std::move(subs)));
    }
    return c;
  }

 private:
  // One time in `n`; never once the input is used up, which reads as zeros.
  bool rarely(int n) { return in_.ConsumeIntegralInRange(0, n - 1) == n - 1; }

  template <class T, std::size_t N>
  T pick(const T (&pool)[N], std::size_t kept = N) {
    return pool[in_.ConsumeIntegralInRange<std::size_t>(0, (wild_ ? N : kept) - 1)];
  }

  // A command name or alias. In kept mode one that `siblings` does not
  // hold yet but now and then: the next free name for a command's own,
  // none for an alias.
  std::string_view pick_name(std::vector<std::string_view>& siblings, bool own) {
    std::size_t at = in_.ConsumeIntegralInRange<std::size_t>(0, (wild_ ? std::size(kCommandNames) : kKeptCommandNames) - 1);
    if (!wild_ && !rarely(16)) {
      for (std::size_t tries = 0; std::ranges::find(siblings, kCommandNames[at]) != siblings.end(); ++tries) {
        if (!own || tries == kKeptCommandNames) return {};
        at = (at + 1) % kKeptCommandNames;
      }
    }
    const std::string_view name = kCommandNames[at];
    siblings.push_back(name);
    g_.command_words.emplace_back(name);
    return name;
  }

  std::string_view id(std::size_t i) { return g_.texts.emplace_back("arg" + std::to_string(i)); }

  // Ids of `args`, distinct in kept mode, now and then one no argument has in wild mode.
  std::span<const std::string_view> some_ids(std::span<const Arg> args, std::size_t most, std::size_t skip) {
    std::vector<std::string_view> ids;
    const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(1, most);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t at = in_.ConsumeIntegralInRange<std::size_t>(0, args.size() - 1);
      if (wild_ && rarely(8)) {
        ids.emplace_back("nothing");
      } else if (wild_ || (at != skip && std::ranges::find(ids, args[at].id) == ids.end())) {
        ids.push_back(args[at].id);
      }
    }
    // A group of no argument could never be met: not in kept mode.
    if (ids.empty() && !wild_ && skip == args.size()) ids.push_back(args.front().id);
    return g_.ids.emplace_back(std::move(ids));
  }

  std::span<const ArgGroup> groups(std::span<const Arg> args) {
    std::vector<ArgGroup> out;
    const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(1, 2);
    for (std::size_t k = 0; k < count; ++k) {
      const std::span<const std::string_view> ids = some_ids(args, 3, args.size());
      switch (in_.ConsumeIntegralInRange(0, 2)) {
        case 0: out.push_back(argwright::exactly_one("mode", ids)); break;
        case 1: out.push_back(argwright::at_most_one("mode", ids)); break;
        default: out.push_back(argwright::at_least_one("out", ids)); break;
      }
    }
    return g_.groups.emplace_back(std::move(out));
  }

  // Where the positionals of a command stand so far, for the rules of their order.
  struct Positionals {
    bool optional_seen = false;
    bool list_seen = false;
  };

  std::vector<Arg> arguments(bool with_subcommands, TakenNames& globals) {
    const std::size_t most = wild_ ? argwright::kMaxArgsPerCommand + 4 : argwright::kMaxArgsPerCommand;
    std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(0, 5);
    if (rarely(16)) count = in_.ConsumeIntegralInRange<std::size_t>(0, most);
    std::vector<Arg> out;
    TakenNames taken = globals;
    Positionals positionals;
    for (std::size_t i = 0; i < count; ++i) {
      std::optional<Arg> made = wild_ ? wild_arg(id(i)) : kept_arg(id(i), with_subcommands, positionals, taken);
      if (!made) continue;
      const Arg& a = *made;
      if (!a.is_positional()) {
        taken.take(a);
        if (a.is_global) globals.take(a);
        for (const std::string& name : long_answers(a)) g_.option_words.push_back("--" + name);
        if (a.short_name != '\0') g_.option_words.push_back(std::string{'-', a.short_name});
      }
      out.push_back(a);
    }
    // Relations, once every id is known.
    for (std::size_t i = 0; i < out.size() && (wild_ || out.size() > 1); ++i) {
      if (rarely(8)) out[i].conflict_ids = some_ids(out, 2, i);
      if (rarely(8)) out[i].required_ids = some_ids(out, 2, i);
    }
    return out;
  }

  // A value of `a` from the pool, or none when the pick is not one.
  std::optional<std::string_view> fitting_value(const Arg& a) {
    const std::string_view value = pick_value(in_);
    if (takes(a, value)) return value;
    return std::nullopt;
  }

  // Names for a named argument: a long name, a short one or both, maybe
  // long aliases, none that the command or a global option above has.
  // Nothing when no name is left.
  std::optional<Arg> named(Arg a, const TakenNames& taken) {
    a.long_name = pick(kLongNames, kKeptLongNames);
    a.short_name = pick(kShortNames, kKeptShortNames);
    if (in_.ConsumeBool()) a.long_name = {};
    else if (in_.ConsumeBool()) a.short_name = '\0';
    if (rarely(4)) {
      std::vector<argwright::Alias> aliases;
      const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(1, 2);
      for (std::size_t k = 0; k < count; ++k) aliases.push_back({pick(kAliasNames, kKeptAliasNames), in_.ConsumeBool()});
      a.long_aliases = g_.aliases.emplace_back(std::move(aliases));
    }
    if (a.kind == ArgKind::kSetTrue && rarely(3)) {
      a = a.negatable();
      const int def = in_.ConsumeIntegralInRange(0, 2);
      if (def == 1) a = a.default_value("true");
      if (def == 2) a = a.default_value("false");
    }
    // Clashing names go: the aliases first, then the clashing name.
    auto clashes = [&](const Arg& b) {
      const std::vector<std::string> answers = long_answers(b);
      for (std::size_t k = 0; k < answers.size(); ++k) {
        if (taken.has_long(answers[k])) return true;
        for (std::size_t j = 0; j < k; ++j)
          if (answers[j] == answers[k]) return true;
      }
      return false;
    };
    if (clashes(a)) a.long_aliases = {};
    if (clashes(a)) a.long_name = {};
    if (taken.has_short(a.short_name)) a.short_name = '\0';
    if (a.is_positional()) return std::nullopt;
    if (rarely(6) && !a.is_required) a = a.global();
    return a;
  }

  // What an argument that takes a value may have: a type, choices, a
  // default or a requirement, an optional value, a variable, hyphen values.
  Arg valued(Arg a, bool may_require, bool may_default) {
    a = a.with_type(kValueTypes[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kValueTypes) - 1)]);
    if (a.type == ValueType::kCustom) a = a.with_codec<Span>();
    if (rarely(5)) {
      const std::size_t start = in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kChoices) - 1);
      const std::size_t length = in_.ConsumeIntegralInRange<std::size_t>(1, std::min<std::size_t>(3, std::size(kChoices) - start));
      std::vector<std::string_view> choices(kChoices + start, kChoices + start + length);
      // Choices of the type but now and then, which the rules refuse.
      if (!rarely(16)) std::erase_if(choices, [&](std::string_view c) { return !takes(a, c); });
      if (!choices.empty()) a = a.choices(g_.ids.emplace_back(std::move(choices)));
    }
    const int need = in_.ConsumeIntegralInRange(0, 2);
    if (need == 1 && may_require) {
      a = a.required();
    } else if (need == 2 && may_default) {
      if (auto value = fitting_value(a)) a = a.default_value(*value);
    }
    if (!a.is_positional()) {
      if (rarely(6))
        if (auto value = fitting_value(a)) a = a.optional_value(*value);
      if (rarely(6)) a = a.allow_hyphen_values();
    }
    if (a.kind == ArgKind::kSingle && rarely(5)) a = a.env(pick(kEnvNames));
    if (rarely(10)) a = a.value_hint(argwright::ValueHint::kFile);
    return a;
  }

  // An argument by the rules: a flag, a count, an option once or repeated,
  // a positional single, repeated among options, trailing or after `--`.
  std::optional<Arg> kept_arg(std::string_view arg_id, bool with_subcommands, Positionals& p,
                              const TakenNames& taken) {
    enum Shape { kFlag, kCount, kOption, kRepeated, kPositional, kPositionalList, kTrailing, kLast };
    int shape = in_.ConsumeIntegralInRange(0, with_subcommands ? 3 : 7);
    // After a list only a positional given after `--` may come.
    if (p.list_seen && shape >= kPositional) shape = kLast;
    std::optional<Arg> a;
    switch (shape) {
      case kFlag: a = named(argwright::flag(arg_id, {}, {}), taken); break;
      case kCount:
        a = named(argwright::count(arg_id, {}).with_type(in_.ConsumeBool() ? ValueType::kU64 : ValueType::kU32), taken);
        break;
      case kOption: a = named(valued(argwright::option(arg_id, {}, "V"), true, true), taken); break;
      case kRepeated: a = named(valued(argwright::option(arg_id, {}, "V").repeated(), true, false), taken); break;
      case kPositional:
      case kPositionalList:
      case kTrailing: {
        Arg b = argwright::positional(arg_id, "V");
        if (shape == kPositionalList) b = b.repeated();
        if (shape == kTrailing) b = b.trailing();
        a = valued(b, !p.optional_seen, shape == kPositional);
        if (!a->is_required) p.optional_seen = true;
        if (shape != kPositional) p.list_seen = true;
        break;
      }
      default: {
        Arg b = argwright::positional(arg_id, "V").last();
        if (in_.ConsumeBool()) b = b.trailing();
        a = valued(b, true, !b.is_list());
        break;
      }
    }
    if (a && in_.ConsumeBool()) a = a->with_help("Some help");
    return a;
  }

  // Anything the type holds.
  Arg wild_arg(std::string_view arg_id) {
    Arg a;
    a.id = rarely(8) ? std::string_view{} : arg_id;
    a.value_name = in_.ConsumeBool() ? "V" : "";
    a.help = pick(kTexts);
    a.type = pick(kTypes);
    a.kind = static_cast<ArgKind>(in_.ConsumeIntegralInRange(0, 4));
    if (in_.ConsumeBool()) a = a.default_value(pick_value(in_));
    a.is_required = rarely(4);
    if (in_.ConsumeBool()) a.long_name = pick(kLongNames);
    if (in_.ConsumeBool()) a.short_name = pick(kShortNames);
    const std::uint16_t bits = in_.ConsumeIntegral<std::uint16_t>();
    if ((bits & 0x0007u) == 0x0007u) a = a.negatable();
    if ((bits & 0x0038u) == 0x0038u) a = a.global();
    if ((bits & 0x01C0u) == 0x01C0u) a = a.optional_value(pick_value(in_));
    if ((bits & 0x0E00u) == 0x0E00u) a = a.env(pick(kEnvNames));
    if ((bits & 0x1000u) != 0 && (bits & 0x2000u) != 0) a = a.allow_hyphen_values();
    if ((bits & 0x4000u) != 0 && (bits & 0x8000u) != 0) a = a.last();
    if (rarely(6)) a = a.choices(std::span<const std::string_view>(kChoices).first(2));
    if (rarely(6)) {
      a.long_aliases = g_.aliases.emplace_back(std::vector<argwright::Alias>{{pick(kAliasNames), in_.ConsumeBool()}});
    }
    if (a.type == ValueType::kCustom && in_.ConsumeBool()) a.codec = &argwright::kCodecOf<Span>;
    return a;
  }

  FuzzedDataProvider& in_;
  Grammar& g_;
  bool wild_;
  bool deep_ = false;
};

// The same tree without conflicts, requirements and groups.
Command without_relations(const Command& cmd, Grammar& g, std::size_t depth = 1) {
  std::vector<Arg> args(cmd.arguments.begin(), cmd.arguments.end());
  for (Arg& a : args) {
    a.conflict_ids = {};
    a.required_ids = {};
  }
  Command out = cmd.args(g.args.emplace_back(std::move(args))).with_groups({});
  if (cmd.has_subcommands() && depth <= argwright::kMaxDepth + 2) {
    std::vector<Command> subs;
    for (const Command& sub : cmd.subcommands) subs.push_back(without_relations(sub, g, depth + 1));
    out = out.with_subcommands(g.commands.emplace_back(std::move(subs)));
  }
  return out;
}

struct Line {
  std::vector<std::string> words;
  std::vector<std::string> env_entries;  // "NAME=value"
  std::vector<std::string_view> env_views;
  argwright::Environment env() const { return argwright::Environment(std::span<const std::string_view>(env_views)); }
};

Line make_line(FuzzedDataProvider& in, const Grammar& g) {
  Line line;
  std::vector<std::string>& words = line.words;
  words.emplace_back(in.ConsumeIntegralInRange(0, 15) == 15 ? std::string() : std::string("tool"));
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 10);
  auto from = [&](const std::vector<std::string>& pool) {
    return pool.empty() ? std::string("x") : pool[in.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)];
  };
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 13)) {
      case 0:
      case 1:
      case 2: words.push_back(from(g.command_words)); break;
      case 3:
      case 4: words.push_back(from(g.option_words)); break;
      case 5: {
        // An option with its value attached.
        std::string word = from(g.option_words);
        if (word.starts_with("--") || in.ConsumeBool()) word += "=";
        words.push_back(word + std::string(pick_value(in, true)));
        break;
      }
      case 6: {
        // Short options run together, maybe with a value after.
        std::string word = "-";
        const std::size_t letters = in.ConsumeIntegralInRange<std::size_t>(1, 4);
        for (std::size_t k = 0; k < letters; ++k) {
          const std::string option = from(g.option_words);
          word += option.size() == 2 && option[0] == '-' ? option[1] : 'h';
        }
        if (in.ConsumeBool()) word += in.ConsumeBool() ? "=x" : "7";
        words.push_back(word);
        break;
      }
      case 7: {
        constexpr std::string_view kEngine[] = {"help", "--", "-h", "--help", "-V", "--version", "--help=x", "-h=x"};
        words.emplace_back(kEngine[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEngine) - 1)]);
        break;
      }
      case 8:
      case 9: words.emplace_back(pick_value(in, true)); break;
      case 10: words.push_back(in.ConsumeRandomLengthString(12)); break;
      default: {
        // What completion offers after the words so far, or a value where
        // it offers nothing, so that lines parse more often than not.
        std::vector<std::string> probe = words;
        probe.emplace_back(in.ConsumeBool() ? "-" : "");
        const argwright::Completion offered = argwright::complete(g.root, probe);
        if (offered.candidates.empty()) words.emplace_back(pick_value(in, true));
        else words.push_back(offered.candidates[in.ConsumeIntegralInRange<std::size_t>(0, offered.candidates.size() - 1)].word);
        break;
      }
    }
  }
  const std::size_t variables = in.ConsumeIntegralInRange<std::size_t>(0, 3);
  for (std::size_t i = 0; i < variables && in.remaining_bytes() > 0; ++i) {
    std::string name(kEnvNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEnvNames) - 1)]);
    // Now and then an entry that sets nothing: no '=', or an empty name.
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0: line.env_entries.push_back(name); break;
      case 1: line.env_entries.push_back("=" + std::string(pick_value(in))); break;
      default: line.env_entries.push_back(name + "=" + std::string(pick_value(in, true))); break;
    }
  }
  for (const std::string& e : line.env_entries) line.env_views.emplace_back(e);
  return line;
}

std::string shown(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += "[" + argwright::display_word(w) + "] ";
  return out;
}

std::string shown(const Line& line) {
  std::string out = shown(line.words);
  if (!line.env_entries.empty()) out += "\nenvironment: " + shown(line.env_entries);
  return out;
}

// ---- A record for any grammar: the value of each argument, per level.

struct Value {
  bool present = false;  // absent: no default and not given
  std::string text;      // text, path, decimal, own type, or a number or count in decimal
  bool flag = false;
  std::vector<std::string> list;
  bool operator==(const Value&) const = default;
};

struct Level {
  const Command* command;
  std::string name;
  std::vector<Value> values;    // by declaration
  std::vector<Source> sources;  // by declaration
  bool operator==(const Level& o) const { return name == o.name && values == o.values; }
};

using Record = std::vector<Level>;

std::string shown(const Record& record) {
  std::string out;
  for (const Level& level : record) {
    out += "[" + level.name + "]";
    for (const Value& v : level.values) {
      if (!v.present) out += " -";
      else if (!v.list.empty()) out += " " + shown(v.list);
      else out += " '" + argwright::display_word(v.text) + (v.flag ? "' true" : "'");
    }
    out += "\n";
  }
  return out;
}

// Whether the parser counts the value of `slot` as given, for relations.
bool is_given(Source source) { return source == Source::kCommandLine || source == Source::kEnvironment; }

Record read_record(const Command& root, const argwright::Matches& matches) {
  Record record;
  const Command* command = &root;
  std::optional<argwright::MatchesView> view = matches.root();
  while (view) {
    require(view->in_declaration_order(), "the parser opens slots in declaration order");
    Level level{command, std::string(view->name()), {}, {}};
    for (std::size_t i = 0; i < command->arguments.size(); ++i) {
      const Arg& arg = command->arguments[i];
      const argwright::ArgMatch* slot = view->slot(i);
      require(slot != nullptr, "every declared argument has a slot");
      require(slot->id == arg.id, "a slot holds the argument of its position");
      Value value;
      if (slot->source != Source::kAbsent) {
        value.present = true;
        if (slot->is_list) {
          for (const std::string_view w : view->values(*slot)) value.list.emplace_back(w);
        } else if (slot->type == ValueType::kFlag) {
          value.flag = slot->flag;
        } else if (slot->type == ValueType::kU64 || slot->type == ValueType::kU32) {
          value.text = std::to_string(slot->number);
        } else if (slot->type == ValueType::kI64 || slot->type == ValueType::kI32) {
          value.text = std::to_string(static_cast<std::int64_t>(slot->number));
        } else {
          value.text = std::string(slot->text);
        }
        // A value chosen among choices is read as itself and as its position.
        if (!arg.choice_list.empty() && !slot->is_list && arg.takes_value()) {
          const std::string word(slot->text);
          require(arg.is_choice(word), "a value chosen among choices is one of them", word);
          if (arg.type == ValueType::kU64 || arg.type == ValueType::kU32) {
            if (view->number(arg.id) != argwright::parse_unsigned(word, argwright::max_of(arg.type)))
              fail("a number chosen among choices reads as that number", "'" + word + "' read as " + value.text);
          } else if (arg.type == ValueType::kI64 || arg.type == ValueType::kI32) {
            if (view->integer(arg.id) != argwright::parse_signed(word, argwright::max_of(arg.type)))
              fail("a number chosen among choices reads as that number", "'" + word + "' read as " + value.text);
          } else if (arg.type == ValueType::kText) {
            require(slot->number < arg.choice_list.size() && arg.choice_list[slot->number] == word,
                    "a word chosen among choices reads as its position", word);
          }
        }
      }
      level.values.push_back(std::move(value));
      level.sources.push_back(slot->source);
    }
    record.push_back(std::move(level));
    view = view->subcommand();
    if (view) {
      require(view->index() < command->subcommands.size(), "a selected sub-command's index is one of its parent's");
      command = &command->subcommands[view->index()];
      require(command->name == view->name(), "the matches name the sub-command, never an alias");
    }
  }
  return record;
}

// The words of `record`, planned a command at a time as `to_args` plans them.
std::expected<std::vector<std::string>, argwright::ArgsError> write_record(const Record& record) {
  std::vector<std::string> out{std::string(record.front().command->name)};
  std::string path;
  std::uint16_t global_digits = 0;
  for (std::size_t d = 0; d < record.size(); ++d) {
    const Level& level = record[d];
    if (d != 0) path += (path.empty() ? "" : " ") + level.name;
    const auto& declared = level.command->arguments;
    argwright::record_detail::CommandWords words(
        path, level.command->help_on_empty && d + 1 == record.size(), level.command->groups,
        static_cast<std::uint16_t>(global_digits | argwright::record_detail::digit_options(declared)));
    global_digits = static_cast<std::uint16_t>(global_digits | argwright::record_detail::digit_options(declared, true));
    const auto& args = level.command->arguments;
    bool ok = true;
    for (std::size_t i = 0; i < args.size() && ok; ++i) {
      const Arg& arg = args[i];
      const Value& value = level.values[i];
      if (arg.kind == ArgKind::kSetTrue) ok = words.add_flag(arg, value.flag);
      else if (arg.kind == ArgKind::kCount) ok = words.add_count(arg, std::stoull(value.text));
      else if (arg.is_list()) ok = words.add_list(arg, value.list);
      else if (!value.present) ok = words.add_absent(arg);
      else ok = words.add_value(arg, value.text);
    }
    if (!ok) return std::unexpected(std::move(*words.error));
    if (d == 0) {
      std::vector<std::string> own;
      if (!words.append_to(own, {})) return std::unexpected(std::move(*words.error));
      out.insert(out.end(), own.begin() + 1, own.end());
    } else if (!words.append_to(out, level.name)) {
      return std::unexpected(std::move(*words.error));
    }
  }
  return out;
}

// Parses `words`; no GrammarInvalid when the grammar is sound.
std::expected<void, argwright::Error> parse(const Command& root, const std::vector<std::string>& words,
                                          argwright::Matches& matches, bool sound,
                                          const argwright::Environment& env = {}) {
  auto result = argwright::parse(root, words, matches, env);
  if (!result && sound && result.error().kind() == ErrorKind::GrammarInvalid)
    fail("no GrammarInvalid for a sound grammar", shown(words) + "\n" + result.error().message());
  return result;
}

void check_round_trip(const Command& root, const Line& line, const argwright::Matches& matches) {
  const Record record = read_record(root, matches);
  // Left alone: a command that shows help on empty, given only global
  // options of the commands above it, is written with them before its name
  // and so given nothing.
  const Level& leaf = record.back();
  if (record.size() > 1 && leaf.command->help_on_empty &&
      std::ranges::none_of(leaf.sources, [](Source s) { return s == Source::kCommandLine; }))
    return;
  const auto written = write_record(record);
  if (!written) {
    bool has_nul = false;
    for (const std::string& w : line.words) has_nul = has_nul || w.find('\0') != std::string::npos;
    // Words alone may not give what a variable gave (a positional after
    // one left out, or a second last() one).
    bool from_environment = false;
    for (const Level& level : record)
      from_environment = from_environment || std::ranges::find(level.sources, Source::kEnvironment) != level.sources.end();
    if (!has_nul && !from_environment)
      fail("every record parsed from words without NUL or variables is written",
           shown(line) + "\n" + written.error().message());
    require(!written.error().field.empty(), "the writing names the field it cannot write", written.error().message());
    return;
  }
  // The words stand alone: they are read back with no variables set, as
  // the writing promises (a variable would give what the words leave out
  // at its default, and count as given for relations).
  argwright::Matches again;
  const auto reparsed = parse(root, *written, again, true);
  if (!reparsed)
    fail("the words written parse", shown(line) + "\n-> " + shown(*written) + "\n" + reparsed.error().message());
  if (read_record(root, again) != record)
    fail("the words written parse to the same record",
         shown(line) + "\n-> " + shown(*written) + "\n" + shown(record) + "-> " + shown(read_record(root, again)));
}

// ---- Relations and the environment, against the same grammar without relations.

// The argument `id` of `cmd`, by position; npos when none has it.
std::size_t position_of(const Command& cmd, std::string_view id) {
  for (std::size_t i = 0; i < cmd.arguments.size(); ++i)
    if (cmd.arguments[i].id == id) return i;
  return static_cast<std::size_t>(-1);
}

// The kind of the first relation `record` breaks, in the parser's order:
// commands from the innermost up, in each its arguments' relations in
// declaration order, then its groups. `record` was read against the tree
// without relations, `real` is the same tree with them.
std::optional<ErrorKind> first_broken(const Command& real, const Record& record) {
  std::vector<const Command*> path{&real};
  for (std::size_t level = 1; level < record.size(); ++level) {
    const Command* next = nullptr;
    for (const Command& sub : path.back()->subcommands)
      if (sub.name == record[level].name) next = &sub;
    require(next != nullptr, "the relaxed tree names the real one's commands");
    path.push_back(next);
  }
  for (std::size_t level = record.size(); level-- > 0;) {
    const Command* cmd = path[level];
    const std::vector<Source>& sources = record[level].sources;
    auto given = [&](std::string_view id) {
      const std::size_t at = position_of(*cmd, id);
      return at < sources.size() && is_given(sources[at]);
    };
    for (std::size_t i = 0; i < cmd->arguments.size(); ++i) {
      const Arg& arg = cmd->arguments[i];
      if (!is_given(sources[i])) continue;
      for (std::string_view id : arg.conflict_ids)
        if (given(id)) return ErrorKind::ArgumentConflict;
      for (std::string_view id : arg.required_ids)
        if (position_of(*cmd, id) < sources.size() && !given(id)) return ErrorKind::RequiredValueMissing;
    }
    for (const ArgGroup& group : cmd->groups) {
      std::size_t count = 0;
      for (std::string_view id : group.ids) count += given(id) ? 1 : 0;
      if (count > 1 && group.rule != ArgGroup::Rule::kAtLeastOne) return ErrorKind::ArgumentConflict;
      if (count == 0 && group.rule != ArgGroup::Rule::kAtMostOne) return ErrorKind::RequiredValueMissing;
    }
  }
  return std::nullopt;
}

// The command of each level of `record`, read against `root`'s tree.
std::vector<const Command*> commands_of(const Record& record) {
  std::vector<const Command*> out;
  for (const Level& level : record) out.push_back(level.command);
  return out;
}

// The parse with relations against the parse without them.
void check_relations(const Command& root, const Command& relaxed, const Line& line) {
  argwright::Matches free_matches;
  const auto free = parse(relaxed, line.words, free_matches, true, line.env());
  argwright::Matches matches;
  const auto result = parse(root, line.words, matches, true, line.env());
  if (!free) {
    if (result)
      fail("a line refused without relations is refused with them", shown(line) + "\n" + free.error().message());
    if (result.error().kind() != free.error().kind() || result.error().detail() != free.error().detail() ||
        result.error().word_index() != free.error().word_index())
      fail("relations come after every other check", shown(line) + "\n" + free.error().message() + "\n" +
                                                      result.error().message());
    return;
  }
  const Record free_record = read_record(relaxed, free_matches);
  const std::optional<ErrorKind> broken = first_broken(root, free_record);
  if (!broken) {
    if (!result) fail("a line that breaks no relation parses", shown(line) + "\n" + result.error().message());
    if (read_record(root, matches) != free_record)
      fail("relations change no value", shown(line));
    return;
  }
  if (result) fail("a line that breaks a relation is refused", shown(line) + "\n" + shown(free_record));
  if (result.error().kind() != *broken)
    fail("the first relation broken is the one reported", shown(line) + "\nexpected " +
                                                              std::string(argwright::to_string(*broken)) + "\n" +
                                                              result.error().message());
}

// What the variables give against what the words give: the same line
// parsed without the environment and with it, both without relations.
void check_environment(const Command& relaxed, const Line& line) {
  if (line.env_entries.empty()) return;
  argwright::Matches bare_matches;
  if (!parse(relaxed, line.words, bare_matches, true)) return;
  const Record bare = read_record(relaxed, bare_matches);
  const argwright::Environment env = line.env();
  // Whether a variable read for a value the words do not give holds no value of it.
  bool any_invalid = false;
  for (const Level& level : bare) {
    for (std::size_t i = 0; i < level.command->arguments.size(); ++i) {
      const Arg& arg = level.command->arguments[i];
      if (arg.env_var.empty() || arg.kind != ArgKind::kSingle || level.sources[i] == Source::kCommandLine) continue;
      if (const auto value = env.get(arg.env_var); value && !takes(arg, *value)) any_invalid = true;
    }
  }
  argwright::Matches matches;
  const auto result = parse(relaxed, line.words, matches, true, env);
  if (!result) {
    if (!any_invalid || result.error().kind() != ErrorKind::ValueInvalid || result.error().word_index())
      fail("a variable fails a parse only with a value its argument does not take, blaming no word",
           shown(line) + "\n" + result.error().message());
    return;
  }
  if (any_invalid) fail("a variable read that holds no value of its argument fails the parse", shown(line));
  const Record record = read_record(relaxed, matches);
  require(commands_of(record) == commands_of(bare), "variables select no command", shown(line));
  for (std::size_t d = 0; d < record.size(); ++d) {
    for (std::size_t i = 0; i < record[d].values.size(); ++i) {
      const Arg& arg = record[d].command->arguments[i];
      const Source was = bare[d].sources[i];
      const Source now = record[d].sources[i];
      const bool reads = !arg.env_var.empty() && arg.kind == ArgKind::kSingle && was != Source::kCommandLine &&
                         env.get(arg.env_var).has_value();
      if (!reads) {
        if (now != was || record[d].values[i] != bare[d].values[i])
          fail("a value the words give, or no variable gives, is the same with the environment",
               shown(line) + "\nargument " + std::string(arg.id));
        continue;
      }
      if (now != Source::kEnvironment) fail("a value the words do not give comes from its variable", shown(line));
      const std::string variable(*env.get(arg.env_var));
      const Value& value = record[d].values[i];
      const bool same =
          arg.type == ValueType::kU64 || arg.type == ValueType::kU32
              ? value.text == std::to_string(*argwright::parse_unsigned(variable, argwright::max_of(arg.type)))
          : arg.type == ValueType::kI64 || arg.type == ValueType::kI32
              ? value.text == std::to_string(*argwright::parse_signed(variable, argwright::max_of(arg.type)))
              : value.text == variable;
      if (!same) fail("a value from a variable is the variable's", shown(line) + "\nargument " + std::string(arg.id));
    }
  }
}

// One more occurrence of an argument that may be given again, at the end of
// a line that parses: a count counts it, a repeated option adds its value
// last, a negatable flag takes the value the word gives.
void check_one_more(FuzzedDataProvider& in, const Command& relaxed, const Line& line) {
  argwright::Matches matches;
  if (!parse(relaxed, line.words, matches, true, line.env())) return;
  const Record record = read_record(relaxed, matches);
  std::vector<std::string> probe = line.words;
  probe.emplace_back("-");
  const argwright::CursorPlace place = argwright::walk_to_cursor(relaxed, probe);
  if (place.kind != argwright::CursorPlace::Kind::kOptionName || place.command != record.back().command) return;
  // The leaf's arguments and the global ones above it, by level.
  std::vector<std::pair<std::size_t, std::size_t>> candidates;
  for (std::size_t d = 0; d < record.size(); ++d) {
    const auto& args = record[d].command->arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      if (a.is_positional() || (d + 1 != record.size() && !a.is_global)) continue;
      if (a.kind == ArgKind::kCount || (a.kind == ArgKind::kAppend) || a.is_negatable) candidates.emplace_back(d, i);
    }
  }
  if (candidates.empty()) return;
  const auto [d, i] = candidates[in.ConsumeIntegralInRange<std::size_t>(0, candidates.size() - 1)];
  const Arg& arg = record[d].command->arguments[i];
  Record expected = record;
  Value& value = expected[d].values[i];
  value.present = true;
  std::vector<std::string> words = line.words;
  const std::string name = argwright::option_name(arg);
  if (arg.kind == ArgKind::kCount) {
    words.push_back(name);
    const std::uint64_t count = std::stoull(value.text);
    value.text = std::to_string(count < std::numeric_limits<std::uint32_t>::max() ? count + 1 : count);
  } else if (arg.kind == ArgKind::kAppend) {
    const std::string_view given = pick_value(in);
    if (!takes(arg, given)) return;
    words.push_back(name + "=" + std::string(given));
    value.list.emplace_back(given);
  } else {
    const std::string_view long_name = !arg.long_name.empty() ? arg.long_name
                                       : !arg.long_aliases.empty() ? arg.long_aliases.front().name
                                                                   : std::string_view{};
    const bool off = !long_name.empty() && in.ConsumeBool();
    words.push_back(off ? "--no-" + std::string(long_name) : name);
    value.flag = !off;
  }
  argwright::Matches more;
  const auto result = parse(relaxed, words, more, true, line.env());
  if (!result) fail("one more occurrence at the end parses", shown(words) + "\n" + result.error().message());
  const Record got = read_record(relaxed, more);
  if (got != expected)
    fail("one more occurrence at the end counts, adds its value last or sets the flag",
         shown(words) + "\n" + shown(expected) + "-> " + shown(got));
}

// ---- Completion against the parser.

// Whether the parser takes `word` at the end of `before`: the line parses,
// or it ends as a line may while still being typed (a required argument, a
// sub-command or an option's value still to come), or it asks for help or
// the version. A relation broken is no word refused: the parser checks
// relations once every word is read.
bool accepted(const Command& root, std::vector<std::string> before, std::string word, bool sound) {
  const std::size_t at = before.size();
  before.push_back(std::move(word));
  argwright::Matches matches;
  const auto result = parse(root, before, matches, sound);
  if (result) return true;
  const argwright::Error& e = result.error();
  switch (e.kind()) {
    case ErrorKind::RequiredValueMissing:
    case ErrorKind::CommandRequired:
    case ErrorKind::HelpShown:
    case ErrorKind::VersionShown:
    case ErrorKind::HelpOnEmptyInput:
    case ErrorKind::ArgumentConflict: return true;
    case ErrorKind::ValueInvalid:
      return e.word_index() == at && e.detail().starts_with("a value is required for");
    default: return false;
  }
}

// Whether `probe` at the end of `before` fails as `kind` blaming it: the
// parser reads a word there as a word of that kind (a command, an option)
// and all words before are sound.
bool fails_at_end(const Command& root, std::vector<std::string> before, std::string probe, ErrorKind kind) {
  const std::size_t at = before.size();
  before.push_back(std::move(probe));
  argwright::Matches matches;
  const auto result = argwright::parse(root, before, matches);
  return !result && result.error().kind() == kind && result.error().word_index() == at;
}

// Whether the parser refuses a word of `before` whatever follows it: an
// error that blames a word there, but a value missing after the last word,
// which the word under the cursor may give, and a relation broken.
bool refused_before(const Command& root, const std::vector<std::string>& before) {
  argwright::Matches matches;
  const auto result = argwright::parse(root, before, matches);
  if (result || !result.error().word_index()) return false;
  const argwright::Error& e = result.error();
  if (e.kind() == ErrorKind::ArgumentConflict || e.kind() == ErrorKind::RequiredValueMissing) return false;
  return !(e.word_index() == before.size() - 1 && e.kind() == ErrorKind::ValueInvalid &&
           e.detail().starts_with("a value is required for"));
}

bool offered(const argwright::Completion& c, std::string_view word) {
  for (const argwright::Candidate& candidate : c.candidates)
    if (candidate.word == word) return true;
  return false;
}

std::string offered_words(const argwright::Completion& c) {
  std::string out;
  for (const argwright::Candidate& candidate : c.candidates) out += candidate.word + " ";
  return out;
}

// Names of sub-commands (aliases aside) and of options (long names, shown
// aliases, `--no-` forms and short names) anywhere in `cmd`'s tree. A name
// that some hidden command, or hidden alias, has too is left out: where the
// parser takes it, it may be that one.
void collect(const Command& cmd, std::vector<std::string_view>& commands, std::vector<std::string_view>& hidden,
             std::vector<std::string>& options, std::vector<std::string>& hidden_options, std::size_t depth = 1) {
  if (depth > argwright::kMaxDepth + 2) return;
  for (const Arg& a : cmd.arguments) {
    if (a.is_positional()) continue;
    auto add = [&](std::vector<std::string>& to, std::string_view name) {
      to.push_back("--" + std::string(name));
      if (a.is_negatable) to.push_back("--no-" + std::string(name));
    };
    if (!a.long_name.empty()) add(options, a.long_name);
    for (const argwright::Alias& alias : a.long_aliases) add(alias.shown ? options : hidden_options, alias.name);
    if (std::string w = argwright::option_name(a, argwright::OptionNames::kShort); !w.empty())
      options.push_back(std::move(w));
  }
  for (const Command& sub : cmd.subcommands) {
    (sub.hidden ? hidden : commands).push_back(sub.name);
    for (const argwright::Alias& alias : sub.aliases)
      if (!alias.shown || sub.hidden) hidden.push_back(alias.name);
    collect(sub, commands, hidden, options, hidden_options, depth + 1);
  }
}

void check_completion(const Command& root, const std::vector<std::string>& words, bool sound) {
  std::vector<std::string_view> commands{"help"};
  std::vector<std::string_view> hidden;
  std::vector<std::string> options{"--help", "-h", "--version", "-V"};
  std::vector<std::string> hidden_options;
  collect(root, commands, hidden, options, hidden_options);
  std::erase_if(commands, [&](std::string_view name) { return std::ranges::find(hidden, name) != hidden.end(); });
  std::erase_if(options, [&](const std::string& name) {
    return std::ranges::find(hidden_options, name) != hidden_options.end();
  });
  for (std::size_t k = 1; k <= words.size(); ++k) {
    const std::vector<std::string> before(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k));
    const bool refused = refused_before(root, before);
    // Each word offered, for an empty word, an option's start, and what the line has there.
    std::vector<std::string> currents{"", "-"};
    if (k < words.size()) currents.push_back(words[k]);
    argwright::Completion blank;
    argwright::Completion dash;
    for (const std::string& current : currents) {
      std::vector<std::string> line = before;
      line.push_back(current);
      argwright::Completion c = argwright::complete(root, line);
      if (refused && (!c.candidates.empty() || c.files || !c.value_name.empty()))
        fail("nothing is offered after a word the parser refuses", shown(line) + "\noffered: " + offered_words(c));
      require(current.starts_with(c.file_prefix), "a file prefix is the start of the word under the cursor",
              shown(line) + "\nprefix " + c.file_prefix);
      for (const argwright::Candidate& candidate : c.candidates) {
        require(candidate.word.starts_with(current), "a word offered starts with the word under the cursor",
                shown(line) + "\noffered " + candidate.word);
        if (!accepted(root, before, candidate.word, sound))
          fail("a word offered is accepted there", shown(line) + "\noffered " + candidate.word);
      }
      if (current.empty()) blank = std::move(c);
      else if (current == "-") dash = std::move(c);
    }
    if (fails_at_end(root, before, "\x01zz", ErrorKind::CommandNotRecognized)) {
      for (std::string_view name : commands) {
        if (accepted(root, before, std::string(name), sound) && !offered(blank, name))
          fail("a command the parser takes there is offered",
               shown(before) + "\nnot offered: " + std::string(name) + "\noffered: " + offered_words(blank));
      }
    }
    if (fails_at_end(root, before, "--\x01zz", ErrorKind::ArgumentNotRecognized)) {
      for (const std::string& option : options) {
        // A digit's word is a positional's value where no option has the digit.
        const bool digit = option.size() == 2 && option[1] >= '0' && option[1] <= '9';
        if (!digit && accepted(root, before, option, sound) && !offered(dash, option))
          fail("an option the parser takes there is offered",
               shown(before) + "\nnot offered: " + option + "\noffered: " + offered_words(dash));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool wild = in.ConsumeBool();
  Grammar g;
  Builder builder(in, g, wild);
  std::vector<std::string_view> no_siblings;
  g.root = builder.command(1, {}, no_siblings);
  g.root.name = "tool";
  current_root = &g.root;
  const bool sound = argwright::is_sound(g.root);
  const auto checked = argwright::check_grammar(g.root);
  if (checked.has_value() != sound)
    fail("check_grammar fails exactly when is_sound says no", checked ? std::string() : checked.error().message());
  if (!checked) {
    require(checked.error().kind() == ErrorKind::GrammarInvalid, "a grammar's mistake is GrammarInvalid");
    fuzz_checks::check_error(checked.error(), {"tool"});
  }
  const Line line = make_line(in, g);
  const std::vector<std::string>& words = line.words;

  argwright::Matches matches;
  const auto result = parse(g.root, words, matches, sound, line.env());
  if (!result) {
    fuzz_checks::check_error(result.error(), words);
  } else if (sound) {
    check_round_trip(g.root, line, matches);
  }
  if (sound) {
    const Command relaxed = without_relations(g.root, g);
    check_relations(g.root, relaxed, line);
    check_environment(relaxed, line);
    check_one_more(in, relaxed, line);
    check_completion(g.root, words, sound);
  } else {
    // Only that completion survives a grammar that breaks the rules.
    for (std::size_t k = 1; k <= words.size(); ++k) {
      std::vector<std::string> partial(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k));
      partial.emplace_back();
      (void)argwright::complete(g.root, partial);
    }
  }
  return 0;
}
