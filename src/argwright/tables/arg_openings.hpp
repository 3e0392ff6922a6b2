// The match slots a command's arguments open with, worked out once.
//
// Before reading a command's words the parser opens one slot per argument,
// holding its default. For a constant argument array the slots are the same
// on every parse, so `Command::args<Array>()` points the command at a copy
// made at compile time and the parser copies it instead of working each
// slot out. `opening_of` and `must_be_given` are the one statement of what a
// slot opens with; the parser uses them directly for arguments built at run
// time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "argwright/grammar/arg.hpp"
#include "argwright/values/arg_match.hpp"
#include "argwright/tables/long_names.hpp"
#include "argwright/tables/table_origin.hpp"

namespace argwright {

// The number a valid default of `a` is stored as: an integer's bits, the
// position of a choice of another type, or 0.
constexpr std::uint64_t number_of_default(const Arg& a) noexcept {
  if (!a.choice_list.empty() && !is_integer_type(a.type)) {
    for (std::size_t i = 0; i < a.choice_list.size(); ++i)
      if (a.choice_list[i] == a.default_text) return i;
    return 0;
  }
  switch (a.type) {
    case ValueType::kU64:
    case ValueType::kU32: return parse_unsigned(a.default_text, max_of(a.type)).value_or(0);
    case ValueType::kI64:
    case ValueType::kI32: return static_cast<std::uint64_t>(parse_signed(a.default_text, max_of(a.type)).value_or(0));
    default: return 0;
  }
}

// A flag that a negatable flag's default turns on: `.negatable().default_value("true")`.
constexpr bool flag_default(const Arg& a) noexcept { return a.has_default && a.default_text == "true"; }

// A valid default, false for a flag (or its declared default), zero for a
// count, an empty list, or nothing.
// The default is read from its text here, so a declaration written as an
// aggregate (`Arg{.type = ValueType::kU64, .default_text = "10",
// .has_default = true}`) opens exactly as one built with `default_value`.
constexpr ArgMatch opening_of(const Arg& a) noexcept {
  ArgMatch m{};
  m.id = a.id;
  m.type = a.type;
  if (a.kind == ArgKind::kSetTrue || a.kind == ArgKind::kCount) {
    // A default a flag cannot have leaves the slot empty, so that a parse
    // reports it (see `must_be_given`).
    m.source = !a.has_default || a.default_is_valid() ? Source::kDefault : Source::kAbsent;
    m.flag = a.kind == ArgKind::kSetTrue && flag_default(a);
    return m;
  }
  const bool valid_default = a.default_is_valid();
  m.source = valid_default ? Source::kDefault : Source::kAbsent;
  m.number = valid_default ? number_of_default(a) : 0;
  m.text = valid_default ? a.default_text : std::string_view{};
  return m;
}

// An argument that must get a value from the words: a required one, or one
// whose default is no value of its type (only a grammar built at run time,
// which nothing validated, can have one).
constexpr bool must_be_given(const Arg& a) noexcept { return a.is_required || (a.has_default && !a.default_is_valid()); }

// Whether `a` asks for work after its command's words are read: a variable
// to read, or a relation to other arguments to check.
constexpr bool has_after_rules(const Arg& a) noexcept {
  return !a.env_var.empty() || !a.conflict_ids.empty() || !a.required_ids.empty();
}

struct ArgOpenings {
  std::span<const ArgMatch> slots;
  // The positions of the slots for which `must_be_given` holds.
  std::span<const std::uint16_t> must_give;
  // The positions of the arguments for which `has_after_rules` holds, so
  // that the work after the words visits only those.
  std::span<const std::uint16_t> after_rules;
  // The arguments' long names (see "argwright/tables/long_names.hpp").
  LongNames long_names;
  // The array the slots were made for (see "argwright/tables/table_origin.hpp").
  const void* built_for = nullptr;
  std::size_t count = 0;
};

namespace detail {

template <const auto& Args>
struct OpeningsStorage {
  static constexpr std::size_t kCount = std::size(Args);

  static constexpr std::array<ArgMatch, kCount> slots = [] {
    std::array<ArgMatch, kCount> out{};
    for (std::size_t i = 0; i < kCount; ++i) out[i] = opening_of(Args[i]);
    return out;
  }();

  static constexpr std::size_t kMustGiveCount = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      if (must_be_given(Args[i])) ++n;
    return n;
  }();

  static constexpr std::array<std::uint16_t, kMustGiveCount> must_give = [] {
    std::array<std::uint16_t, kMustGiveCount> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      if (must_be_given(Args[i])) out[n++] = static_cast<std::uint16_t>(i);
    return out;
  }();

  static constexpr std::size_t kAfterRulesCount = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      if (has_after_rules(Args[i])) ++n;
    return n;
  }();

  static constexpr std::array<std::uint16_t, kAfterRulesCount> after_rules = [] {
    std::array<std::uint16_t, kAfterRulesCount> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      if (has_after_rules(Args[i])) out[n++] = static_cast<std::uint16_t>(i);
    return out;
  }();

  static constexpr std::size_t kLongNameCount = long_name_count(Args);
  static constexpr std::array<LongNameSlot, kLongNameCount> long_names = long_name_slots<kLongNameCount>(Args);
  static constexpr std::array<std::uint32_t, long_name_bucket_count(kLongNameCount)> long_name_buckets =
      detail::long_name_buckets<long_name_bucket_count(kLongNameCount)>(long_names);

  static constexpr ArgOpenings openings{slots,
                                        must_give,
                                        after_rules,
                                        LongNames{long_names, long_name_buckets},
                                        std::data(Args),
                                        kCount};
};

}  // namespace detail

template <const auto& Args>
inline constexpr const ArgOpenings& kArgOpenings = detail::OpeningsStorage<Args>::openings;

}  // namespace argwright
