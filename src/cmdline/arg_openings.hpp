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

#include "cmdline/arg.hpp"
#include "cmdline/arg_match.hpp"
#include "cmdline/table_origin.hpp"

namespace cmdline {

// A valid default, false for a flag, or nothing.
// The default is read from its text here, so a declaration written as an
// aggregate (`Arg{.type = ValueType::kU64, .default_text = "10",
// .has_default = true}`) opens exactly as one built with `default_value`.
constexpr ArgMatch opening_of(const Arg& a) noexcept {
  const bool valid_default = a.default_is_valid();
  const bool is_number = a.type == ValueType::kU64 || a.type == ValueType::kU32;
  ArgMatch m{};
  m.id = a.id;
  m.type = a.type;
  m.source = valid_default || (a.kind == ArgKind::kSetTrue && !a.has_default) ? Source::kDefault : Source::kAbsent;
  m.number = valid_default && is_number ? parse_unsigned(a.default_text, max_of(a.type)).value_or(0) : 0;
  m.text = valid_default ? a.default_text : std::string_view{};
  return m;
}

// An argument that must get a value from the words: a required one, or one
// whose default is no value of its type (only a grammar built at run time,
// which nothing validated, can have one).
constexpr bool must_be_given(const Arg& a) noexcept { return a.is_required || (a.has_default && !a.default_is_valid()); }

struct ArgOpenings {
  std::span<const ArgMatch> slots;
  std::uint32_t must_give = 0;  // a bit per slot for which `must_be_given` holds
  // The array the slots were made for (see "cmdline/table_origin.hpp").
  const void* built_for = nullptr;
  std::size_t count = 0;
};

namespace detail {

template <const auto& Args>
struct OpeningsStorage {
  static constexpr std::size_t kCount = std::size(Args);
  static_assert(kCount <= 32, "must_give has a bit per argument");

  static constexpr std::array<ArgMatch, kCount> slots = [] {
    std::array<ArgMatch, kCount> out{};
    for (std::size_t i = 0; i < kCount; ++i) out[i] = opening_of(Args[i]);
    return out;
  }();

  static constexpr std::uint32_t must_give = [] {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kCount; ++i)
      if (must_be_given(Args[i])) bits |= std::uint32_t{1} << i;
    return bits;
  }();

  static constexpr ArgOpenings openings{slots, must_give, std::data(Args), kCount};
};

}  // namespace detail

template <const auto& Args>
inline constexpr const ArgOpenings& kArgOpenings = detail::OpeningsStorage<Args>::openings;

}  // namespace cmdline
