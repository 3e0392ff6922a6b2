// Argument declarations of the generic command-line engine (see
// "cmdline/command.hpp" for how commands hold them).
#pragma once

#include <cstdint>
#include <string_view>

#include "cmdline/value.hpp"

namespace cmdline {

enum class ArgKind : std::uint8_t {
  kSingle,    // takes exactly one value
  kSetTrue,   // a flag: takes no value, stores true when present, false when absent
  kTrailing,  // a positional list that, once started, takes every later word
};

// One argument. It is positional when it has neither a long nor a short name.
struct Arg {
  std::string_view id;
  std::string_view value_name;  // shown in usage and help, e.g. "SESSION_ID"
  std::string_view help;        // may be empty
  ValueType type = ValueType::kText;
  ArgKind kind = ArgKind::kSingle;
  // The default as help shows it; the parser reads it by `type` (at compile
  // time for a constant argument array, see "cmdline/arg_openings.hpp"), so
  // no second copy of it can disagree with it.
  std::string_view default_text;
  bool has_default = false;
  bool is_required = false;
  std::string_view long_name;  // without the leading "--"
  char short_name = '\0';      // without the leading "-"

  constexpr bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  constexpr bool takes_value() const { return kind != ArgKind::kSetTrue; }
  // Whether the declared default is a value of the declared type.
  constexpr bool default_is_valid() const { return has_default && value_problem(type, default_text).empty(); }

  constexpr Arg required() const { Arg a = *this; a.is_required = true; return a; }
  constexpr Arg default_value(std::string_view text) const {
    Arg a = *this;
    a.default_text = text;
    a.has_default = true;
    return a;
  }
  constexpr Arg with_help(std::string_view text) const { Arg a = *this; a.help = text; return a; }
  constexpr Arg with_type(ValueType t) const { Arg a = *this; a.type = t; return a; }
  constexpr Arg trailing() const { Arg a = *this; a.kind = ArgKind::kTrailing; return a; }
  constexpr Arg with_short(char c) const { Arg a = *this; a.short_name = c; return a; }
};

// A positional argument taking one text value.
constexpr Arg positional(std::string_view id, std::string_view value_name) {
  Arg a;
  a.id = id;
  a.value_name = value_name;
  return a;
}

// A named argument taking one value: `--long-name VALUE`.
constexpr Arg option(std::string_view id, std::string_view long_name, std::string_view value_name) {
  Arg a = positional(id, value_name);
  a.long_name = long_name;
  return a;
}

// A flag that sets true: `--long-name`.
constexpr Arg flag(std::string_view id, std::string_view long_name, std::string_view value_name) {
  Arg a = option(id, long_name, value_name);
  a.type = ValueType::kFlag;
  a.kind = ArgKind::kSetTrue;
  return a;
}

}  // namespace cmdline
