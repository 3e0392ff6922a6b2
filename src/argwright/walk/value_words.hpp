// How the walk reads a word as an argument's value: whether the word is one
// (`accepts`) and how it is kept in the argument's match (`store`). Read on
// every value, so the common case (text, no choices, no codec) is decided
// inline; why a word is refused is worked out only for an error (see
// "argwright/walk/walk_errors.hpp").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "argwright/grammar/arg.hpp"
#include "argwright/text/utf8.hpp"
#include "argwright/values/arg_match.hpp"
#include "argwright/values/value.hpp"

namespace argwright::detail {

// `value_problem(type, word).empty()`, with text, the type of most
// values, checked inline: its ASCII test is a few instructions, and the
// call with its switch over every type costs more than it.
[[gnu::always_inline]] inline bool is_of_type(ValueType type, std::string_view word) {
  if (type == ValueType::kText) [[likely]]
    return is_ascii(word) || utf8::is_valid(word);
  return value_problem(type, word).empty();
}

[[gnu::noinline]] inline bool accepts_beyond_type(const Arg& arg, std::string_view word) {
  if (!arg.is_choice(word)) return false;
  std::string why;
  return arg.codec == nullptr || arg.codec->check(word, why);
}

// Whether `word` is a value of `arg`: of its type, one of its choices,
// and read by its codec.
[[gnu::always_inline]] inline bool accepts(const Arg& arg, std::string_view word) {
  if (!is_of_type(arg.type, word)) [[unlikely]]
    return false;
  if (!arg.choice_list.empty() || arg.codec != nullptr) [[unlikely]]
    return accepts_beyond_type(arg, word);
  return true;
}

// A choice is kept as its word too, and one of another type than an
// integer as its position among the choices (an enum's enumerator).
[[gnu::noinline]] inline void store_choice(ArgMatch& slot, const Arg& arg, std::string_view word) {
  slot.text = word;
  if (is_integer_type(arg.type)) return;
  for (std::size_t c = 0; c < arg.choice_list.size(); ++c)
    if (arg.choice_list[c] == word) slot.number = c;
}

// Stores a value that `accepts` took, from word `i` (0 for one that no word
// gave).
[[gnu::always_inline]] inline void store(ArgMatch& slot, const Arg& arg, std::string_view word, std::size_t i) {
  slot.source = Source::kCommandLine;
  slot.word = static_cast<std::uint32_t>(i);
  switch (arg.type) {
    case ValueType::kU64:
    case ValueType::kU32: slot.number = *parse_unsigned(word, max_of(arg.type)); break;
    case ValueType::kI64:
    case ValueType::kI32: slot.number = static_cast<std::uint64_t>(*parse_signed(word, max_of(arg.type))); break;
    case ValueType::kFlag: slot.flag = true; break;
    default: slot.text = word; break;
  }
  if (!arg.choice_list.empty()) [[unlikely]]
    store_choice(slot, arg, word);
}

// `accepts` and then `store`, with a number read once: checked and kept in
// one pass over its digits instead of one for each. False, with the slot
// as it was, when `word` is no value of `arg`.
[[gnu::always_inline]] inline bool read_value(ArgMatch& slot, const Arg& arg, std::string_view word, std::size_t i) {
  const bool plain = arg.choice_list.empty() && arg.codec == nullptr;
  if (plain && arg.type == ValueType::kText) [[likely]] {
    if (!is_ascii(word) && !utf8::is_valid(word)) [[unlikely]]
      return false;
    slot.source = Source::kCommandLine;
    slot.word = static_cast<std::uint32_t>(i);
    slot.text = word;
    return true;
  }
  if (plain && is_integer_type(arg.type)) {
    std::optional<std::uint64_t> number;
    if (arg.type == ValueType::kU64 || arg.type == ValueType::kU32) {
      number = parse_unsigned(word, max_of(arg.type));
    } else if (const auto n = parse_signed(word, max_of(arg.type))) {
      number = static_cast<std::uint64_t>(*n);
    }
    if (!number) [[unlikely]]
      return false;
    slot.source = Source::kCommandLine;
    slot.word = static_cast<std::uint32_t>(i);
    slot.number = *number;
    return true;
  }
  if (!accepts(arg, word)) return false;
  store(slot, arg, word, i);
  return true;
}

}  // namespace argwright::detail
