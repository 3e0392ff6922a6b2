// What the parser matched: values by argument id, and the selected
// sub-command with its own matches.
//
// Storage is fixed-size (see "argwright/grammar/limits.hpp"), so matching allocates
// nothing, but for a line that gives a repeated list more values than the
// inline links hold. Text values are views into the argument list, which
// must outlive the matches; a trailing list is a range of word indices,
// since its words are always consecutive, and the values of a repeated list
// are linked in the order given.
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
#include <vector>

#include "argwright/text/arg_list.hpp"
#include "argwright/values/arg_match.hpp"
#include "argwright/grammar/command_def.hpp"
#include "argwright/tables/arg_openings.hpp"

namespace argwright {

inline constexpr std::size_t kUnknownIndex = static_cast<std::size_t>(-1);

class Matches;

// The values of a list: the words of a trailing list, which stand together,
// or the values of a repeated option or a list among options, linked in the
// order given. An iterator holds what it reads, not the range, so a range
// may be a temporary (`for (auto it = m.list("a").begin(); ...)`).
class WordRange {
 public:
  WordRange(ArgList words, std::size_t begin, std::size_t end) noexcept
      : words_(words), begin_(begin), size_(end - begin) {}
  // `count` values of `chain`, from its link `first`.
  WordRange(const Matches* chain, std::size_t first, std::size_t count) noexcept
      : chain_(chain), begin_(first), size_(count) {}
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  // The i-th value: direct for words, a walk along the links for a chain.
  std::string_view operator[](std::size_t i) const noexcept;

  class iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(ArgList words, const Matches* chain, std::size_t at, std::size_t left) noexcept
        : words_(words), chain_(chain), at_(at), left_(left) {}
    std::string_view operator*() const noexcept;
    iterator& operator++() noexcept;
    iterator operator++(int) noexcept { iterator t = *this; ++*this; return t; }
    bool operator==(const iterator& o) const noexcept { return left_ == o.left_; }
   private:
    ArgList words_;
    const Matches* chain_ = nullptr;
    std::size_t at_ = 0;    // a word index, or a link of the chain
    std::size_t left_ = 0;  // values from here to the end
  };
  iterator begin() const noexcept { return {words_, chain_, begin_, size_}; }
  iterator end() const noexcept { return {words_, chain_, 0, 0}; }

 private:
  ArgList words_;
  const Matches* chain_ = nullptr;
  std::size_t begin_;
  std::size_t size_;
};


namespace matches_detail {

// Slots are left uninitialised until `open` or `add` starts their value's
// lifetime: zeroing every slot of every level cost more than the rest of
// a typical parse.
union Slot {
  Slot() noexcept {}  // NOLINT(modernize-use-equals-default): must not initialise `value`
  ArgMatch value;
};

// The matches of one command of the path. Levels and links have only
// trivial members, left uninitialised until used: a name kept as a
// std::string_view would be zeroed for every level and link of every parse.
struct Level {
  const char* name_data;
  std::size_t name_size;
  std::string_view name() const noexcept { return {name_data, name_size}; }
  void set_name(std::string_view n) noexcept {
    name_data = n.data();
    name_size = n.size();
  }
  std::size_t index;
  // Its slots are [slots, slots + arg_count), within the matches' pool:
  // kept as a pointer, so that reading a slot adds no offset into the pool.
  Slot* slots;
  std::size_t arg_count;
  bool in_order;  // see MatchesView::in_declaration_order
};

}  // namespace matches_detail

// Read access to the matches of one command.
class MatchesView {
 public:
  // The command's name (never an alias).
  std::string_view name() const noexcept;
  // The argument list the values refer to.
  ArgList words() const noexcept;
  // How far below the root its command is: 0 for the root, 1 for a
  // top-level command, and so on.
  std::size_t level() const noexcept;  // defined below Matches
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
  std::optional<std::uint64_t> number(std::string_view id) const noexcept;  // u64 and u32, and counts
  std::optional<std::int64_t> integer(std::string_view id) const noexcept;  // i64 and i32
  std::optional<double> decimal(std::string_view id) const noexcept;        // f64
  std::optional<bool> flag(std::string_view id) const noexcept;
  // All values of a list id, in command-line order; empty when absent.
  WordRange list(std::string_view id) const noexcept;
  // The values of a list slot of these matches, in command-line order.
  WordRange values(const ArgMatch& slot) const noexcept;

  const ArgMatch* find(std::string_view id) const noexcept;
  // The i-th slot: when `in_declaration_order()`, that of the i-th declared
  // argument, so code that knows the declaration reads by position instead
  // of searching by id. Null past the slots added.
  const ArgMatch* slot(std::size_t i) const noexcept;  // defined below Matches

 private:
  friend class Matches;
  // The level itself rather than its depth, so that each read goes straight
  // to it.
  MatchesView(const Matches* m, const matches_detail::Level* level) noexcept : matches_(m), level_(level) {}
  const Matches* matches_;
  const matches_detail::Level* level_;
};

class Matches {
 public:
  explicit Matches(ArgList words = {}, std::string_view root_name = {}) noexcept;
  Matches(const Matches&) = delete;  // views point into it; pass by reference
  Matches& operator=(const Matches&) = delete;

  MatchesView root() const noexcept { return MatchesView(this, levels_.data()); }
  ArgList words() const noexcept { return words_; }

  // Building. All act on the innermost selected command.
  // Records a value slot; returns nullptr when the command's slots are full.
  ArgMatch* add(std::string_view id, ValueType type) noexcept;
  ArgMatch* add_text(std::string_view id, std::string_view value) noexcept;
  ArgMatch* add_path(std::string_view id, std::string_view value) noexcept;
  ArgMatch* add_number(std::string_view id, ValueType type, std::uint64_t value) noexcept;
  ArgMatch* add_flag(std::string_view id, bool value) noexcept;
  ArgMatch* add_list(std::string_view id, std::size_t begin, std::size_t end) noexcept;
  // Opens one slot per argument, in declaration order, each holding its
  // default until a word gives a value: a valid default, false for a flag,
  // zero for a count, or nothing. `openings`, when made for `args`, holds
  // those slots already, so they are copied instead of worked out. False,
  // with nothing opened, when the slots of the commands along the path
  // would pass kMaxArgsOnPath.
  [[gnu::always_inline]] bool open(std::span<const Arg> args, const ArgOpenings* openings = nullptr) noexcept {
    Level& level = *innermost_;
    const std::size_t n = args.size();
    if (n > static_cast<std::size_t>(slots_.data() + slots_.size() - level.slots)) [[unlikely]]
      return false;
    level.arg_count = n;
    level.in_order = true;
    Slot* slots = level.slots;
    if (serves(openings, args)) {
      static_assert(sizeof(Slot) == sizeof(ArgMatch) && std::is_trivially_copyable_v<ArgMatch>);
      // Copying bytes into the slots starts the lifetime of their values
      // (ArgMatch is an implicit-lifetime type).
      std::memcpy(static_cast<void*>(slots), openings->slots.data(), n * sizeof(ArgMatch));
      return true;
    }
    for (std::size_t i = 0; i < n; ++i) std::construct_at(&slots[i].value, opening_of(args[i]));
    return true;
  }
  // The i-th slot added to the innermost command (i < the number added).
  ArgMatch& innermost_slot(std::size_t i) noexcept { return innermost_->slots[i].value; }
  // The i-th slot of the command at `level` (0 for the root) of the path.
  ArgMatch& slot_at(std::size_t level, std::size_t i) noexcept { return levels_[level].slots[i].value; }
  // Adds `text` to the repeated list of `slot`, a slot of these matches.
  void append_value(ArgMatch& slot, std::string_view text);
  // Selects a sub-command below the innermost one; false when too deep.
  // `index` is its position among the innermost command's sub-commands.
  bool select(std::string_view name, std::size_t index = kUnknownIndex) noexcept;
  std::size_t depth() const noexcept { return static_cast<std::size_t>(innermost_ - levels_.data()) + 1; }
  // Forgets everything below the root and the root's values.
  void reset(ArgList words, std::string_view root_name) noexcept;

 private:
  friend class MatchesView;
  using Slot = matches_detail::Slot;
  using Level = matches_detail::Level;
  // One value of a repeated list, and the link to the next value of the
  // same list. The first links live here; a line with more values than
  // that continues in `spilled_`, which allocates only then.
  struct Link {
    const char* data;
    std::size_t size;
    std::size_t next;
  };
  static constexpr std::size_t kInlineLinks = 32;
  friend class WordRange;
  const Link& link(std::size_t i) const noexcept {
    return i < kInlineLinks ? links_[i] : (*spilled_)[i - kInlineLinks];
  }
  Link& link(std::size_t i) noexcept { return i < kInlineLinks ? links_[i] : (*spilled_)[i - kInlineLinks]; }

  ArgList words_;
  std::array<Level, kMaxDepth> levels_;
  // The innermost selected command's level: a pointer rather than a depth,
  // so that the parser, which works on it, computes no offset.
  Level* innermost_ = levels_.data();
  std::array<Slot, kMaxArgsOnPath> slots_;  // only those the levels hold are set
  std::size_t link_count_ = 0;
  std::array<Link, kInlineLinks> links_;
  // Made on the first spill, so that a parse that needs none pays nothing
  // to build or destroy it.
  std::unique_ptr<std::vector<Link>> spilled_;
};

// Inline: every parse and every field read goes through these.
inline std::string_view MatchesView::name() const noexcept { return level_->name(); }
inline ArgList MatchesView::words() const noexcept { return matches_->words_; }
inline std::size_t MatchesView::index() const noexcept { return level_->index; }
inline std::size_t MatchesView::level() const noexcept {
  return static_cast<std::size_t>(level_ - matches_->levels_.data());
}

inline std::optional<MatchesView> MatchesView::subcommand() const noexcept {
  if (level_ >= matches_->innermost_) return std::nullopt;
  return MatchesView(matches_, level_ + 1);
}

inline Matches::Matches(ArgList words, std::string_view root_name) noexcept { reset(words, root_name); }

inline void Matches::reset(ArgList words, std::string_view root_name) noexcept {
  words_ = words;
  innermost_ = levels_.data();
  levels_[0].set_name(root_name);
  levels_[0].index = kUnknownIndex;
  levels_[0].slots = slots_.data();
  levels_[0].arg_count = 0;
  levels_[0].in_order = false;
  link_count_ = 0;
  if (spilled_ != nullptr) [[unlikely]]
    spilled_->clear();
}

inline bool Matches::select(std::string_view name, std::size_t index) noexcept {
  if (innermost_ == &levels_.back()) return false;
  const Level& above = *innermost_;
  Level& level = *++innermost_;
  level.slots = above.slots + above.arg_count;
  level.set_name(name);
  level.index = index;
  level.arg_count = 0;
  level.in_order = false;
  return true;
}

inline bool MatchesView::in_declaration_order() const noexcept { return level_->in_order; }

inline const ArgMatch* MatchesView::slot(std::size_t i) const noexcept {
  const auto& level = *level_;
  return i < level.arg_count ? &level.slots[i].value : nullptr;
}

inline WordRange MatchesView::values(const ArgMatch& slot) const noexcept {
  if (slot.is_chain) return WordRange(matches_, slot.list_begin, slot.list_end);
  return WordRange(matches_->words_, slot.list_begin, slot.list_end);
}

inline std::string_view WordRange::operator[](std::size_t i) const noexcept {
  if (chain_ == nullptr) return words_[begin_ + i];
  std::size_t at = begin_;
  while (i-- > 0) at = chain_->link(at).next;
  return {chain_->link(at).data, chain_->link(at).size};
}

inline std::string_view WordRange::iterator::operator*() const noexcept {
  if (chain_ == nullptr) return words_[at_];
  const Matches::Link& link = chain_->link(at_);
  return {link.data, link.size};
}

inline WordRange::iterator& WordRange::iterator::operator++() noexcept {
  at_ = chain_ == nullptr ? at_ + 1 : chain_->link(at_).next;
  --left_;
  return *this;
}

inline void Matches::append_value(ArgMatch& slot, std::string_view text) {
  const std::size_t at = link_count_++;
  if (at >= kInlineLinks) {
    if (spilled_ == nullptr) spilled_ = std::make_unique<std::vector<Link>>();
    spilled_->push_back({});
  }
  link(at) = Link{text.data(), text.size(), 0};
  if (slot.list_end == 0) slot.list_begin = static_cast<std::uint32_t>(at);
  else link(static_cast<std::size_t>(slot.number)).next = at;
  slot.number = at;
  ++slot.list_end;
  slot.is_list = true;
  slot.is_chain = true;
}

}  // namespace argwright
