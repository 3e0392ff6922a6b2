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
  std::string_view default_text;  // as help shows it
  bool has_default = false;
  // The default as the parser stores it, read from `default_text` by `type`
  // when the argument is declared (at compile time for a constant grammar),
  // so that no parse reads it again. False when the text is no value of the
  // type: validation rejects such a grammar, and the parser fails on it.
  bool default_is_valid = false;
  std::uint64_t default_number = 0;  // u64 and u32 defaults
  bool is_required = false;
  std::string_view long_name;  // without the leading "--"
  char short_name = '\0';      // without the leading "-"

  constexpr bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  constexpr bool takes_value() const { return kind != ArgKind::kSetTrue; }

  constexpr Arg required() const { Arg a = *this; a.is_required = true; return a; }
  constexpr Arg default_value(std::string_view text) const {
    Arg a = *this;
    a.default_text = text;
    a.has_default = true;
    return a.with_typed_default();
  }
  constexpr Arg with_help(std::string_view text) const { Arg a = *this; a.help = text; return a; }
  constexpr Arg with_type(ValueType t) const { Arg a = *this; a.type = t; return a.with_typed_default(); }
  constexpr Arg trailing() const { Arg a = *this; a.kind = ArgKind::kTrailing; return a; }
  constexpr Arg with_short(char c) const { Arg a = *this; a.short_name = c; return a; }

 private:
  // Either order of `with_type` and `default_value` gives the same argument.
  constexpr Arg with_typed_default() const {
    Arg a = *this;
    if (!a.has_default) return a;
    a.default_is_valid = value_problem(a.type, a.default_text).empty();
    const bool is_number = a.type == ValueType::kU64 || a.type == ValueType::kU32;
    a.default_number = is_number ? parse_unsigned(a.default_text, max_of(a.type)).value_or(0) : 0;
    return a;
  }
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
