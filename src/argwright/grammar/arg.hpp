// Argument declarations of the generic command-line engine (see
// "argwright/check/command.hpp" for how commands hold them).
//
// An argument is a constant value built by chaining: a maker states what it
// is and the members say how it behaves.
//
//   argwright::option<"max_count">().with_short('m').with_type(argwright::ValueType::kI64)
//   argwright::flag<"color">().negatable()                 // --color / --no-color
//   argwright::count<"verbose">().with_short('v')          // -vvv: 3
//   argwright::option<"exclude">().repeated()              // --exclude a --exclude b
//   argwright::option<"color">().choices(kWhen).optional_value("always")
//   argwright::positional<"files">().repeated()            // operands among options
//
// The makers that take only an id derive the long name and value name from
// it: "max_count" gives `--max-count <MAX_COUNT>`. The makers that take the
// names as arguments serve grammars built at run time and names that do not
// follow the id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "argwright/values/value.hpp"

namespace argwright {

enum class ArgKind : std::uint8_t {
  kSingle,    // takes exactly one value, once
  kSetTrue,   // a flag: takes no value, stores true when present, false when absent
  kTrailing,  // a positional list that, once started, takes every later word
  kCount,     // a flag counted: each occurrence adds one
  kAppend,    // repeated: each occurrence adds a value to a list, in the order given;
              // positional, a list among which options are still read
};

// What a value names, for completion: any word, a file or a directory.
enum class ValueHint : std::uint8_t { kAny, kFile, kDirectory };

// A second name of a command or an option. Shown aliases are listed in help;
// hidden ones only match.
struct Alias {
  std::string_view name;
  bool shown = false;
};

// One argument. It is positional when it has neither a long nor a short name.
struct Arg {
  std::string_view id;
  std::string_view value_name;  // shown in usage and help, e.g. "SESSION_ID"
  std::string_view help;        // may be empty
  ValueType type = ValueType::kText;
  ArgKind kind = ArgKind::kSingle;
  // The default as help shows it; the parser reads it by `type` (at compile
  // time for a constant argument array, see "argwright/tables/arg_openings.hpp"), so
  // no second copy of it can disagree with it.
  std::string_view default_text;
  bool has_default = false;
  bool is_required = false;
  std::string_view long_name;  // without the leading "--"
  char short_name = '\0';      // without the leading "-"

  // The vocabulary beyond one value once. Every member is empty or false by
  // default, and the parser reads each only where it applies.
  std::span<const std::string_view> choice_list{};  // the only values taken, when not empty
  std::span<const Alias> long_aliases{};            // more long names, without "--"
  std::string_view env_var{};                       // read when the words give no value
  std::string_view missing_text{};                  // optional value: what the option alone gives
  bool has_missing_value = false;
  bool is_negatable = false;     // a flag that `--no-NAME` turns off; the last one given wins
  bool is_global = false;        // accepted by every command below the one declaring it
  bool takes_hyphen_values = false;  // takes the next word as its value whatever it starts with
  bool is_last = false;          // a positional given only after `--`
  ValueHint hint = ValueHint::kAny;
  const ValueCodec* codec = nullptr;              // with ValueType::kCustom: the type's reader
  // Set with `codec`. The checks read this flag: with -fsanitize=undefined
  // g++ does not evaluate a constant's address compared with null at
  // compile time.
  bool has_codec = false;
  std::span<const std::string_view> conflict_ids{};  // arguments that must not be given with this one
  std::span<const std::string_view> required_ids{};  // arguments that must be given with this one

  constexpr bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  constexpr bool takes_value() const { return kind != ArgKind::kSetTrue && kind != ArgKind::kCount; }
  constexpr bool is_list() const { return kind == ArgKind::kTrailing || kind == ArgKind::kAppend; }
  // Whether the declared default is a value of the declared type.
  constexpr bool default_is_valid() const {
    if (kind == ArgKind::kSetTrue) return has_default && is_negatable && (default_text == "true" || default_text == "false");
    if (kind == ArgKind::kCount) return false;
    return has_default && value_problem(type, default_text).empty() && is_choice(default_text);
  }
  // Whether `word` is one of the declared choices, or there are none.
  constexpr bool is_choice(std::string_view word) const {
    if (choice_list.empty()) return true;
    for (const std::string_view c : choice_list)
      if (c == word) return true;
    return false;
  }

  constexpr Arg required() const { Arg a = *this; a.is_required = true; return a; }
  constexpr Arg default_value(std::string_view text) const {
    Arg a = *this;
    a.default_text = text;
    a.has_default = true;
    return a;
  }
  constexpr Arg with_help(std::string_view text) const { Arg a = *this; a.help = text; return a; }
  constexpr Arg with_type(ValueType t) const { Arg a = *this; a.type = t; return a; }
  constexpr Arg with_value_name(std::string_view name) const { Arg a = *this; a.value_name = name; return a; }
  constexpr Arg with_long(std::string_view name) const { Arg a = *this; a.long_name = name; return a; }
  constexpr Arg trailing() const { Arg a = *this; a.kind = ArgKind::kTrailing; return a; }
  constexpr Arg with_short(char c) const { Arg a = *this; a.short_name = c; return a; }
  // An option given any number of times, or a positional list among which
  // options are still read (`grep PATTERN FILE... -i`); `--` ends the options.
  constexpr Arg repeated() const { Arg a = *this; a.kind = ArgKind::kAppend; return a; }
  constexpr Arg choices(std::span<const std::string_view> list) const { Arg a = *this; a.choice_list = list; return a; }
  constexpr Arg aliases(std::span<const Alias> list) const { Arg a = *this; a.long_aliases = list; return a; }
  constexpr Arg env(std::string_view variable) const { Arg a = *this; a.env_var = variable; return a; }
  // `--color` alone gives `text`; a value is taken only when attached
  // (`--color=never`, `-cnever`), so the next word stays a word of its own.
  constexpr Arg optional_value(std::string_view text) const {
    Arg a = *this;
    a.missing_text = text;
    a.has_missing_value = true;
    return a;
  }
  constexpr Arg negatable() const { Arg a = *this; a.is_negatable = true; return a; }
  constexpr Arg global() const { Arg a = *this; a.is_global = true; return a; }
  constexpr Arg allow_hyphen_values() const { Arg a = *this; a.takes_hyphen_values = true; return a; }
  constexpr Arg last() const { Arg a = *this; a.is_last = true; return a; }
  constexpr Arg value_hint(ValueHint h) const { Arg a = *this; a.hint = h; return a; }
  constexpr Arg conflicts_with(std::span<const std::string_view> ids) const { Arg a = *this; a.conflict_ids = ids; return a; }
  constexpr Arg requires_args(std::span<const std::string_view> ids) const { Arg a = *this; a.required_ids = ids; return a; }
  // A value of the program's own type `T`, read by the codec found for it
  // (see "argwright/values/value.hpp").
  template <class T>
  constexpr Arg with_codec() const {
    Arg a = *this;
    a.type = ValueType::kCustom;
    a.codec = &kCodecOf<T>;
    a.has_codec = true;
    if (a.value_name.empty()) a.value_name = kCodecOf<T>.name;
    return a;
  }
  // Choices from an enum's names (see `kChoicesOf`).
  template <class E>
  constexpr Arg choices_of() const { return choices(std::span<const std::string_view>(kChoicesOf<E>)); }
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

// A flag that sets true: `--long-name`. A flag shows no value name.
constexpr Arg flag(std::string_view id, std::string_view long_name, std::string_view value_name = {}) {
  Arg a = option(id, long_name, value_name);
  a.type = ValueType::kFlag;
  a.kind = ArgKind::kSetTrue;
  return a;
}

// A flag counted into an integer: `-vvv` gives 3.
constexpr Arg count(std::string_view id, std::string_view long_name) {
  Arg a = option(id, long_name, {});
  a.type = ValueType::kU64;
  a.kind = ArgKind::kCount;
  return a;
}

// A string literal as a template argument: `option<"timeout">()`.
template <std::size_t N>
struct Id {
  char text[N]{};
  constexpr Id(const char (&literal)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// How names follow from an id: "session_id" is `--session-id` and
// `<SESSION_ID>`.
constexpr char long_name_char(char c) { return c == '_' ? '-' : c; }
constexpr char value_name_char(char c) {
  if (c == '-') return '_';
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

namespace detail {

// The derived names need storage of their own; one array per id.
template <Id I, char (*Map)(char)>
inline constexpr auto kSpelled = [] {
  std::array<char, sizeof(I.text)> out{};
  for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i] = Map(I.text[i]);
  return out;
}();

template <Id I, char (*Map)(char)>
constexpr std::string_view spelled() {
  return {kSpelled<I, Map>.data(), kSpelled<I, Map>.size() - 1};
}

}  // namespace detail

template <Id I>
constexpr Arg positional() {
  return positional(I.view(), detail::spelled<I, value_name_char>());
}
template <Id I>
constexpr Arg option() {
  return option(I.view(), detail::spelled<I, long_name_char>(), detail::spelled<I, value_name_char>());
}
template <Id I>
constexpr Arg flag() {
  return flag(I.view(), detail::spelled<I, long_name_char>());
}
template <Id I>
constexpr Arg count() {
  return count(I.view(), detail::spelled<I, long_name_char>());
}

}  // namespace argwright
