// The long names of a command's options, worked out at compile time from a
// constant argument array, for finding the argument an option word names.
//
// A lookup without the table compares the word with each argument in turn,
// reading names out of declarations of a few hundred bytes each. The table
// holds one slot of 32 bytes per name: the name's length and its first
// eight bytes, compared as two integers, so that a slot that differs costs
// a few instructions, and only a name longer than eight bytes that agrees
// on both is compared further. A command of more than sixteen names (curl
// has some 250 on one level) finds them through a hash of the length, the
// first and the last eight bytes instead, in one or two probes.
//
// Names are those the walk would find, in the order it finds them: every
// argument's long name and long aliases in declaration order, then the
// `--no-` names of the negatable flags in declaration order. The first slot
// that names the word wins, as the first argument did in the search.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "argwright/grammar/arg.hpp"
#include "argwright/text/name_bytes.hpp"

namespace argwright {

namespace detail {

struct LongNameSlot {
  std::uint64_t head;  // name_head of the whole name
  std::uint32_t size;  // of the whole name
  std::uint16_t index;  // the argument's position in its array
  bool negated;         // `no-` and a negatable flag's name
  // The name past its `no-` for a negation, else the whole name: what a
  // word longer than eight bytes is compared with after the head.
  std::string_view name;
};

inline constexpr std::string_view kNegationPrefix = "no-";

// Up to eight bytes of a slot's whole name (`no-` and the flag's name for
// a negation, which no array holds together) from position `from`, read as
// `name_head` reads them; at compile time.
constexpr std::uint64_t whole_name_bytes(bool negated, std::string_view name, std::size_t from) noexcept {
  const std::size_t prefix = negated ? kNegationPrefix.size() : 0;
  std::array<char, 8> bytes{};
  std::size_t n = 0;
  for (std::size_t at = from; at < prefix + name.size() && n < bytes.size(); ++at)
    bytes[n++] = at < prefix ? kNegationPrefix[at] : name[at - prefix];
  return name_head(bytes.data(), n);
}

// Each long name of `a`: its long name, if it has one, then its aliases.
template <class Visit>
constexpr void for_each_long_name(const Arg& a, Visit&& visit) {
  if (!a.long_name.empty()) visit(a.long_name);
  for (const Alias& alias : a.long_aliases) visit(alias.name);
}

// A 64-bit finaliser: every bit of `x` reaches the low bits a bucket is
// read from.
constexpr std::uint64_t mix_bits(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDu;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53u;
  return x ^ (x >> 33);
}

// The hash of a name of `n` bytes for a wide command's table: its head, its
// length and, past eight bytes, its last eight (`tail`), each mixed in
// whole, so that names alike at the start (`option-001` to `option-299`,
// whose first eight bytes take three values) spread too.
constexpr std::uint64_t long_name_hash(std::uint64_t head, std::uint64_t tail, std::size_t n) noexcept {
  const std::uint64_t h = mix_bits(head ^ (n * 0x9E3779B97F4A7C15u));
  return n > 8 ? mix_bits(h ^ tail) : h;
}

}  // namespace detail

struct LongNames {
  std::span<const detail::LongNameSlot> slots;
  // For a command of many names: a power-of-two table of positions in
  // `slots`, plus one (0 is empty), placed by `long_name_hash` with linear
  // probing. Empty for a few names, which are scanned in turn.
  std::span<const std::uint32_t> buckets;

  struct Hit {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t index = npos;  // the argument's position, or npos
    bool negated = false;
  };

  // The argument the long option name `name` (the word past its `--`, up
  // to an `=`) names, and whether it names it negated.
  [[gnu::always_inline]] constexpr Hit find(std::string_view name) const noexcept {
    const std::uint64_t head = detail::name_head(name.data(), name.size());
    if (buckets.empty()) [[likely]] {
      for (const detail::LongNameSlot& slot : slots)
        if (names(slot, head, name)) return {slot.index, slot.negated};
      return {};
    }
    return find_hashed(head, name);
  }

 private:
  [[gnu::always_inline]] static constexpr bool names(const detail::LongNameSlot& slot, std::uint64_t head,
                                                     std::string_view name) noexcept {
    if (slot.head != head || slot.size != name.size()) return false;
    if (name.size() <= 8) return true;
    const std::size_t skip = slot.negated ? detail::kNegationPrefix.size() : 0;
    return detail::same_bytes(slot.name.data(), name.data() + skip, slot.name.size());
  }

  constexpr Hit find_hashed(std::uint64_t head, std::string_view name) const noexcept {
    const std::size_t mask = buckets.size() - 1;
    const std::size_t n = name.size();
    const std::uint64_t tail = n > 8 ? detail::read_le(name.data() + n - 8, 8) : 0;
    for (std::size_t b = detail::long_name_hash(head, tail, n) & mask;; b = (b + 1) & mask) {
      const std::uint32_t at = buckets[b];
      if (at == 0) return {};
      const detail::LongNameSlot& slot = slots[at - 1u];
      if (names(slot, head, name)) return {slot.index, slot.negated};
    }
  }
};

namespace detail {

// How many slots the table of `args` has.
constexpr std::size_t long_name_count(std::span<const Arg> args) noexcept {
  std::size_t n = 0;
  for (const Arg& a : args) {
    const std::size_t names = (a.long_name.empty() ? 0 : 1) + a.long_aliases.size();
    n += a.is_negatable ? 2 * names : names;
  }
  return n;
}

template <std::size_t kCount>
constexpr std::array<LongNameSlot, kCount> long_name_slots(std::span<const Arg> args) noexcept {
  std::array<LongNameSlot, kCount> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < args.size(); ++i)
    for_each_long_name(args[i], [&](std::string_view name) {
      out[n++] = {name_head(name.data(), name.size()), static_cast<std::uint32_t>(name.size()),
                  static_cast<std::uint16_t>(i), false, name};
    });
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!args[i].is_negatable) continue;
    for_each_long_name(args[i], [&](std::string_view name) {
      out[n++] = {whole_name_bytes(true, name, 0), static_cast<std::uint32_t>(kNegationPrefix.size() + name.size()),
                  static_cast<std::uint16_t>(i), true, name};
    });
  }
  return out;
}

// More names than this are found through a hash: scanned, each costs a
// few instructions, and a hash about twenty.
inline constexpr std::size_t kLongNamesScanned = 16;

// The buckets of `slots` (see `LongNames::buckets`), or none for a few.
template <std::size_t kBuckets, std::size_t kCount>
constexpr std::array<std::uint32_t, kBuckets> long_name_buckets(const std::array<LongNameSlot, kCount>& slots) noexcept {
  std::array<std::uint32_t, kBuckets> out{};
  if constexpr (kBuckets != 0) {
    for (std::size_t k = 0; k < kCount; ++k) {
      const LongNameSlot& slot = slots[k];
      const std::uint64_t tail = slot.size > 8 ? whole_name_bytes(slot.negated, slot.name, slot.size - 8) : 0;
      std::size_t b = long_name_hash(slot.head, tail, slot.size) & (kBuckets - 1);
      while (out[b] != 0) b = (b + 1) & (kBuckets - 1);
      out[b] = static_cast<std::uint32_t>(k + 1);
    }
  }
  return out;
}

constexpr std::size_t long_name_bucket_count(std::size_t names) noexcept {
  return names <= kLongNamesScanned ? 0 : std::bit_ceil(names * 2);
}

}  // namespace detail

}  // namespace argwright
