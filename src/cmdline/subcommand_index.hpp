// A table for finding a sub-command by the word that names it, computed at
// compile time from a constant array of commands.
//
// The table is a perfect hash of the names and aliases: a hash of a word's
// length and three of its bytes picks one slot, and one comparison decides.
// The table size is the smallest power of two, with the first of a few
// multiplier seeds, at which no two names share a slot; a set of names that
// no size up to `kMaxHashSlots` separates fails to compile.
//
// A command whose sub-commands are given as a run-time span has no table;
// `find_subcommand` (in "cmdline/command.hpp") then scans the names in
// declaration order, with the same result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace cmdline {

struct NameSlot {
  std::string_view name;
  std::uint16_t index;  // in the parent's sub-command array
};

// Names are short: a loop beats a call to memcmp.
// Sub-command names are short: two loads that may overlap cover any length
// from 4 to 16 bytes without a library call.
inline std::uint64_t load_bytes(const char* p, std::size_t n) noexcept {
  std::uint64_t v = 0;
  std::memcpy(&v, p, n);
  return v;
}

constexpr bool same_bytes(const char* a, const char* b, std::size_t n) noexcept {
  if !consteval {
    if (n >= 8 && n <= 16)
      return load_bytes(a, 8) == load_bytes(b, 8) && load_bytes(a + n - 8, 8) == load_bytes(b + n - 8, 8);
    if (n >= 4 && n < 8)
      return load_bytes(a, 4) == load_bytes(b, 4) && load_bytes(a + n - 4, 4) == load_bytes(b + n - 4, 4);
    if (n > 16) return std::memcmp(a, b, n) == 0;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

constexpr std::size_t name_hash(std::string_view word, std::size_t mask, std::size_t seed) noexcept {
  const std::size_t n = word.size();
  const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(word[i])); };
  const std::size_t h =
      n * (seed * 2 + 131) + byte(0) * (seed * 6 + 31) + byte(n > 1 ? 1 : 0) * (seed * 4 + 7) + byte(n - 1);
  return (h ^ (h >> 7)) & mask;
}

inline constexpr std::size_t kHashSeeds = 64;

inline constexpr std::size_t kMaxHashSlots = 4096;

struct SubcommandIndex {
  std::span<const NameSlot> slots;  // a power-of-two table; empty slots have no name
  std::size_t seed = 0;
  // The array the table was computed for. A command's fields are public, so
  // a copy may be given other sub-commands while keeping the table; the
  // table serves only the array it was built from.
  const void* built_for = nullptr;
  std::size_t count = 0;

  constexpr bool serves(const void* subcommands, std::size_t size) const noexcept {
    return built_for == subcommands && count == size;
  }

  // The index of the sub-command that `word` names (by name or alias), or
  // `npos`.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  constexpr std::size_t find(std::string_view word) const noexcept {
    const std::size_t n = word.size();
    if (n == 0) return npos;
    const NameSlot& slot = slots[name_hash(word, slots.size() - 1, seed)];
    return slot.name.size() == n && same_bytes(slot.name.data(), word.data(), n) ? slot.index : npos;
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

  static constexpr std::array<NameSlot, kNames> names = [] {
    std::array<NameSlot, kNames> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(Subcommands); ++i) {
      out[n++] = {Subcommands[i].name, static_cast<std::uint16_t>(i)};
      for (const auto& alias : Subcommands[i].aliases) out[n++] = {alias.name, static_cast<std::uint16_t>(i)};
    }
    return out;
  }();

  // The smallest power-of-two size, and the first seed at it, at which the
  // names hash apart; size 0 when none does.
  struct Hashing {
    std::size_t size;
    std::size_t seed;
  };
  // One pass per try with a bitmap of taken slots keeps the search within
  // the compilers' limits on constant evaluation.
  static constexpr Hashing kHashing = [] {
    for (std::size_t size = 8; size <= kMaxHashSlots; size *= 2)
      for (std::size_t seed = 0; seed < kHashSeeds; ++seed) {
        std::array<std::uint64_t, kMaxHashSlots / 64> taken{};
        bool apart = true;
        for (std::size_t i = 0; i < kNames && apart; ++i) {
          const std::size_t h = name_hash(names[i].name, size - 1, seed);
          const std::uint64_t bit = std::uint64_t{1} << (h % 64);
          apart = (taken[h / 64] & bit) == 0;
          taken[h / 64] |= bit;
        }
        if (apart) return Hashing{size, seed};
      }
    return Hashing{0, 0};
  }();

  static_assert(kHashing.size != 0, "no table size up to kMaxHashSlots hashes these sub-command names apart");

  static constexpr std::array<NameSlot, kHashing.size> slots = [] {
    std::array<NameSlot, kHashing.size> out{};
    for (const NameSlot& slot : names) out[name_hash(slot.name, kHashing.size - 1, kHashing.seed)] = slot;
    return out;
  }();

  static constexpr SubcommandIndex index{slots, kHashing.seed, std::data(Subcommands), std::size(Subcommands)};
};

}  // namespace detail

// The table of a constant array of commands.
template <const auto& Subcommands>
inline constexpr const SubcommandIndex& kSubcommandIndex = detail::IndexStorage<Subcommands>::index;

}  // namespace cmdline
