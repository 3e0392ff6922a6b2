// The C++ types a record field may have, each with everything the engine
// does with it in one place: which arguments it can hold, how it is read
// from a match slot, the word that parses back to it, and its text form.
//
//   field type                  argument
//   std::string                 text (choices too), required or defaulted
//   std::uint64_t, uint32_t     u64, u32, required or defaulted; or a count
//   std::int64_t, int32_t       i64, i32, required or defaulted; or a count
//   double                      a decimal number, required or defaulted
//   std::filesystem::path       path, required or defaulted
//   an enum E                   choices, with cmdline_choices(TypeTag<E>) (see "argwright/values/value.hpp")
//   a type T of the program's   with_codec<T>(), with its cmdline_read and cmdline_write
//   bool                        a flag
//   std::vector<T>              a list of T: trailing, repeated option or positional
//   std::optional<T>            as T, neither required nor defaulted
//
// Each codec reads a slot (`read`) and, for lists, a single word (`parse`);
// `word` writes a value back as the word that reads it again.
//
// Reading, writing and showing a value stay side by side so that the three
// cannot drift apart: a value written by `word` is read back by `read` as
// the same value.
#pragma once

#include <cstdint>
#include <charconv>
#include <concepts>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "argwright/grammar/arg.hpp"
#include "argwright/text/arg_list.hpp"
#include "argwright/values/arg_match.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/values/value.hpp"

namespace argwright {

// Primary template: not a field type. A record with a field of another type
// fails the binding check (see "argwright/records/record_binding.hpp").
template <class T>
struct FieldCodec {
  static constexpr bool kIsFieldType = false;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg&) { return false; }
};

namespace record_detail {

// A single value of `type`, present on every parse.
constexpr bool holds_one(const Arg& arg, ValueType type) {
  return arg.kind == ArgKind::kSingle && arg.type == type && (arg.is_required || arg.has_default);
}

inline bool is_number(const ArgMatch& m) { return m.type == ValueType::kU64 || m.type == ValueType::kU32; }

}  // namespace record_detail

template <>
struct FieldCodec<std::string> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, ValueType::kText); }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, std::string& out) {
    if (m.type != ValueType::kText || m.is_list) return false;
    // Emptied first: a record may give the field an initialiser. clear()
    // and append() rather than assign(), whose general path (it allows
    // for the text overlapping the string) costs a parse of kiv's grammar
    // about 3%.
    out.clear();
    out.append(m.text);
    return true;
  }
  static bool parse(std::string_view word, std::string& out) {
    out.assign(word);
    return true;
  }
  static std::string word(const std::string& value) { return value; }
  static void append_text(std::string& out, const std::string& value) { out += argwright::quoted(value); }
};

template <>
struct FieldCodec<std::uint64_t> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) {
    return record_detail::holds_one(arg, ValueType::kU64) || arg.kind == ArgKind::kCount;
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, std::uint64_t& out) {
    if (!record_detail::is_number(m)) return false;
    out = m.number;
    return true;
  }
  static bool parse(std::string_view word, std::uint64_t& out) {
    const auto value = parse_unsigned(word, max_of(ValueType::kU64));
    if (value) out = *value;
    return value.has_value();
  }
  static std::string word(std::uint64_t value) { return std::to_string(value); }
  static void append_text(std::string& out, std::uint64_t value) { out += std::to_string(value); }
};

template <>
struct FieldCodec<std::uint32_t> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) {
    return record_detail::holds_one(arg, ValueType::kU32) || arg.kind == ArgKind::kCount;
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, std::uint32_t& out) {
    // A number out of the field's range is no value of the field's type
    // (a count stops at the largest, see the parser).
    if (!record_detail::is_number(m) || m.number > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(m.number);
    return true;
  }
  static bool parse(std::string_view word, std::uint32_t& out) {
    const auto value = parse_unsigned(word, max_of(ValueType::kU32));
    if (value) out = static_cast<std::uint32_t>(*value);
    return value.has_value();
  }
  static std::string word(std::uint32_t value) { return std::to_string(value); }
  static void append_text(std::string& out, std::uint32_t value) { out += std::to_string(value); }
};

// On POSIX a path's native form is its bytes, which is what a word holds.
template <>
struct FieldCodec<std::filesystem::path> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, ValueType::kPath); }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, std::filesystem::path& out) {
    if (m.type != ValueType::kPath) return false;
    out = std::filesystem::path(std::string(m.text));
    return true;
  }
  static bool parse(std::string_view word, std::filesystem::path& out) {
    out = std::filesystem::path(std::string(word));
    return !word.empty();
  }
  static std::string word(const std::filesystem::path& value) { return value.native(); }
  static void append_text(std::string& out, const std::filesystem::path& value) {
    out += argwright::quoted(value.native());
  }
};

// A flag: written as its option when true, left out when false.
template <>
struct FieldCodec<bool> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return arg.kind == ArgKind::kSetTrue; }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, bool& out) {
    if (m.type != ValueType::kFlag) return false;
    out = m.flag;
    return true;
  }
  static void append_text(std::string& out, bool value) { out += value ? "true" : "false"; }
};

// A signed integer, or a count.
template <std::signed_integral T>
  requires(sizeof(T) == 4 || sizeof(T) == 8)
struct FieldCodec<T> {
  static constexpr ValueType kType = sizeof(T) == 8 ? ValueType::kI64 : ValueType::kI32;
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, kType) || arg.kind == ArgKind::kCount; }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, T& out) {
    if (m.type == kType) {
      out = static_cast<T>(static_cast<std::int64_t>(m.number));
      return true;
    }
    if (!record_detail::is_number(m)) return false;  // a count
    out = m.number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                               : static_cast<T>(m.number);
    return true;
  }
  static bool parse(std::string_view word, T& out) {
    const auto value = parse_signed(word, max_of(kType));
    if (value) out = static_cast<T>(*value);
    return value.has_value();
  }
  static std::string word(T value) { return std::to_string(value); }
  static void append_text(std::string& out, T value) { out += std::to_string(value); }
};

// A decimal number, written back in the shortest form that reads the same.
template <>
struct FieldCodec<double> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, ValueType::kF64); }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, double& out) {
    return m.type == ValueType::kF64 && parse(m.text, out);
  }
  static bool parse(std::string_view word, double& out) {
    const auto value = is_decimal_form(word) ? parse_decimal(word) : std::nullopt;
    if (value) out = *value;
    return value.has_value();
  }
  static std::string word(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
  }
  static void append_text(std::string& out, double value) { out += word(value); }
};

namespace record_detail {
template <class E>
concept ChoiceEnum = std::is_enum_v<E> && requires { cmdline_choices(TypeTag<E>{}); };
template <class T>
concept OwnValueType = !std::is_enum_v<T> && requires(std::string_view word, T& value, std::string& why) {
  { cmdline_read(word, value, why) } -> std::convertible_to<bool>;
  { cmdline_write(std::as_const(value)) } -> std::convertible_to<std::string>;
  cmdline_type_name(TypeTag<T>{});
};
}  // namespace record_detail

// An enum chosen by word: enumerator I is word I of its choices.
template <record_detail::ChoiceEnum E>
struct FieldCodec<E> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) {
    if (!record_detail::holds_one(arg, ValueType::kText) || arg.choice_list.size() != kChoicesOf<E>.size()) return false;
    for (std::size_t i = 0; i < arg.choice_list.size(); ++i)
      if (arg.choice_list[i] != kChoicesOf<E>[i]) return false;
    return true;
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView&, E& out) {
    if (m.number >= kChoicesOf<E>.size()) return false;
    out = static_cast<E>(m.number);
    return true;
  }
  static bool parse(std::string_view word, E& out) {
    for (std::size_t i = 0; i < kChoicesOf<E>.size(); ++i)
      if (kChoicesOf<E>[i] == word) {
        out = static_cast<E>(i);
        return true;
      }
    return false;
  }
  static std::string word(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < kChoicesOf<E>.size() ? std::string(kChoicesOf<E>[i]) : std::string();
  }
  static void append_text(std::string& out, E value) { out += word(value); }
};

// A value of the program's own type, read and written by its codec.
template <record_detail::OwnValueType T>
struct FieldCodec<T> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) {
    // By the codec's name, not its address: g++ with -fsanitize=undefined
    // does not compare constants' addresses at compile time.
    return record_detail::holds_one(arg, ValueType::kCustom) && arg.has_codec &&
           arg.codec->name == kCodecOf<T>.name;
  }
  static bool read(const ArgMatch& m, const MatchesView&, T& out) { return parse(m.text, out); }
  static bool parse(std::string_view word, T& out) {
    std::string why;
    return cmdline_read(word, out, why);
  }
  static std::string word(const T& value) { return cmdline_write(value); }
  static void append_text(std::string& out, const T& value) { out += argwright::quoted(cmdline_write(value)); }
};

// A list: a trailing list, a repeated option or a positional list among
// options, of any value type above; empty when no value was given.
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr bool kIsFieldType = FieldCodec<T>::kIsFieldType && !std::is_same_v<T, bool> &&
                                       requires(std::string_view w, T& v) { FieldCodec<T>::parse(w, v); };
  static constexpr bool kMayBeAbsent = true;
  static constexpr bool fits(const Arg& arg) {
    if (!kIsFieldType || !arg.is_list()) return false;
    Arg one = arg;
    one.kind = ArgKind::kSingle;
    one.is_required = true;
    one.has_default = false;
    return FieldCodec<T>::fits(one);
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView& view, std::vector<T>& out) {
    if (!m.is_list) return false;
    const WordRange values = view.values(m);
    out.clear();  // the list is the words', whatever the record's initialiser put there
    out.reserve(values.size());
    for (const std::string_view word : values) {
      if constexpr (std::is_same_v<T, std::string>) {
        out.emplace_back(word);
      } else if (!FieldCodec<T>::parse(word, out.emplace_back())) {
        return false;
      }
    }
    return true;
  }
  static void append_text(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out += ", ";
      FieldCodec<T>::append_text(out, list[i]);
    }
    out += ']';
  }
};

// A value that may be absent: an argument neither required nor defaulted.
template <class T>
struct FieldCodec<std::optional<T>> {
  static constexpr bool kIsFieldType = FieldCodec<T>::kIsFieldType && !std::is_same_v<T, bool> &&
                                       !FieldCodec<T>::kMayBeAbsent;
  static constexpr bool kMayBeAbsent = true;
  static constexpr bool fits(const Arg& arg) {
    if (!kIsFieldType || arg.kind != ArgKind::kSingle || arg.is_required || arg.has_default) return false;
    Arg always = arg;
    always.is_required = true;
    return FieldCodec<T>::fits(always);
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, const MatchesView& view, std::optional<T>& out) {
    if (!FieldCodec<T>::read(m, view, out.emplace())) out.reset();
    return true;
  }
  static std::string word(const T& value) { return FieldCodec<T>::word(value); }
  static void append_text(std::string& out, const std::optional<T>& value) {
    if (!value) {
      out += "None";
      return;
    }
    out += "Some(";
    FieldCodec<T>::append_text(out, *value);
    out += ')';
  }
};

}  // namespace argwright
