// One argument's slot in the matches: where its value came from and the
// value itself (see "cmdline/matches.hpp").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cmdline/value.hpp"

namespace cmdline {

enum class Source : std::uint8_t { kAbsent, kDefault, kCommandLine };

struct ArgMatch {
  std::string_view id;
  ValueType type;
  Source source;
  bool is_list;
  bool flag;
  std::uint64_t number;
  std::string_view text;   // text and path values
  std::size_t list_begin;  // trailing lists: words [list_begin, list_end)
  std::size_t list_end;
};

}  // namespace cmdline
