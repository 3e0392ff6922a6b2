// One argument's slot in the matches: where its value came from and the
// value itself (see "argwright/walk/matches.hpp").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "argwright/values/value.hpp"

namespace argwright {

enum class Source : std::uint8_t { kAbsent, kDefault, kEnvironment, kCommandLine };

struct ArgMatch {
  std::string_view id;
  ValueType type;
  Source source;
  bool is_list;
  bool flag;
  // The word that gave the value last, for messages that point at it; 0
  // (the program's name) when no word did.
  std::uint32_t word;
  // u64, u32 and counts as they are; i64 and i32 as their two's complement
  // (chosen among choices too); for a choice of another type, its position
  // among the choices; for a repeated list, the last of its values (see
  // `list_begin`).
  std::uint64_t number;
  std::string_view text;  // text, path, decimal and custom values, and choices
  // A trailing list: the words [list_begin, list_end). A repeated list
  // (`is_chain`): the first of its values in the matches' value chain and
  // how many there are.
  std::uint32_t list_begin;
  std::uint32_t list_end;
  bool is_chain;
};

}  // namespace argwright
