// A table for finding a sub-command by the word that names it, computed at
// compile time from a constant array of commands.
//
// The table is a perfect hash of the names and aliases, in two steps: a hash
// of every byte of a word picks a bucket, and the bucket's displacement,
// found at compile time, moves the bucket's names to slots no other name
// takes. A lookup hashes the word once, reads one displacement and one slot,
// and compares once. Any set of names gets a table (a name given twice keeps
// its first place, as a search in declaration order would), with about two
// slots per name, so the compile-time work grows with the number of names.
//
// A command whose sub-commands are given as a run-time span has no table;
// `find_subcommand` (below) then scans the names in
// declaration order, with the same result.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "argwright/grammar/command_def.hpp"
#include "argwright/grammar/limits.hpp"
#include "argwright/text/name_bytes.hpp"
#include "argwright/tables/table_origin.hpp"

namespace argwright {

namespace detail {

struct NameSlot {
  std::string_view name;
  std::uint16_t index;  // in the parent's sub-command array
};

// A hash of every byte of `word`. Sub-command names are short: a word of up
// to 8 bytes costs two loads and two multiplies.
constexpr std::uint64_t word_hash(std::string_view word) noexcept {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15u;
  const char* p = word.data();
  std::size_t n = word.size();
  std::uint64_t h = (n + 1) * 0xC2B2AE3D27D4EB4Fu;
  for (; n > 8; n -= 8, p += 8) {
    h = (h ^ read_le(p, 8)) * kMul;
    h ^= h >> 29;
  }
  // The bucket and the slot are read from the low bits, and a product's low
  // bits see only its operand's low bits, so every byte must reach the low
  // half of `tail` before the last multiply: the last four bytes are
  // multiplied in rather than shifted up (shifted, step-000 ... step-999
  // would share one bucket). The final fold brings the product's well-mixed
  // high half down.
  std::uint64_t tail = 0;
  if (n >= 4) tail = read_le(p, 4) ^ (read_le(p + n - 4, 4) * kMul);
  else if (n > 0) tail = read_le(p, 1) | (read_le(p + n / 2, 1) << 8) | (read_le(p + n - 1, 1) << 16);
  h = (h ^ tail) * kMul;
  return h ^ (h >> 32);
}

// The slot of a word's hash once its bucket's displacement is added.
// The displacement is mixed in before the multiply's carries spread it, so
// two names of one bucket land at distances that change with it (added
// after, they would keep one distance whatever it was).
constexpr std::size_t displaced(std::uint64_t hash, std::uint32_t displacement, std::size_t mask) noexcept {
  std::uint64_t x = (hash ^ (std::uint64_t{displacement} * 0x9E3779B97F4A7C15u)) * 0xFF51AFD7ED558CCDu;
  x ^= x >> 29;
  return static_cast<std::size_t>(x) & mask;
}

}  // namespace detail

struct SubcommandIndex {
  std::span<const detail::NameSlot> slots;      // a power-of-two table; empty slots have no name
  std::span<const std::uint32_t> displacements;  // one per bucket, a power-of-two count
  // The array the table was computed for (see "argwright/tables/table_origin.hpp").
  const void* built_for = nullptr;
  std::size_t count = 0;

  // The index of the sub-command that `word` names (by name or alias), or
  // `npos`.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  [[gnu::always_inline]] constexpr std::size_t find(std::string_view word) const noexcept {
    const std::uint64_t h = detail::word_hash(word);
    const std::uint32_t d = displacements[static_cast<std::size_t>(h) & (displacements.size() - 1)];
    const detail::NameSlot& slot = slots[detail::displaced(h, d, slots.size() - 1)];
    return slot.name.size() == word.size() && slot.name.data() != nullptr &&
                   detail::same_bytes(slot.name.data(), word.data(), word.size())
               ? slot.index
               : npos;
  }
};

namespace detail {

template <const auto& Subcommands>
constexpr std::size_t name_count() {
  std::size_t count = 0;
  for (const auto& sub : Subcommands) count += 1 + sub.aliases.size();
  return count;
}

template <const auto& Subcommands>
struct IndexStorage {
  static constexpr std::size_t kNames = name_count<Subcommands>();
  static_assert(std::size(Subcommands) <= kMaxSubcommands, "more sub-commands than kMaxSubcommands");

  static constexpr std::size_t kSlots = std::bit_ceil(kNames * 2 < 8 ? std::size_t{8} : kNames * 2);
  static constexpr std::size_t kBuckets = std::bit_ceil(kNames / 2 < 1 ? std::size_t{1} : kNames / 2);
  static constexpr std::size_t kWords = (kSlots + 63) / 64;  // of the bitmap of taken slots

  // A bucket's tries before the table is given up: with about two slots a
  // name, a bucket finds free slots within a few, and a bound keeps a set
  // that cannot be placed to a clear failure instead of the compiler's
  // evaluation limit.
  static constexpr std::uint32_t kMaxDisplacement = 4096;

  struct Table {
    std::array<NameSlot, kSlots> slots{};
    std::array<std::uint32_t, kBuckets> displacements{};
    bool hashes_apart = true;  // distinct names have distinct 64-bit hashes
    bool complete = true;      // every bucket found a displacement
  };

  // The compiler bounds the operations of a constant evaluation, so every
  // step here is linear in the number of names: names are grouped by bucket
  // with a counting sort (and a name given twice, which hashes alike, is
  // found among its bucket's few), buckets are placed largest first (while
  // the table is emptiest) in an order from a second counting sort, and a
  // try of a displacement touches only the bucket's own names and a bitmap
  // of the slots taken.
  static constexpr Table kTable = [] {
    constexpr std::size_t kCount = kNames == 0 ? 1 : kNames;
    Table out;
    std::array<NameSlot, kCount> names{};
    std::array<std::uint64_t, kCount> hashes{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(Subcommands); ++i) {
      names[n] = {Subcommands[i].name, static_cast<std::uint16_t>(i)};
      hashes[n] = word_hash(names[n].name);
      ++n;
      for (const auto& alias : Subcommands[i].aliases) {
        names[n] = {alias.name, static_cast<std::uint16_t>(i)};
        hashes[n] = word_hash(alias.name);
        ++n;
      }
    }

    // The names of bucket b are members[first[b]] .. members[first[b] + size[b]],
    // in declaration order.
    std::array<std::size_t, kBuckets + 1> first{};
    for (std::size_t i = 0; i < n; ++i) ++first[(hashes[i] & (kBuckets - 1)) + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) first[b + 1] += first[b];
    std::array<std::size_t, kCount> members{};
    std::array<std::size_t, kBuckets> size{};
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t b = hashes[i] & (kBuckets - 1);
      bool again = false;  // the same name earlier: it keeps its first place
      for (std::size_t k = 0; k < size[b]; ++k) {
        const std::size_t earlier = members[first[b] + k];
        if (hashes[earlier] != hashes[i]) continue;
        again = true;
        if (names[earlier].name != names[i].name) out.hashes_apart = false;
      }
      if (!again) members[first[b] + size[b]++] = i;
    }

    // Buckets by size, largest first.
    std::size_t largest = 0;
    for (const std::size_t s : size) largest = s > largest ? s : largest;
    std::array<std::size_t, kCount + 2> of_size{};  // start of each size's run in `order`, counted from the largest
    for (const std::size_t s : size) ++of_size[largest - s + 1];
    for (std::size_t s = 0; s <= largest; ++s) of_size[s + 1] += of_size[s];
    std::array<std::size_t, kBuckets> order{};
    for (std::size_t b = 0; b < kBuckets; ++b) order[of_size[largest - size[b]]++] = b;

    std::array<std::uint64_t, kWords> taken{};
    auto is_taken = [&](std::size_t slot) { return ((taken[slot / 64] >> (slot % 64)) & 1u) != 0; };
    auto flip = [&](std::size_t slot) { taken[slot / 64] ^= std::uint64_t{1} << (slot % 64); };
    for (const std::size_t b : order) {
      const std::size_t count = size[b];
      if (count == 0) break;  // the rest are empty too
      const std::size_t* const bucket = members.data() + first[b];
      bool placed = false;
      for (std::uint32_t d = 0; d < kMaxDisplacement && !placed; ++d) {
        // Each name's slot is taken as it is found free, and given back
        // when a later name of the bucket finds none.
        std::size_t k = 0;
        for (; k < count; ++k) {
          const std::size_t slot = displaced(hashes[bucket[k]], d, kSlots - 1);
          if (is_taken(slot)) break;
          flip(slot);
        }
        placed = k == count;
        if (placed) {
          out.displacements[b] = d;
          for (std::size_t j = 0; j < count; ++j)
            out.slots[displaced(hashes[bucket[j]], d, kSlots - 1)] = names[bucket[j]];
        } else {
          for (std::size_t j = 0; j < k; ++j) flip(displaced(hashes[bucket[j]], d, kSlots - 1));
        }
      }
      if (!placed) out.complete = false;
    }
    return out;
  }();
  static_assert(kTable.hashes_apart, "two sub-command names have the same 64-bit hash");
  static_assert(kTable.complete, "no displacement separates these sub-command names");

  static constexpr SubcommandIndex index{kTable.slots, kTable.displacements, std::data(Subcommands),
                                         std::size(Subcommands)};
};

}  // namespace detail

// The table of a constant array of commands.
template <const auto& Subcommands>
inline constexpr const SubcommandIndex& kSubcommandIndex = detail::IndexStorage<Subcommands>::index;

namespace detail {
// Every name and alias in turn: for sub-commands without a table made for them.
constexpr std::size_t search_subcommands(const Command& cmd, std::string_view word) noexcept {
  for (std::size_t i = 0; i < cmd.subcommands.size(); ++i) {
    const Command& sub = cmd.subcommands[i];
    if (same_name(sub.name, word)) return i;
    for (const Alias& alias : sub.aliases)
      if (same_name(alias.name, word)) return i;
  }
  return SubcommandIndex::npos;
}
}  // namespace detail

// The position in `cmd.subcommands` of the sub-command that `word` names
// exactly (its name or an alias), or `SubcommandIndex::npos`. A table made
// for these sub-commands answers in one probe, inlined where it is called.
[[gnu::always_inline]] constexpr std::size_t find_subcommand(const Command& cmd, std::string_view word) noexcept {
  if (serves(cmd.subcommand_table(), cmd.subcommands)) [[likely]]
    return cmd.subcommand_table()->find(word);
  return detail::search_subcommands(cmd, word);
}

}  // namespace argwright
