#include "argwright/text/unicode.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>

namespace argwright::unicode {
namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;  // inclusive
};

#include "argwright/text/unicode_tables.inc"

// Binary search needs sorted, non-overlapping ranges; requiring merged ranges
// too means a regenerated table can never silently grow by splitting.
constexpr bool well_formed(std::span<const CodePointRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].first > ranges[i].last || ranges[i].last > 0x10FFFF) {
      return false;
    }
    if (i > 0 && ranges[i - 1].last + 1 >= ranges[i].first) {
      return false;
    }
  }
  return !ranges.empty();
}

static_assert(well_formed(kStandsAsIs));
static_assert(well_formed(kWide));

// The ASCII fast path in stands_as_is hard-codes this first range.
static_assert(kStandsAsIs[0].first == 0x20 && kStandsAsIs[0].last == 0x7E);

bool contains(std::span<const CodePointRange> ranges, char32_t c) noexcept {
  // First range starting after c; the only candidate is the one before it.
  const auto after = std::upper_bound(
      ranges.begin(), ranges.end(), c,
      [](char32_t value, const CodePointRange& range) { return value < range.first; });
  return after != ranges.begin() && c <= std::prev(after)->last;
}

}  // namespace

bool stands_as_is(char32_t c) noexcept {
  if (c < 0x80) {
    return c >= 0x20 && c <= 0x7E;
  }
  return contains(kStandsAsIs, c);
}

bool is_wide(char32_t c) noexcept {
  // Nothing below U+1100 is wide, which covers Latin, Greek, Cyrillic etc.
  if (c < kWide[0].first) {
    return false;
  }
  return contains(kWide, c);
}

}  // namespace argwright::unicode
