// Checks of a declared grammar, at compile time and at run time.
//
// `find_problem` walks a command tree and returns the first declaration
// mistake: which rule is broken, by which command (its words from the root,
// "tool remote add") and by which argument, name or text. The same walk
// serves three ways:
//  - constant grammars are checked with no opt-in: `Command::args<Array>()`
//    checks its arguments, `Command::with_subcommands<Array>()` its
//    sub-commands and everything below them, and every use of a root record
//    (see "cmdline/records.hpp") the whole tree. A mistake fails to compile
//    in `GrammarCheck<Problem{rule, "command", "culprit"}>`, whose static
//    assertion states the rule;
//  - `check_grammar` (in "cmdline/parser.hpp") answers for a grammar built at
//    run time, as an Error of kind GrammarInvalid that names the rule and the
//    culprit;
//  - the predicates below (`is_sound` and one per group of rules) answer yes
//    or no, for a grammar to state its own soundness next to its tables.
//
// The limits, stated in "cmdline/limits.hpp": kMaxArgsPerCommand arguments
// per command, kMaxDepth levels (the root included), kMaxSubcommands
// sub-commands per command. Every sibling name and alias is checked against
// all the others, however many there are, through a hash of each name, so
// the work grows with a level's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cmdline/command_def.hpp"
#include "cmdline/value.hpp"

namespace cmdline {

// The rules, in the order the walk checks them for each command.
enum class Rule : std::uint8_t {
  kNone,
  // names
  kEmptyCommandName,
  kDuplicateCommandName,  // two siblings, or a sibling and an alias, share a name
  kReservedCommandName,   // "help", which the engine answers itself
  // arguments
  kEmptyArgumentId,
  kDuplicateArgumentId,
  kDuplicateLongName,
  kDuplicateShortName,
  kReservedOption,       // --help, --version, -h, -V
  kBadShortName,         // '-', or a digit, which would stop negative numbers reading as values
  kBadLongName,          // starts with '-' or holds '='
  // positionals
  kNamedTrailingList,    // a trailing list must be positional
  kPositionalBesideSubcommands,
  kPositionalAfterTrailingList,
  kRequiredAfterOptional,
  kPositionalFlag,       // a flag is matched by its name, so it must have one
  // values
  kFlagKindAndType,      // a flag must have flag type, and only a flag may
  kTrailingListNotText,
  kTrailingListWithDefault,  // its words come from the command line alone
  kFlagRequiredOrDefaulted,
  kRequiredWithDefault,
  kInvalidDefault,
  kMissingValueName,
  // texts
  kTextEndsWithFullStop,
  // limits
  kTooManyArguments,
  kTooDeep,
  kTooManySubcommands,
};

enum class RuleGroup : std::uint8_t { kNames, kArguments, kPositionals, kValues, kTexts, kLimits };

constexpr RuleGroup group_of(Rule rule) noexcept {
  if (rule <= Rule::kReservedCommandName) return RuleGroup::kNames;
  if (rule <= Rule::kBadLongName) return RuleGroup::kArguments;
  if (rule <= Rule::kPositionalFlag) return RuleGroup::kPositionals;
  if (rule <= Rule::kMissingValueName) return RuleGroup::kValues;
  if (rule == Rule::kTextEndsWithFullStop) return RuleGroup::kTexts;
  return RuleGroup::kLimits;
}

// What a rule asks, as a message states it.
constexpr std::string_view rule_text(Rule rule) noexcept {
  switch (rule) {
    case Rule::kNone: return "no rule is broken";
    case Rule::kEmptyCommandName: return "a command needs a name";
    case Rule::kDuplicateCommandName: return "sibling commands and their aliases must have distinct names";
    case Rule::kReservedCommandName: return "'help' is the engine's own sub-command";
    case Rule::kEmptyArgumentId: return "an argument needs an id";
    case Rule::kDuplicateArgumentId: return "argument ids must be unique within a command";
    case Rule::kDuplicateLongName: return "long option names must be unique within a command";
    case Rule::kDuplicateShortName: return "short option names must be unique within a command";
    case Rule::kReservedOption: return "--help, --version, -h and -V are the engine's own options";
    case Rule::kBadShortName: return "a short name must not be '-' or a digit";
    case Rule::kBadLongName: return "a long name must not start with '-' or hold '='";
    case Rule::kNamedTrailingList: return "a trailing list must be positional";
    case Rule::kPositionalBesideSubcommands: return "a command with sub-commands takes no positionals";
    case Rule::kPositionalAfterTrailingList: return "no positional may follow a trailing list";
    case Rule::kRequiredAfterOptional: return "a required positional must not follow an optional one";
    case Rule::kPositionalFlag: return "a flag must have a long or a short name";
    case Rule::kFlagKindAndType: return "a flag must have the flag type, and only a flag may";
    case Rule::kTrailingListNotText: return "a trailing list holds texts";
    case Rule::kTrailingListWithDefault: return "a trailing list cannot have a default";
    case Rule::kFlagRequiredOrDefaulted: return "a flag cannot be required or have a default";
    case Rule::kRequiredWithDefault: return "a required argument cannot have a default";
    case Rule::kInvalidDefault: return "a default must be a value of its argument's type";
    case Rule::kMissingValueName: return "an argument that takes a value needs a value name";
    case Rule::kTextEndsWithFullStop: return "about and help texts must not end with a full stop";
    case Rule::kTooManyArguments: return "a command declares more arguments than kMaxArgsPerCommand";
    case Rule::kTooDeep: return "commands are nested deeper than kMaxDepth levels";
    case Rule::kTooManySubcommands: return "a command has more sub-commands than kMaxSubcommands";
  }
  return "unknown rule";
}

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

constexpr bool ends_with_full_stop(std::string_view text) { return !text.empty() && text.back() == '.'; }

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
    std::size_t count = 0;
    for (const Command& sub : cmd.subcommands) count += 1 + sub.aliases.size();
    std::size_t buckets = 1;
    while (buckets < count) buckets *= 2;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> head(buckets, kNone);  // the latest name of each bucket
    std::vector<std::size_t> next(count, kNone);    // the name before it in its bucket
    std::vector<std::string_view> names(count);
    std::vector<unsigned char> again(count, 0);     // the name comes again later
    std::size_t position = 0;
    for (const Command& sub : cmd.subcommands) {
      for (std::size_t k = 0; k <= sub.aliases.size(); ++k, ++position) {
        const std::string_view name = k == 0 ? sub.name : sub.aliases[k - 1].name;
        names[position] = name;
        if (name.empty()) continue;
        const std::size_t bucket = static_cast<std::size_t>(word_hash(name)) & (buckets - 1);
        for (std::size_t earlier = head[bucket]; earlier != kNone; earlier = next[earlier])
          if (names[earlier].size() == name.size() && names[earlier] == name) again[earlier] = 1;
        next[position] = head[bucket];
        head[bucket] = position;
      }
    }
    position = 0;
    for (const Command& sub : cmd.subcommands) {
      for (std::size_t k = 0; k <= sub.aliases.size(); ++k, ++position) {
        const std::string_view name = names[position];
        if (name.empty() && fail(Rule::kEmptyCommandName, path, nullptr, sub.name)) return true;
        if (name == "help" && fail(Rule::kReservedCommandName, path, nullptr, name)) return true;
        if (again[position] != 0 && fail(Rule::kDuplicateCommandName, path, nullptr, name)) return true;
      }
    }
    return false;
  }

  constexpr bool arguments(const Command& cmd, const CommandLink& path) {
    const auto& args = cmd.arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      if (a.id.empty() && fail(Rule::kEmptyArgumentId, path, &a)) return true;
      if ((a.long_name == "help" || a.long_name == "version" || a.short_name == 'h' || a.short_name == 'V') &&
          fail(Rule::kReservedOption, path, &a))
        return true;
      if ((a.short_name == '-' || (a.short_name >= '0' && a.short_name <= '9')) && fail(Rule::kBadShortName, path, &a))
        return true;
      if ((a.long_name.starts_with('-') || a.long_name.find('=') != std::string_view::npos) &&
          fail(Rule::kBadLongName, path, &a))
        return true;
      for (std::size_t j = 0; j < i; ++j) {
        const Arg& b = args[j];
        if (a.id == b.id && fail(Rule::kDuplicateArgumentId, path, &a)) return true;
        if (!a.long_name.empty() && a.long_name == b.long_name && fail(Rule::kDuplicateLongName, path, &a)) return true;
        if (a.short_name != '\0' && a.short_name == b.short_name && fail(Rule::kDuplicateShortName, path, &a))
          return true;
      }
    }
    return false;
  }

  constexpr bool positionals(const Command& cmd, const CommandLink& path) {
    bool seen_optional = false;
    bool seen_trailing = false;
    for (const Arg& a : cmd.arguments) {
      if (a.kind == ArgKind::kTrailing && !a.is_positional() && fail(Rule::kNamedTrailingList, path, &a)) return true;
      if (!a.is_positional()) continue;
      if (a.kind == ArgKind::kSetTrue && fail(Rule::kPositionalFlag, path, &a)) return true;
      if (cmd.has_subcommands() && fail(Rule::kPositionalBesideSubcommands, path, &a)) return true;
      if (seen_trailing && fail(Rule::kPositionalAfterTrailingList, path, &a)) return true;
      if (a.is_required && seen_optional && fail(Rule::kRequiredAfterOptional, path, &a)) return true;
      if (!a.is_required) seen_optional = true;
      if (a.kind == ArgKind::kTrailing) seen_trailing = true;
    }
    return false;
  }

  constexpr bool values(const Command& cmd, const CommandLink& path) {
    for (const Arg& a : cmd.arguments) {
      if ((a.kind == ArgKind::kSetTrue) != (a.type == ValueType::kFlag) && fail(Rule::kFlagKindAndType, path, &a))
        return true;
      if (a.kind == ArgKind::kTrailing && a.type != ValueType::kText && fail(Rule::kTrailingListNotText, path, &a))
        return true;
      // A default would open the list's slot with one value instead of a
      // list: the records read it as missing, and no words give it back.
      if (a.kind == ArgKind::kTrailing && a.has_default && fail(Rule::kTrailingListWithDefault, path, &a)) return true;
      if (a.kind == ArgKind::kSetTrue && (a.is_required || a.has_default) &&
          fail(Rule::kFlagRequiredOrDefaulted, path, &a))
        return true;
      if (a.is_required && a.has_default && fail(Rule::kRequiredWithDefault, path, &a)) return true;
      if (a.kind != ArgKind::kSetTrue && a.has_default && !a.default_is_valid() &&
          fail(Rule::kInvalidDefault, path, &a))
        return true;
      if (a.takes_value() && a.value_name.empty() && fail(Rule::kMissingValueName, path, &a)) return true;
    }
    return false;
  }

  constexpr bool about_text(const Command& cmd, const CommandLink& path) {
    return ends_with_full_stop(cmd.about) && fail(Rule::kTextEndsWithFullStop, path, nullptr, cmd.about);
  }

  constexpr bool texts(const Command& cmd, const CommandLink& path) {
    if (about_text(cmd, path)) return true;
    for (const Arg& a : cmd.arguments)
      if (ends_with_full_stop(a.help) && fail(Rule::kTextEndsWithFullStop, path, &a)) return true;
    return false;
  }

  constexpr bool limits(const Command& cmd, const CommandLink& path, std::size_t depth) {
    if (cmd.arguments.size() > kMaxArgsPerCommand &&
        fail(Rule::kTooManyArguments, path, &cmd.arguments[kMaxArgsPerCommand]))
      return true;
    if (depth > kMaxDepth && fail(Rule::kTooDeep, path, nullptr, cmd.name)) return true;
    if (cmd.subcommands.size() > kMaxSubcommands &&
        fail(Rule::kTooManySubcommands, path, nullptr, cmd.subcommands[kMaxSubcommands].name))
      return true;
    return false;
  }

  // Whether `cmd`'s arguments are still the array `args<Array>()` checked
  // (a copy of the command may have been given others).
  static constexpr bool arguments_were_checked(const Command& cmd) {
    if (!cmd.arguments_checked) return false;
    if consteval {
      return cmd.openings->count == cmd.arguments.size() && cmd.openings->built_for == cmd.arguments.data();
    } else {
      return serves(cmd.openings, cmd.arguments);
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
        (!own_checked && asked(RuleGroup::kValues) && values(cmd, path)) ||
        (asked(RuleGroup::kTexts) && (own_checked ? about_text(cmd, path) : texts(cmd, path))) ||
        (asked(RuleGroup::kLimits) && limits(cmd, path, depth)))
      return true;
    for (const Command& sub : cmd.subcommands) {
      const CommandLink below{&sub, &path};
      if (walk(sub, below, depth + 1)) return true;
    }
    return false;
  }
};

inline constexpr unsigned kAllGroups = 0x3Fu;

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

// Argument ids, long names and short names are distinct within a command and
// do not take the engine's own -h/--help and -V/--version; a short name is
// never a digit, so that negative numbers read as values.
constexpr bool arguments_are_unique(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kArguments));
}

// Positionals: no required one after an optional one, a trailing list only
// last, none at all on a command whose words select sub-commands, and no
// flag among them.
constexpr bool positionals_are_ordered(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kPositionals));
}

// Kinds fit types, defaults parse as their type, and neither a required
// argument nor a trailing list has a default.
constexpr bool values_are_consistent(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kValues));
}

// About and help texts are phrases without a closing full stop.
constexpr bool texts_have_no_full_stop(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kTexts));
}

// The grammar fits the engine's fixed-size match storage.
constexpr bool fits_limits(const Command& root) {
  return !detail::first_problem(root, detail::group_bit(RuleGroup::kLimits));
}

constexpr bool is_sound(const Command& root) { return !find_problem(root); }

// A failed check at compile time: the template argument shows the rule, the
// command and the culprit.
template <Problem P>
struct GrammarCheck {
  static_assert(group_of(P.rule) != RuleGroup::kNames || P.rule == Rule::kNone,
                "command names: sibling commands and aliases must be distinct and non-empty, and none may be "
                "'help' (the rule, the command and the name are in GrammarCheck<Problem{...}>)");
  static_assert(group_of(P.rule) != RuleGroup::kArguments,
                "arguments: ids, long and short names must be distinct within a command, and may not take "
                "--help, --version, -h or -V (the rule, the command and the argument are in "
                "GrammarCheck<Problem{...}>)");
  static_assert(group_of(P.rule) != RuleGroup::kPositionals,
                "positionals: no required one after an optional one, a trailing list only last, none beside "
                "sub-commands, no flag without a name (the rule, the command and the argument are in GrammarCheck<Problem{...}>)");
  static_assert(group_of(P.rule) != RuleGroup::kValues,
                "values: kinds fit types, defaults are values of their type, nothing required and no trailing "
                "list has a default (the rule, the command and the argument are in GrammarCheck<Problem{...}>)");
  static_assert(group_of(P.rule) != RuleGroup::kTexts,
                "texts: about and help texts must not end with a full stop (the command and the argument are "
                "in GrammarCheck<Problem{...}>)");
  static_assert(group_of(P.rule) != RuleGroup::kLimits || P.rule == Rule::kNone,
                "limits: at most kMaxArgsPerCommand arguments per command, kMaxDepth levels and "
                "kMaxSubcommands sub-commands (the rule, the command and the culprit are in "
                "GrammarCheck<Problem{...}>)");
  static constexpr bool ok = P.rule == Rule::kNone;
};

}  // namespace cmdline
