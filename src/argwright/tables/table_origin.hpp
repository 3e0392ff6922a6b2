// The guard of the tables a constant grammar gets at compile time (match
// slots in "argwright/tables/arg_openings.hpp", sub-command lookup in
// "argwright/tables/subcommand_index.hpp").
//
// Each table is worked out for one array and remembers it in `built_for` and
// `count`. A command's arrays are public fields, so a copy of a command may
// be given another array while keeping the table; the engine then reads the
// array itself instead.
#pragma once

#include <span>

namespace argwright {

// Whether `table`, which may be null, was worked out for `items`.
template <class Table, class Item>
[[gnu::always_inline]] constexpr bool serves(const Table* table, std::span<const Item> items) noexcept {
  return table != nullptr && table->built_for == items.data() && table->count == items.size();
}

}  // namespace argwright
