// Checks of a declared grammar, at compile time and at run time.
//
// `find_problem` walks a command tree and returns the first declaration
// mistake: which rule is broken, by which command (its words from the root,
// "tool remote add") and by which argument, name or text. The same walk
// serves three ways:
//  - constant grammars are checked with no opt-in: `Command::args<Array>()`
//    checks its arguments, `Command::with_subcommands<Array>()` its
//    sub-commands and everything below them, and every use of a root record
//    (see "argwright/records/records.hpp") the whole tree. A mistake fails to compile
//    in `GrammarCheck<rule, "culprit", where...>`, e.g. GrammarCheck<
//    Rule::kDuplicateLongName, "--level", "in the arguments", "kAddArgs">,
//    whose static assertion states the rule;
//  - `check_grammar` (in "argwright/walk/check_grammar.hpp") answers for a grammar built at
//    run time, as an Error of kind GrammarInvalid that names the rule and the
//    culprit;
//  - the predicates below (`is_sound` and one per group of rules) answer yes
//    or no, for a grammar to state its own soundness next to its tables.
//
// The limits, stated in "argwright/grammar/limits.hpp": kMaxArgsPerCommand arguments
// per command and kMaxArgsOnPath along one path from the root, kMaxDepth
// levels (the root included), kMaxSubcommands sub-commands per command. Every sibling name and alias is checked against
// all the others, however many there are, through a hash of each name, so
// the work grows with a level's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "argwright/grammar/command_def.hpp"
#include "argwright/tables/arg_openings.hpp"
#include "argwright/tables/subcommand_index.hpp"
#include "argwright/values/value.hpp"

namespace argwright {

// The rules, in the order the walk checks them for each command, each with
// its group and what it asks as a message states it. The one list makes the
// enumerators, `group_of`, `rule_text` and the compile-time check of each
// rule (`GrammarCheck`, whose static assertion must state its rule in a
// literal).
#define ARGWRIGHT_GRAMMAR_RULES(RULE)                                                                              \
  /* names */                                                                                                      \
  RULE(kEmptyCommandName, kNames, "a command needs a name")                                                        \
  /* two siblings, or a sibling and an alias, share a name */                                                      \
  RULE(kDuplicateCommandName, kNames, "sibling commands and their aliases must have distinct names")               \
  /* "help", which the engine answers itself */                                                                    \
  RULE(kReservedCommandName, kNames, "'help' is the engine's own sub-command")                                     \
  /* a name the parser would read as an option, or that no shell word carries plainly */                           \
  RULE(kBadCommandName, kNames,                                                                                    \
       "a command name holds only ASCII letters, digits, '-', '_' and '.', and does not start with '-'")           \
  /* arguments */                                                                                                  \
  RULE(kEmptyArgumentId, kArguments, "an argument needs an id")                                                    \
  RULE(kDuplicateArgumentId, kArguments, "argument ids must be unique within a command")                           \
  /* long names, long aliases and the `no-` names of negatable flags */                                            \
  RULE(kDuplicateLongName, kArguments,                                                                             \
       "long option names, their aliases and the 'no-' names of negatable flags must be unique within a command")  \
  RULE(kDuplicateShortName, kArguments, "short option names must be unique within a command")                      \
  /* not an ASCII letter or digit */                                                                               \
  RULE(kBadShortName, kArguments, "a short name is an ASCII letter or digit")                                      \
  /* empty, starts with '-', or holds a character other than letters, digits, - _ . */                             \
  RULE(kBadLongName, kArguments,                                                                                   \
       "a long name or alias holds only ASCII letters, digits, '-', '_' and '.', and does not start with '-'")     \
  /* conflicts_with, requires_args or a group names no argument of the command */                                  \
  RULE(kUnknownRelationId, kArguments,                                                                             \
       "conflicts_with, requires_args and argument groups must name arguments of the same command")                \
  /* a setting on a kind of argument it does not apply to */                                                       \
  RULE(kMisplacedSetting, kArguments,                                                                              \
       "negatable() is for flags, optional_value() and allow_hyphen_values() for options that take a value, "      \
       "last() for positionals, global() for named arguments that are not required, env() for single values, "     \
       "choices for values that are not flags")                                                                    \
  /* a command below a global option declares one of its names again */                                            \
  RULE(kGlobalNameTaken, kArguments, "a command below a global option must not declare its names again")           \
  /* positionals */                                                                                                \
  RULE(kNamedTrailingList, kPositionals, "a trailing list must be positional")                                     \
  RULE(kPositionalBesideSubcommands, kPositionals, "a command with sub-commands takes no positionals")             \
  RULE(kPositionalAfterList, kPositionals, "no positional but a last() one may follow a positional list")          \
  RULE(kRequiredAfterOptional, kPositionals, "a required positional must not follow an optional one")              \
  /* a flag is matched by its name, so it must have one */                                                         \
  RULE(kPositionalFlag, kPositionals, "a flag must have a long or a short name")                                   \
  /* values */                                                                                                     \
  RULE(kFlagKindAndType, kValues, "a flag must have the flag type, and only a flag may")                           \
  RULE(kCountNotUnsigned, kValues, "a counted flag counts into an unsigned integer type")                          \
  RULE(kFlagRequiredOrDefaulted, kValues,                                                                          \
       "a flag or a count cannot be required or have a default, but for a negatable flag's \"true\" or "           \
       "\"false\"")                                                                                                \
  RULE(kRequiredWithDefault, kValues, "a required argument cannot have a default")                                 \
  RULE(kInvalidDefault, kValues, "a default must be a value of its argument's type and one of its choices")        \
  RULE(kMissingValueName, kValues, "an argument that takes a value needs a value name")                            \
  RULE(kCustomWithoutCodec, kValues, "a value of a program's own type needs its codec (with_codec<T>())")          \
  RULE(kListWithDefault, kValues, "a list (trailing or repeated) cannot have a default")                           \
  RULE(kInvalidChoice, kValues, "each choice must be a value of its argument's type")                              \
  /* limits */                                                                                                     \
  RULE(kTooManyArguments, kLimits, "a command declares more arguments than kMaxArgsPerCommand")                    \
  RULE(kTooManyArgumentsOnPath, kLimits, "the commands along one path declare more arguments than kMaxArgsOnPath") \
  RULE(kTooDeep, kLimits, "commands are nested deeper than kMaxDepth levels")                                      \
  RULE(kTooManySubcommands, kLimits, "a command has more sub-commands than kMaxSubcommands")

enum class Rule : std::uint8_t {
  kNone,
#define ARGWRIGHT_RULE_ENUMERATOR(rule, group, text) rule,
  ARGWRIGHT_GRAMMAR_RULES(ARGWRIGHT_RULE_ENUMERATOR)
#undef ARGWRIGHT_RULE_ENUMERATOR
};

// The groups the walk checks together, and a grammar can ask about one at
// a time (`names_are_unique` and the others below). Each rule's line in the
// list above names its group.
enum class RuleGroup : std::uint8_t { kNames, kArguments, kPositionals, kValues, kLimits };

constexpr RuleGroup group_of(Rule rule) noexcept {
  switch (rule) {
    case Rule::kNone: break;
#define ARGWRIGHT_RULE_GROUP(rule, group, text) \
  case Rule::rule: return RuleGroup::group;
    ARGWRIGHT_GRAMMAR_RULES(ARGWRIGHT_RULE_GROUP)
#undef ARGWRIGHT_RULE_GROUP
  }
  return RuleGroup::kNames;
}

// What a rule asks, as a message states it.
constexpr std::string_view rule_text(Rule rule) noexcept {
  switch (rule) {
    case Rule::kNone: return "no rule is broken";
#define ARGWRIGHT_RULE_CASE(rule, group, text) \
  case Rule::rule: return text;
    ARGWRIGHT_GRAMMAR_RULES(ARGWRIGHT_RULE_CASE)
#undef ARGWRIGHT_RULE_CASE
  }
  return "unknown rule";
}

// The one rule for names, which the parser and every generated file (the
// completion scripts write names unquoted) rely on: ASCII letters, digits,
// '-', '_' and '.', not starting with '-' (`--http1.1`, `_psyche-wrapper`).
constexpr bool is_name_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

// A command name or alias, or a long option name or alias without its "--".
constexpr bool is_legal_name(std::string_view name) noexcept {
  if (name.empty() || name.front() == '-') return false;
  for (const char c : name)
    if (!is_name_char(c)) return false;
  return true;
}

// A short option name: an ASCII letter or digit.
constexpr bool is_legal_short_name(char c) noexcept { return c != '-' && c != '_' && c != '.' && is_name_char(c); }

// A fixed-size text, so that a problem can be a template argument and its
// words show in a compiler's message. Longer texts are cut.
template <std::size_t N>
struct FixedText {
  char text[N]{};
  std::size_t size = 0;

  constexpr void append(std::string_view s) {
    for (const char c : s)
      if (size + 1 < N) text[size++] = c;
  }
  constexpr std::string_view view() const { return {text, size}; }
};

struct Problem {
  Rule rule = Rule::kNone;
  FixedText<96> command;  // "tool remote add": the command at fault, or whose argument is
  FixedText<64> culprit;  // the argument ("--jobs <JOBS>", "<KEY>"), name or text at fault

  constexpr explicit operator bool() const { return rule != Rule::kNone; }
};

namespace detail {

// Whether `group` is among those asked for.
constexpr bool wanted(unsigned groups, Rule rule) { return (groups & (1u << static_cast<unsigned>(group_of(rule)))) != 0; }

// How the culprit argument is shown.
constexpr void name_arg(FixedText<64>& out, const Arg& a) {
  if (!a.long_name.empty()) {
    out.append("--");
    out.append(a.long_name);
  } else if (a.short_name != '\0') {
    out.append("-");
    out.append(std::string_view(&a.short_name, 1));
  } else {
    out.append("<");
    out.append(a.id.empty() ? a.value_name : a.id);
    out.append(">");
  }
}

// The commands from the root down to the one being checked, each linking
// to the one above it. The text naming them ("tool remote add") is made only
// for the problem found: made for every command walked, it was most of what
// the checks of a wide level cost a compiler.
struct CommandLink {
  const Command* command;
  const CommandLink* up;
};

constexpr void name_command(FixedText<96>& out, const CommandLink& link) {
  if (link.up != nullptr) {
    name_command(out, *link.up);
    if (out.size != 0) out.append(" ");
  }
  out.append(link.command->name);
}

// Which names of a list come again: `again[i]` when a later name equals
// name i, `earlier[i]` when an earlier one does. Empty names are passed
// over. Names are compared through chains of one hash, so that the work
// grows with the list's length and not with its square: compilers bound a
// constant evaluation's operations (and keep every value it makes), and a
// level of thousands of names, or a command of hundreds of options, must
// stay well within them.
struct Repeats {
  std::vector<unsigned char> again;
  std::vector<unsigned char> earlier;
};

constexpr Repeats find_repeats(const std::vector<std::string_view>& names) {
  const std::size_t count = names.size();
  std::size_t buckets = 1;
  while (buckets < count) buckets *= 2;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> head(buckets, kNone);  // the latest name of each bucket
  std::vector<std::size_t> next(count, kNone);    // the name before it in its bucket
  Repeats out{std::vector<unsigned char>(count, 0), std::vector<unsigned char>(count, 0)};
  for (std::size_t position = 0; position < count; ++position) {
    const std::string_view name = names[position];
    if (name.empty()) continue;
    const std::size_t bucket = static_cast<std::size_t>(word_hash(name)) & (buckets - 1);
    for (std::size_t e = head[bucket]; e != kNone; e = next[e]) {
      if (names[e].size() == name.size() && names[e] == name) {
        out.again[e] = 1;
        out.earlier[position] = 1;
      }
    }
    next[position] = head[bucket];
    head[bucket] = position;
  }
  return out;
}

struct Finder {
  unsigned groups;
  Problem found{};

  // Records the first problem of a wanted group; true once one is found.
  constexpr bool fail(Rule rule, const CommandLink& path, const Arg* arg, std::string_view name = {}) {
    if (!wanted(groups, rule)) return false;
    found.rule = rule;
    name_command(found.command, path);
    if (arg != nullptr) name_arg(found.culprit, *arg);
    else found.culprit.append(name);
    return true;
  }

  // A name fails where it is empty, is "help", or comes again later; the
  // first to fail in declaration order (each name, then its aliases) is
  // reported. Which names come again is found through a hash table of
  // chains, so that the work grows with a level's width and not with its
  // square: compilers bound a constant evaluation's operations (and keep
  // every value it makes), and a level of thousands of names must stay well
  // within them.
  constexpr bool sibling_names(const Command& cmd, const CommandLink& path) {
    // Most commands of a wide level have no sub-commands: building the
    // empty lists below cost clang's evaluation about a thousand steps
    // each, and a level of 1,000 such commands passed its bound.
    if (cmd.subcommands.empty()) return false;
    std::vector<std::string_view> names;
    for (const Command& sub : cmd.subcommands) {
      names.push_back(sub.name);
      for (const Alias& alias : sub.aliases) names.push_back(alias.name);
    }
    const std::vector<unsigned char> again = find_repeats(names).again;
    std::size_t position = 0;
    for (const Command& sub : cmd.subcommands) {
      for (std::size_t k = 0; k <= sub.aliases.size(); ++k, ++position) {
        const std::string_view name = names[position];
        if (name.empty() && fail(Rule::kEmptyCommandName, path, nullptr, sub.name)) return true;
        if (name == "help" && fail(Rule::kReservedCommandName, path, nullptr, name)) return true;
        if (!name.empty() && !is_legal_name(name) && fail(Rule::kBadCommandName, path, nullptr, name))
          return true;
        if (again[position] != 0 && fail(Rule::kDuplicateCommandName, path, nullptr, name)) return true;
      }
    }
    return false;
  }

  static constexpr bool declares_id(const Command& cmd, std::string_view id) {
    for (const Arg& a : cmd.arguments)
      if (a.id == id) return true;
    return false;
  }

  // The long names an argument answers to: its long name, its aliases, and
  // for a negatable flag the same with "no-" before them.
  template <class Visit>
  static constexpr bool any_long_name(const Arg& a, Visit&& visit) {
    if (!a.long_name.empty() && visit(a.long_name, false)) return true;
    for (const Alias& alias : a.long_aliases)
      if (visit(alias.name, false)) return true;
    if (a.is_negatable) {
      if (!a.long_name.empty() && visit(a.long_name, true)) return true;
      for (const Alias& alias : a.long_aliases)
        if (visit(alias.name, true)) return true;
    }
    return false;
  }

  // Whether `a` and `b` share a long name, "no-" names included.
  static constexpr bool share_long_name(const Arg& a, const Arg& b) {
    return any_long_name(a, [&](std::string_view name, bool negated) {
      return any_long_name(b, [&](std::string_view other, bool other_negated) {
        if (negated == other_negated) return name == other;
        // `no-x` as a name of its own against the negation of `x`.
        const std::string_view plain = negated ? other : name;
        const std::string_view base = negated ? name : other;
        return plain.size() == base.size() + 3 && plain.starts_with("no-") && plain.substr(3) == base;
      });
    });
  }

  static constexpr bool misplaced(const Arg& a) {
    const bool named = !a.is_positional();
    if (a.is_negatable && a.kind != ArgKind::kSetTrue) return true;
    if ((a.has_missing_value || a.takes_hyphen_values) && (!named || !a.takes_value())) return true;
    if (a.is_last && named) return true;
    if (a.is_global && (!named || a.is_required)) return true;
    if (!a.env_var.empty() && a.kind != ArgKind::kSingle) return true;
    if (!a.choice_list.empty() && !a.takes_value()) return true;
    return false;
  }

  constexpr bool arguments(const Command& cmd, const CommandLink& path) {
    const auto& args = cmd.arguments;
    if (args.empty()) return false;  // as in sibling_names

    // Every id, and every long name an argument answers to, with its owner.
    std::vector<std::string_view> ids;
    ids.reserve(args.size());
    for (const Arg& a : args) ids.push_back(a.id);
    const std::vector<unsigned char> id_earlier = find_repeats(ids).earlier;
    // "no-NAME" for each negation, in one buffer sized before it is filled,
    // which the views below keep reading. Not std::string: libstdc++ 12's is
    // no constant under clang.
    std::size_t negated_size = 0;
    for (const Arg& a : args) {
      if (!a.is_negatable) continue;
      any_long_name(a, [&](std::string_view name, bool is_negation) {
        if (is_negation) negated_size += 3 + name.size();
        return false;
      });
    }
    std::vector<char> negated(negated_size, '\0');
    std::size_t negated_used = 0;
    std::vector<std::string_view> longs;
    std::vector<std::size_t> long_owner;
    for (std::size_t i = 0; i < args.size(); ++i) {
      any_long_name(args[i], [&](std::string_view name, bool is_negation) {
        if (is_negation) {
          const std::size_t start = negated_used;
          for (const char c : std::string_view("no-")) negated[negated_used++] = c;
          for (const char c : name) negated[negated_used++] = c;
          longs.push_back(std::string_view(negated.data() + start, negated_used - start));
        } else {
          longs.push_back(name);
        }
        long_owner.push_back(i);
        return false;
      });
    }
    const std::vector<unsigned char> long_earlier = find_repeats(longs).earlier;
    std::vector<unsigned char> long_taken(args.size(), 0);
    for (std::size_t n = 0; n < longs.size(); ++n)
      if (long_earlier[n] != 0) long_taken[long_owner[n]] = 1;
    bool short_seen[256]{};

    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      if (a.id.empty() && fail(Rule::kEmptyArgumentId, path, &a)) return true;
      if (a.short_name != '\0' && !is_legal_short_name(a.short_name) && fail(Rule::kBadShortName, path, &a))
        return true;
      if (any_long_name(a, [](std::string_view name, bool) { return !is_legal_name(name); }) &&
          fail(Rule::kBadLongName, path, &a))
        return true;
      if (!a.id.empty() && id_earlier[i] != 0 && fail(Rule::kDuplicateArgumentId, path, &a)) return true;
      if (long_taken[i] != 0 && fail(Rule::kDuplicateLongName, path, &a)) return true;
      if (a.short_name != '\0') {
        bool& seen = short_seen[static_cast<unsigned char>(a.short_name)];
        if (seen && fail(Rule::kDuplicateShortName, path, &a)) return true;
        seen = true;
      }
      for (const std::string_view id : a.conflict_ids)
        if (!declares_id(cmd, id) && fail(Rule::kUnknownRelationId, path, nullptr, id)) return true;
      for (const std::string_view id : a.required_ids)
        if (!declares_id(cmd, id) && fail(Rule::kUnknownRelationId, path, nullptr, id)) return true;
      if (misplaced(a) && fail(Rule::kMisplacedSetting, path, &a)) return true;
    }
    return false;
  }

  // Relations a command states apart from its arguments, and names it
  // shares with global options above it: these depend on more than the
  // argument array, so they are checked whenever the command is walked.
  constexpr bool context(const Command& cmd, const CommandLink& path) {
    for (const ArgGroup& group : cmd.groups)
      for (const std::string_view id : group.ids)
        if (!declares_id(cmd, id) && fail(Rule::kUnknownRelationId, path, nullptr, id)) return true;
    for (const CommandLink* up = path.up; up != nullptr; up = up->up) {
      for (const Arg& global : up->command->arguments) {
        if (!global.is_global) continue;
        for (const Arg& a : cmd.arguments) {
          if (a.is_positional()) continue;
          const bool same_short = a.short_name != '\0' && a.short_name == global.short_name;
          if ((same_short || share_long_name(a, global)) && fail(Rule::kGlobalNameTaken, path, &a)) return true;
        }
      }
    }
    return false;
  }

  constexpr bool positionals(const Command& cmd, const CommandLink& path) {
    bool seen_optional = false;
    bool seen_list = false;
    for (const Arg& a : cmd.arguments) {
      if (a.kind == ArgKind::kTrailing && !a.is_positional() && fail(Rule::kNamedTrailingList, path, &a)) return true;
      if (!a.is_positional()) continue;
      if ((a.kind == ArgKind::kSetTrue || a.kind == ArgKind::kCount) && fail(Rule::kPositionalFlag, path, &a))
        return true;
      if (cmd.has_subcommands() && fail(Rule::kPositionalBesideSubcommands, path, &a)) return true;
      if (a.is_last) continue;
      if (seen_list && fail(Rule::kPositionalAfterList, path, &a)) return true;
      if (a.is_required && seen_optional && fail(Rule::kRequiredAfterOptional, path, &a)) return true;
      if (!a.is_required) seen_optional = true;
      if (a.is_list()) seen_list = true;
    }
    return false;
  }

  // Whether `word` is a value of `a`'s type. A program's own type is read
  // by its codec, which can only be called at run time.
  static constexpr bool is_value_of(const Arg& a, std::string_view word) {
    if (!value_problem(a.type, word).empty()) return false;
    if (!a.has_codec) return true;
    if consteval {
      if (!a.codec->checks_at_compile_time) return true;
    }
    std::string why;
    return a.codec->check(word, why);
  }

  constexpr bool values(const Command& cmd, const CommandLink& path) {
    for (const Arg& a : cmd.arguments) {
      if ((a.kind == ArgKind::kSetTrue) != (a.type == ValueType::kFlag) && fail(Rule::kFlagKindAndType, path, &a))
        return true;
      if (a.kind == ArgKind::kCount && a.type != ValueType::kU64 && a.type != ValueType::kU32 &&
          fail(Rule::kCountNotUnsigned, path, &a))
        return true;
      const bool negatable_default = a.is_negatable && (a.default_text == "true" || a.default_text == "false");
      if (!a.takes_value() && (a.is_required || (a.has_default && !negatable_default)) &&
          fail(Rule::kFlagRequiredOrDefaulted, path, &a))
        return true;
      if (a.is_required && a.has_default && fail(Rule::kRequiredWithDefault, path, &a)) return true;
      if (a.is_list() && a.has_default && fail(Rule::kListWithDefault, path, &a)) return true;
      if (a.type == ValueType::kCustom && !a.has_codec && fail(Rule::kCustomWithoutCodec, path, &a))
        return true;
      if (a.takes_value() && a.has_default && !(a.default_is_valid() && is_value_of(a, a.default_text)) &&
          fail(Rule::kInvalidDefault, path, &a))
        return true;
      if (a.takes_value() && a.has_missing_value && !(is_value_of(a, a.missing_text) && a.is_choice(a.missing_text)) &&
          fail(Rule::kInvalidDefault, path, &a))
        return true;
      for (const std::string_view choice : a.choice_list)
        if (a.takes_value() && !is_value_of(a, choice) && fail(Rule::kInvalidChoice, path, &a)) return true;
      if (a.takes_value() && a.value_name.empty() && fail(Rule::kMissingValueName, path, &a)) return true;
    }
    return false;
  }

  constexpr bool limits(const Command& cmd, const CommandLink& path, std::size_t depth) {
    if (cmd.arguments.size() > kMaxArgsPerCommand &&
        fail(Rule::kTooManyArguments, path, &cmd.arguments[kMaxArgsPerCommand]))
      return true;
    std::size_t on_path = 0;
    for (const CommandLink* link = &path; link != nullptr; link = link->up) on_path += link->command->arguments.size();
    if (on_path > kMaxArgsOnPath && fail(Rule::kTooManyArgumentsOnPath, path, nullptr, cmd.name)) return true;
    if (depth > kMaxDepth && fail(Rule::kTooDeep, path, nullptr, cmd.name)) return true;
    if (cmd.subcommands.size() > kMaxSubcommands &&
        fail(Rule::kTooManySubcommands, path, nullptr, cmd.subcommands[kMaxSubcommands].name))
      return true;
    return false;
  }

  // Whether `cmd`'s arguments are still the array `args<Array>()` checked
  // (a copy of the command may have been given others).
  static constexpr bool arguments_were_checked(const Command& cmd) {
    if (!cmd.arguments_checked()) return false;
    if consteval {
      return cmd.argument_table()->count == cmd.arguments.size() &&
             cmd.argument_table()->built_for == cmd.arguments.data();
    } else {
      return serves(cmd.argument_table(), cmd.arguments);
    }
  }

  // `path` names `cmd`; `depth` is its level, 1 for the root.
  constexpr bool asked(RuleGroup group) const { return (groups & (1u << static_cast<unsigned>(group))) != 0; }

  // Only the groups asked for are checked: compilers bound the work of a
  // constant evaluation, and comparing many sibling names is the most of it.
  //
  // Arguments that came from `args<Array>()` passed every rule about a
  // command's own arguments when that array was checked, so they are not
  // walked again: a level's check would otherwise walk every argument of
  // every command below it once more, which for thousands of commands was
  // more than g++ could evaluate. What depends on the command holding them
  // (positionals beside sub-commands) is still checked.
  constexpr bool walk(const Command& cmd, const CommandLink& path, std::size_t depth) {
    const bool own_checked = arguments_were_checked(cmd);
    if ((asked(RuleGroup::kNames) && sibling_names(cmd, path)) ||
        (!own_checked && asked(RuleGroup::kArguments) && arguments(cmd, path)) ||
        ((!own_checked || cmd.has_subcommands()) && asked(RuleGroup::kPositionals) && positionals(cmd, path)) ||
        (asked(RuleGroup::kArguments) && context(cmd, path)) ||
        (!own_checked && asked(RuleGroup::kValues) && values(cmd, path)) ||
        (asked(RuleGroup::kLimits) && limits(cmd, path, depth)))
      return true;
    for (const Command& sub : cmd.subcommands) {
      const CommandLink below{&sub, &path};
      if (walk(sub, below, depth + 1)) return true;
    }
    return false;
  }
};

inline constexpr unsigned kAllGroups = 0x1Fu;

constexpr unsigned group_bit(RuleGroup g) { return 1u << static_cast<unsigned>(g); }

constexpr Problem first_problem(const Command& root, unsigned groups, std::size_t depth = 1) {
  Finder finder{groups};
  const CommandLink path{&root, nullptr};
  finder.walk(root, path, depth);
  return finder.found;
}

}  // namespace detail

// The first mistake in the tree below `root`, itself included.
constexpr Problem find_problem(const Command& root) { return detail::first_problem(root, detail::kAllGroups); }

// Sibling commands and their aliases are distinct, and none is "help" where
// the engine adds its own `help` sub-command.
constexpr bool names_are_unique(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kNames));
}

// Argument ids, long names and short names are distinct within a command,
// names are well formed, relations name arguments that exist, settings
// stand on the kinds of argument they apply to, and no global option's name
// is declared again below it.
constexpr bool arguments_are_unique(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kArguments));
}

// Positionals: no required one after an optional one, a list only last
// (but for a `last()` one), none at all on a command whose words select
// sub-commands, and no flag among them.
constexpr bool positionals_are_ordered(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kPositionals));
}

// Kinds fit types, defaults and choices parse as their type, and neither a
// required argument nor a list has a default.
constexpr bool values_are_consistent(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kValues));
}

// The grammar fits the engine's fixed-size match storage.
constexpr bool fits_limits(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kLimits));
}

constexpr bool is_sound(const Command& root) { return !find_problem(root); }

// A text as a template argument of a failed check, so that the compiler's
// message shows its words: exactly as long as they are, with the '\0' that
// ends them written, the form both g++ and clang print as a string (clang
// cuts one of more than 36 characters to its first 34 and "[...]").
template <std::size_t N>
struct Words {
  char text[N]{};

  constexpr explicit Words(std::string_view s) {
    for (std::size_t i = 0; i + 1 < N && i < s.size(); ++i) text[i] = s[i];
    text[N - 1] = '\0';
  }
  // Not explicit: a literal stands for itself as a template argument.
  constexpr Words(const char (&s)[N]) : Words(std::string_view(s, N - 1)) {}
  constexpr std::string_view view() const { return {text, N - 1}; }
};
template <std::size_t N>
Words(const char (&)[N]) -> Words<N>;

namespace detail {

// The condition of a failed check's static assertion: never true, and
// spelt with the words of the mistake, which clang prints in the line of the
// error itself.
template <Words... Mistake>
inline constexpr bool kAllowed = false;

}  // namespace detail

// A failed check at compile time: `Rule` and the words after it (the
// culprit, then where it is: "in command", "remote add", "in the
// sub-commands", "kTopLevel") are the template arguments, and the static
// assertion states the rule, e.g.
//   GrammarCheck<argwright::Rule::kDuplicateLongName, "--level", "in the arguments", "kAddArgs">
//   static assertion failed: long option names, their aliases and the 'no-' names of negatable flags
//   must be unique within a command
// Each rule has its own specialization, so that the assertion's message is
// the rule's text.
template <Rule R, Words Culprit, Words... Where>
struct GrammarCheck {
  static_assert(R == Rule::kNone, "a grammar breaks a rule (the rule and the words of the mistake are the template "
                                  "arguments of GrammarCheck)");
  static constexpr bool ok = R == Rule::kNone;
};

#define ARGWRIGHT_RULE_CHECK(rule, group, text)               \
  template <Words Culprit, Words... Where>                    \
  struct GrammarCheck<Rule::rule, Culprit, Where...> {        \
    static_assert(detail::kAllowed<Culprit, Where...>, text); \
    static constexpr bool ok = false;                         \
  };
ARGWRIGHT_GRAMMAR_RULES(ARGWRIGHT_RULE_CHECK)
#undef ARGWRIGHT_RULE_CHECK

namespace detail {

// A text with each byte that is not printable ASCII (a byte of UTF-8, a
// control character) written as \xHH: clang prints a text that holds one
// as character codes. Such bytes are what the rules for names blame.
template <std::size_t N>
constexpr FixedText<4 * N> printable(const FixedText<N>& in) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  FixedText<4 * N> out;
  for (const char c : in.view()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.append(std::string_view(&c, 1));
    } else {
      const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
      out.append(std::string_view(escaped, 4));
    }
  }
  return out;
}

// The culprit and the command of a problem found at compile time, as words.
template <const Problem& P>
inline constexpr auto kCulpritText = printable(P.culprit);
template <const Problem& P>
inline constexpr Words<kCulpritText<P>.size + 1> kCulprit{kCulpritText<P>.view()};
template <const Problem& P>
inline constexpr auto kCommandText = printable(P.command);
template <const Problem& P>
inline constexpr Words<kCommandText<P>.size + 1> kCommandPath{kCommandText<P>.view()};

// The first mistake in the tree below `Root`.
template <const Command& Root>
inline constexpr Problem kTreeProblem = find_problem(Root);

// The check of the problem `P` found in what `Site` names ("in the
// arguments", "kAddArgs"), where `P`'s command is named from the array's
// holder (an empty name for the holder itself). A problem of a whole tree
// has no site but its root's name. Chosen as a type, so that only the check
// named is instantiated.
template <const Problem& P, Words... Site>
constexpr auto grammar_check_of() {
  if constexpr (P.command.size != 0)
    return std::type_identity<GrammarCheck<P.rule, kCulprit<P>, "in command", kCommandPath<P>, Site...>>{};
  else if constexpr (sizeof...(Site) != 0)
    return std::type_identity<GrammarCheck<P.rule, kCulprit<P>, Site...>>{};
  else
    return std::type_identity<GrammarCheck<P.rule, kCulprit<P>, "in the root command">>{};
}
template <const Problem& P, Words... Site>
using GrammarCheckOf = typename decltype(grammar_check_of<P, Site...>())::type;

}  // namespace detail

}  // namespace argwright

#undef ARGWRIGHT_GRAMMAR_RULES
