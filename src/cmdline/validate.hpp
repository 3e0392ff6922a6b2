// Compile-time checks of a declared grammar.
//
// Each predicate walks a command tree and returns false on a declaration
// mistake, so that a grammar can state its own soundness next to its tables:
//
//   static_assert(cmdline::names_are_unique(kRoot), "two commands share a name");
//
// `is_sound` combines them all.
#pragma once

#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/value.hpp"

namespace cmdline {

namespace detail {

template <class Pred>
constexpr bool every_command(const Command& cmd, Pred pred, std::size_t depth = 1) {
  if (!pred(cmd, depth)) return false;
  for (const Command& sub : cmd.subcommands)
    if (!every_command(sub, pred, depth + 1)) return false;
  return true;
}

constexpr bool ends_with_full_stop(std::string_view text) { return !text.empty() && text.back() == '.'; }

}  // namespace detail

// Sibling commands and their aliases are distinct, and none is "help" where
// the engine adds its own `help` sub-command.
constexpr bool names_are_unique(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t) {
    std::string_view seen[64]{};
    std::size_t count = 0;
    auto add = [&](std::string_view name) {
      if (name.empty() || name == "help" || count == 64) return false;
      for (std::size_t i = 0; i < count; ++i)
        if (seen[i] == name) return false;
      seen[count++] = name;
      return true;
    };
    for (const Command& sub : cmd.subcommands) {
      if (!add(sub.name)) return false;
      for (const Alias& alias : sub.aliases)
        if (!add(alias.name)) return false;
    }
    return true;
  });
}

// Argument ids, long names and short names are distinct within a command and
// do not take the engine's own -h/--help and -V/--version; a short name is
// never a digit, so that negative numbers read as values.
constexpr bool arguments_are_unique(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t) {
    const auto& args = cmd.arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Arg& a = args[i];
      if (a.id.empty()) return false;
      if (a.long_name == "help" || a.long_name == "version") return false;
      if (a.short_name == 'h' || a.short_name == 'V' || a.short_name == '-') return false;
      if (a.short_name >= '0' && a.short_name <= '9') return false;
      if (a.long_name.starts_with('-') || a.long_name.find('=') != std::string_view::npos) return false;
      for (std::size_t j = 0; j < i; ++j) {
        const Arg& b = args[j];
        if (a.id == b.id) return false;
        if (!a.long_name.empty() && a.long_name == b.long_name) return false;
        if (a.short_name != '\0' && a.short_name == b.short_name) return false;
      }
    }
    return true;
  });
}

// Positionals: no required one after an optional one, a trailing list only
// last, and none at all on a command whose words select sub-commands.
constexpr bool positionals_are_ordered(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t) {
    bool seen_optional = false;
    bool seen_trailing = false;
    for (const Arg& a : cmd.arguments) {
      if (a.kind == ArgKind::kTrailing && !a.is_positional()) return false;
      if (!a.is_positional()) continue;
      if (cmd.has_subcommands() || seen_trailing) return false;
      if (a.is_required && seen_optional) return false;
      if (!a.is_required) seen_optional = true;
      if (a.kind == ArgKind::kTrailing) seen_trailing = true;
    }
    return true;
  });
}

// Kinds fit types, defaults parse as their type, and nothing required has a default.
constexpr bool values_are_consistent(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t) {
    for (const Arg& a : cmd.arguments) {
      if ((a.kind == ArgKind::kSetTrue) != (a.type == ValueType::kFlag)) return false;
      if (a.kind == ArgKind::kTrailing && a.type != ValueType::kText) return false;
      if (a.kind == ArgKind::kSetTrue && (a.is_required || a.has_default)) return false;
      if (a.is_required && a.has_default) return false;
      if (a.has_default && !value_problem(a.type, a.default_text).empty()) return false;
      if (a.takes_value() && a.value_name.empty()) return false;
    }
    return true;
  });
}

// About and help texts are phrases without a closing full stop.
constexpr bool texts_have_no_full_stop(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t) {
    if (detail::ends_with_full_stop(cmd.about)) return false;
    for (const Arg& a : cmd.arguments)
      if (detail::ends_with_full_stop(a.help)) return false;
    return true;
  });
}

// The grammar fits the engine's fixed-size match storage.
constexpr bool fits_limits(const Command& root) {
  return detail::every_command(root, [](const Command& cmd, std::size_t depth) {
    return depth <= kMaxDepth && cmd.arguments.size() <= kMaxArgsPerCommand;
  });
}

constexpr bool is_sound(const Command& root) {
  return names_are_unique(root) && arguments_are_unique(root) && positionals_are_ordered(root) &&
         values_are_consistent(root) && texts_have_no_full_stop(root) && fits_limits(root);
}

}  // namespace cmdline
