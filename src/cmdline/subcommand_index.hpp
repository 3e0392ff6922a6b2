// A table for finding a sub-command by the word that names it, computed at
// compile time from a constant array of commands.
//
// Names and aliases are sorted by length, then by their bytes, and
// `first_of_length[n]` is where names of length n begin. A lookup therefore
// compares only the few names as long as the word, and those mostly by their
// first byte. A command whose sub-commands are given as a run-time span has
// no table; `find_subcommand` (in "cmdline/command.hpp") then scans the names
// in declaration order, with the same result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cmdline {

struct NameSlot {
  std::string_view name;
  std::uint16_t index;  // in the parent's sub-command array
};

struct SubcommandIndex {
  std::span<const NameSlot> names;              // sorted by length, then bytes
  std::span<const std::uint16_t> first_of_length;  // size: longest name + 2

  // The index of the sub-command that `word` names (by name or alias), or
  // `npos`.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  constexpr std::size_t find(std::string_view word) const noexcept {
    const std::size_t n = word.size();
    if (n == 0 || n + 1 >= first_of_length.size()) return npos;
    for (std::size_t i = first_of_length[n]; i < first_of_length[n + 1]; ++i) {
      const std::string_view name = names[i].name;
      if (name[0] == word[0] && name == word) return names[i].index;
    }
    return npos;
  }
};

namespace detail {

constexpr bool name_before(std::string_view a, std::string_view b) noexcept {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

template <const auto& Subcommands>
constexpr std::size_t name_count() {
  std::size_t count = 0;
  for (const auto& sub : Subcommands) count += 1 + sub.aliases.size();
  return count;
}

template <const auto& Subcommands>
constexpr std::size_t longest_name() {
  std::size_t longest = 0;
  for (const auto& sub : Subcommands) {
    if (sub.name.size() > longest) longest = sub.name.size();
    for (const auto& alias : sub.aliases)
      if (alias.name.size() > longest) longest = alias.name.size();
  }
  return longest;
}

template <const auto& Subcommands>
struct IndexStorage {
  static constexpr std::size_t kNames = name_count<Subcommands>();
  static constexpr std::size_t kLengths = longest_name<Subcommands>() + 2;

  static constexpr std::array<NameSlot, kNames> names = [] {
    std::array<NameSlot, kNames> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(Subcommands); ++i) {
      out[n++] = {Subcommands[i].name, static_cast<std::uint16_t>(i)};
      for (const auto& alias : Subcommands[i].aliases) out[n++] = {alias.name, static_cast<std::uint16_t>(i)};
    }
    // Insertion sort: constant evaluation, a few dozen names.
    for (std::size_t i = 1; i < n; ++i)
      for (std::size_t j = i; j > 0 && name_before(out[j].name, out[j - 1].name); --j) {
        const NameSlot t = out[j];
        out[j] = out[j - 1];
        out[j - 1] = t;
      }
    return out;
  }();

  static constexpr std::array<std::uint16_t, kLengths> first_of_length = [] {
    std::array<std::uint16_t, kLengths> out{};
    std::size_t i = 0;
    for (std::size_t length = 0; length < kLengths; ++length) {
      while (i < kNames && names[i].name.size() < length) ++i;
      out[length] = static_cast<std::uint16_t>(i);
    }
    return out;
  }();

  static constexpr SubcommandIndex index{names, first_of_length};
};

}  // namespace detail

// The table of a constant array of commands.
template <const auto& Subcommands>
inline constexpr const SubcommandIndex& kSubcommandIndex = detail::IndexStorage<Subcommands>::index;

}  // namespace cmdline
