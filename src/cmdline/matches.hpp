// What the parser matched: values by argument id, and the selected
// sub-command with its own matches.
//
// Storage is fixed-size (see kMaxArgsPerCommand and kMaxDepth in
// "cmdline/command.hpp"), so matching allocates nothing. Text values are views
// into the argument list, which must outlive the matches; a trailing list is
// a range of word indices, since its words are always consecutive.
//
// Matches are filled by the parser, or by hand (tests of code that reads
// matches): `Matches::add` records a value under an id, `select` opens the
// matches of a sub-command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <memory>
#include <type_traits>

#include "cmdline/arg_list.hpp"
#include "cmdline/arg_match.hpp"
#include "cmdline/command.hpp"

namespace cmdline {

inline constexpr std::size_t kUnknownIndex = static_cast<std::size_t>(-1);

static_assert(kMaxArgsPerCommand <= 32, "Matches::open marks slots in 32 bits");

// The words of a trailing list.
class WordRange {
 public:
  WordRange(ArgList words, std::size_t begin, std::size_t end) noexcept
      : words_(words), begin_(begin), end_(end) {}
  std::size_t size() const noexcept { return end_ - begin_; }
  bool empty() const noexcept { return begin_ == end_; }
  std::string_view operator[](std::size_t i) const noexcept { return words_[begin_ + i]; }

  class iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const WordRange* r, std::size_t i) : range_(r), i_(i) {}
    std::string_view operator*() const noexcept { return (*range_)[i_]; }
    iterator& operator++() noexcept { ++i_; return *this; }
    iterator operator++(int) noexcept { iterator t = *this; ++i_; return t; }
    bool operator==(const iterator& o) const noexcept { return i_ == o.i_; }
   private:
    const WordRange* range_ = nullptr;
    std::size_t i_ = 0;
  };
  iterator begin() const noexcept { return {this, 0}; }
  iterator end() const noexcept { return {this, size()}; }

 private:
  ArgList words_;
  std::size_t begin_;
  std::size_t end_;
};

class Matches;

// Read access to the matches of one command.
class MatchesView {
 public:
  // The command's name (never an alias).
  std::string_view name() const noexcept;
  // The argument list the values refer to.
  ArgList words() const noexcept;
  // How far below the root its command is: 0 for the root, 1 for a
  // top-level command, and so on.
  std::size_t level() const noexcept { return level_; }
  // Its position among its parent's sub-commands, as the parser found it;
  // `kUnknownIndex` for the root and for matches selected by name alone.
  // Matches built by hand may give any index: check it against the name.
  std::size_t index() const noexcept;  // defined below Matches
  // Whether slot i holds the i-th declared argument: true when the parser
  // (or `Matches::open`) opened the slots, false for slots added by hand,
  // which are found by id.
  bool in_declaration_order() const noexcept;  // defined below Matches
  // The selected sub-command's name and matches, if one was selected.
  std::optional<MatchesView> subcommand() const noexcept;

  // Typed reads by id. Each returns nothing when the id has no value or was
  // not recorded with that type.
  std::optional<std::string_view> text(std::string_view id) const noexcept;
  std::optional<std::string_view> path(std::string_view id) const noexcept;
  std::optional<std::uint64_t> number(std::string_view id) const noexcept;  // u64 and u32
  std::optional<bool> flag(std::string_view id) const noexcept;
  // All values of a list id, in command-line order; empty when absent.
  WordRange list(std::string_view id) const noexcept;

  const ArgMatch* find(std::string_view id) const noexcept;
  // The i-th slot: when `in_declaration_order()`, that of the i-th declared
  // argument, so code that knows the declaration reads by position instead
  // of searching by id. Null past the slots added.
  const ArgMatch* slot(std::size_t i) const noexcept;  // defined below Matches

 private:
  friend class Matches;
  MatchesView(const Matches* m, std::size_t level) noexcept : matches_(m), level_(level) {}
  const Matches* matches_;
  std::size_t level_;
};

class Matches {
 public:
  explicit Matches(ArgList words = {}, std::string_view root_name = {}) noexcept;
  Matches(const Matches&) = delete;  // views point into it; pass by reference
  Matches& operator=(const Matches&) = delete;

  MatchesView root() const noexcept { return MatchesView(this, 0); }
  ArgList words() const noexcept { return words_; }

  // Building. All act on the innermost selected command.
  // Records a value slot; returns nullptr when the command's slots are full.
  ArgMatch* add(std::string_view id, ValueType type) noexcept;
  ArgMatch* add_text(std::string_view id, std::string_view value) noexcept;
  ArgMatch* add_path(std::string_view id, std::string_view value) noexcept;
  ArgMatch* add_number(std::string_view id, ValueType type, std::uint64_t value) noexcept;
  ArgMatch* add_flag(std::string_view id, bool value) noexcept;
  ArgMatch* add_list(std::string_view id, std::size_t begin, std::size_t end) noexcept;
  // Opens one slot per argument, in declaration order (as many as fit),
  // each holding its default until a word gives a value: a valid default,
  // false for a flag, or nothing. Returns a bit per slot left without a
  // value that must get one: a required argument, or one whose default is
  // no value of its type. `openings`, when made for `args`, holds those
  // slots already, so they are copied instead of worked out.
  [[gnu::always_inline]] std::uint32_t open(std::span<const Arg> args, const ArgOpenings* openings = nullptr) noexcept {
    Level& level = levels_[depth_ - 1];
    const std::size_t n = args.size() < level.args.size() ? args.size() : level.args.size();
    level.arg_count = n;
    level.in_order = true;
    if (serves(openings, args) && n == args.size()) {
      static_assert(sizeof(Slot) == sizeof(ArgMatch) && std::is_trivially_copyable_v<ArgMatch>);
      // Copying bytes into the slots starts the lifetime of their values
      // (ArgMatch is an implicit-lifetime type).
      std::memcpy(static_cast<void*>(level.args.data()), openings->slots.data(), n * sizeof(ArgMatch));
      return openings->must_give;
    }
    std::uint32_t must_give = 0;
    for (std::size_t i = 0; i < n; ++i) {
      std::construct_at(&level.args[i].value, opening_of(args[i]));
      if (must_be_given(args[i])) must_give |= std::uint32_t{1} << i;
    }
    return must_give;
  }
  // The i-th slot added to the innermost command (i < the number added).
  ArgMatch& innermost_slot(std::size_t i) noexcept { return levels_[depth_ - 1].args[i].value; }
  // Selects a sub-command below the innermost one; false when too deep.
  // `index` is its position among the innermost command's sub-commands.
  bool select(std::string_view name, std::size_t index = kUnknownIndex) noexcept;
  std::size_t depth() const noexcept { return depth_; }
  // Forgets everything below the root and the root's values.
  void reset(ArgList words, std::string_view root_name) noexcept;

 private:
  friend class MatchesView;
  // Slots are left uninitialised until `open` or `add` starts their value's
  // lifetime: zeroing every slot of every level cost more than the rest of
  // a typical parse.
  union Slot {
    Slot() noexcept {}  // NOLINT(modernize-use-equals-default): must not initialise `value`
    ArgMatch value;
  };
  struct Level {
    std::string_view name;
    std::size_t index;
    std::size_t arg_count;
    bool in_order;  // see MatchesView::in_declaration_order
    std::array<Slot, kMaxArgsPerCommand> args;  // only [0, arg_count) are set
  };
  ArgList words_;
  std::size_t depth_ = 1;
  std::array<Level, kMaxDepth> levels_;
};

// Inline: every parse and every field read goes through these.
inline std::string_view MatchesView::name() const noexcept { return matches_->levels_[level_].name; }
inline ArgList MatchesView::words() const noexcept { return matches_->words_; }
inline std::size_t MatchesView::index() const noexcept { return matches_->levels_[level_].index; }

inline std::optional<MatchesView> MatchesView::subcommand() const noexcept {
  if (level_ + 1 >= matches_->depth_) return std::nullopt;
  return MatchesView(matches_, level_ + 1);
}

inline Matches::Matches(ArgList words, std::string_view root_name) noexcept { reset(words, root_name); }

inline void Matches::reset(ArgList words, std::string_view root_name) noexcept {
  words_ = words;
  depth_ = 1;
  levels_[0].name = root_name;
  levels_[0].index = kUnknownIndex;
  levels_[0].arg_count = 0;
  levels_[0].in_order = false;
}

inline bool Matches::select(std::string_view name, std::size_t index) noexcept {
  if (depth_ == levels_.size()) return false;
  Level& level = levels_[depth_++];
  level.name = name;
  level.index = index;
  level.arg_count = 0;
  level.in_order = false;
  return true;
}

inline bool MatchesView::in_declaration_order() const noexcept { return matches_->levels_[level_].in_order; }

inline const ArgMatch* MatchesView::slot(std::size_t i) const noexcept {
  const auto& level = matches_->levels_[level_];
  return i < level.arg_count ? &level.args[i].value : nullptr;
}

}  // namespace cmdline
