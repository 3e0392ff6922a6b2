// The C++ types a record field may have, each with everything the engine
// does with it in one place: which arguments it can hold, how it is read
// from a match slot, the word that parses back to it, and its text form.
//
//   field type                  argument
//   std::string                 text, required or defaulted
//   std::uint64_t               u64, required or defaulted
//   std::uint32_t               u32, required or defaulted
//   std::filesystem::path       path, required or defaulted
//   bool                        a flag
//   std::vector<std::string>    a trailing list
//   std::optional<T>            as T, neither required nor defaulted
//
// Reading, writing and showing a value stay side by side so that the three
// cannot drift apart: a value written by `word` is read back by `read` as
// the same value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/arg.hpp"
#include "cmdline/arg_list.hpp"
#include "cmdline/arg_match.hpp"
#include "cmdline/escape.hpp"
#include "cmdline/value.hpp"

namespace cmdline {

// Primary template: not a field type. A record with a field of another type
// fails the binding check (see "cmdline/record_binding.hpp").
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
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList, std::string& out) {
    if (m.type != ValueType::kText || m.is_list) return false;
    out.append(m.text);  // the field is new and empty; appending is the shortest path into it
    return true;
  }
  static std::string word(const std::string& value) { return value; }
  static void append_text(std::string& out, const std::string& value) { out += cmdline::quoted(value); }
};

template <>
struct FieldCodec<std::uint64_t> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, ValueType::kU64); }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList, std::uint64_t& out) {
    if (!record_detail::is_number(m)) return false;
    out = m.number;
    return true;
  }
  static std::string word(std::uint64_t value) { return std::to_string(value); }
  static void append_text(std::string& out, std::uint64_t value) { out += std::to_string(value); }
};

template <>
struct FieldCodec<std::uint32_t> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return record_detail::holds_one(arg, ValueType::kU32); }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList, std::uint32_t& out) {
    // A number out of the field's range is no value of the field's type.
    if (!record_detail::is_number(m) || m.number > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(m.number);
    return true;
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
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList, std::filesystem::path& out) {
    if (m.type != ValueType::kPath) return false;
    out = std::filesystem::path(std::string(m.text));
    return true;
  }
  static std::string word(const std::filesystem::path& value) { return value.native(); }
  static void append_text(std::string& out, const std::filesystem::path& value) { out += cmdline::quoted(value.native()); }
};

// A flag: written as its option when true, left out when false.
template <>
struct FieldCodec<bool> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = false;
  static constexpr bool fits(const Arg& arg) { return arg.kind == ArgKind::kSetTrue; }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList, bool& out) {
    if (m.type != ValueType::kFlag) return false;
    out = m.flag;
    return true;
  }
  static void append_text(std::string& out, bool value) { out += value ? "true" : "false"; }
};

// A trailing list: empty when no word was given.
template <>
struct FieldCodec<std::vector<std::string>> {
  static constexpr bool kIsFieldType = true;
  static constexpr bool kMayBeAbsent = true;
  static constexpr bool fits(const Arg& arg) { return arg.kind == ArgKind::kTrailing && arg.type == ValueType::kText; }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList words, std::vector<std::string>& out) {
    if (!m.is_list) return false;
    out.reserve(m.list_end - m.list_begin);
    for (std::size_t w = m.list_begin; w < m.list_end; ++w) out.emplace_back(words[w]);
    return true;
  }
  static void append_text(std::string& out, const std::vector<std::string>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out += ", ";
      out += cmdline::quoted(list[i]);
    }
    out += ']';
  }
};

// A value that may be absent: an argument neither required nor defaulted.
template <class T>
struct FieldCodec<std::optional<T>> {
  static constexpr bool kIsFieldType = FieldCodec<T>::kIsFieldType && !std::is_same_v<T, bool> &&
                                       !std::is_same_v<T, std::vector<std::string>>;
  static constexpr bool kMayBeAbsent = true;
  static constexpr bool fits(const Arg& arg) {
    if (!kIsFieldType || arg.kind != ArgKind::kSingle || arg.is_required || arg.has_default) return false;
    Arg always = arg;
    always.is_required = true;
    return FieldCodec<T>::fits(always);
  }
  [[gnu::always_inline]] static bool read(const ArgMatch& m, ArgList words, std::optional<T>& out) {
    if (!FieldCodec<T>::read(m, words, out.emplace())) out.reset();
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

}  // namespace cmdline
