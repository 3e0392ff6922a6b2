// The walk over the words that parsing and completion share (see
// "argwright/walk/parser.hpp" for the rules it keeps). The parts of it live
// in files by what they do, all of them one class template that only
// "argwright/walk/parser.cpp" instantiates:
//   walker.hpp          the state and the dispatch: reading a command's
//                       words, positionals and the sub-command that ends
//                       them, and what is left to check after them
//   walker_options.hpp  options, short ones run together, and their values
//   walker_help.hpp     the words after `help`
//   walker_cursor.hpp   completing: where the walk stops at the cursor
// How a word becomes a value is "argwright/walk/value_words.hpp", the checks
// after a command's words "argwright/walk/after_words.hpp", and the errors
// the walk ends with "argwright/walk/walk_errors.hpp".
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "argwright/check/builtin_commands.hpp"
#include "argwright/grammar/word_rules.hpp"
#include "argwright/tables/arg_openings.hpp"
#include "argwright/tables/subcommand_index.hpp"
#include "argwright/values/value.hpp"
#include "argwright/walk/after_words.hpp"
#include "argwright/walk/cursor.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/walk/value_words.hpp"
#include "argwright/walk/walk_errors.hpp"

namespace argwright::detail {

// What a walk that completes ends with where the parser would fail: the
// error is never shown, and its message is the costliest part of it.
struct Stuck {};

// The parser's walk over the words. Parsing matches every word and ends in
// matches or an error. Completing (see `walk_to_cursor`) walks by the same
// rules up to the word under the cursor, the last one, and says what that
// word may be instead of matching it; a word refused before the cursor ends
// the walk with nothing, and no error is made.
template <bool kCompleting>
class Parser {
  using Fault = std::conditional_t<kCompleting, Stuck, Error>;
  template <class T>
  using Result = std::expected<T, Fault>;

 public:
  Parser(const Command& root, ArgList words, Matches& out, const Environment& env)
      : words_(words), out_(out), env_(env) {
    out_.reset(words, root.name);
    path_[0] = &root;
  }

  const CursorPlace& place() const { return place_; }

  Result<void> run() {
    std::size_t next = words_.empty() ? 0 : 1;
    for (;;) {
      const Command& cmd = *path_[depth_ - 1];
      auto step = match_command(cmd, next);
      if (!step) return std::unexpected(std::move(step.error()));
      if (*step == kDone) break;
      next = *step;
    }
    if constexpr (!kCompleting) {
      // What is left is checked once every word is read, from the innermost
      // command up, as each command's words end before its parent's do:
      // the variables of each command above (a global option may be given
      // below it) and its required arguments, then, after every other
      // check, the relations of each (a global option given below counts
      // where it is declared).
      if ((levels_with_relations_ | levels_incomplete_) != 0) [[unlikely]]
        if (auto error = check_after_words()) return std::unexpected(std::move(*error));
    }
    return {};
  }

 private:
  static constexpr std::size_t kDone = static_cast<std::size_t>(-1);

  // An option word's argument: declared by the current command, or a global
  // one of a command above it, whose slot is at `level`.
  struct Found {
    const Arg* arg = nullptr;
    std::size_t level = 0;
    bool negated = false;  // `--no-NAME` of a negatable flag
    std::size_t index = 0;  // its position among its command's arguments, that of its slot
    explicit operator bool() const { return arg != nullptr; }
  };

  // The error `make` builds; when completing, none is built.
  template <class Make>
  [[gnu::always_inline]] static std::unexpected<Fault> fault(Make&& make) {
    if constexpr (kCompleting) return std::unexpected(Stuck{});
    else return std::unexpected(make());
  }

  // Where the words the walk matches end: when completing, at the cursor.
  std::size_t end() const {
    if constexpr (kCompleting) return words_.size() - 1;
    else return words_.size();
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // The next positional from `from` that a word may fill: one declared
  // `last()` only once `--` has ended the options.
  static std::size_t next_positional_from(const Command& cmd, std::size_t from, bool options_ended) {
    while (from < cmd.arguments.size() &&
           (!cmd.arguments[from].is_positional() || (cmd.arguments[from].is_last && !options_ended)))
      ++from;
    return from;
  }

  // After `--`, the positional declared `last()`, if any.
  static const Arg* last_positional(const Command& cmd) {
    for (const Arg& a : cmd.arguments)
      if (a.is_last && a.is_positional()) return &a;
    return nullptr;
  }

  // Matches the words of `cmd` from `start`. Returns the index at which the
  // selected sub-command's words begin, or kDone.
  // Inlined into `run`, its one caller: a call per level would return its
  // result through memory.
  [[gnu::always_inline]] Result<std::size_t> match_command(const Command& cmd, std::size_t start) {
    // The openings computed for these arguments, when they serve them. They
    // are made only for an array the checks passed, which holds at most
    // kMaxArgsPerCommand arguments; other arguments are counted here.
    const ArgOpenings* const openings = serves(cmd.argument_table(), cmd.arguments) ? cmd.argument_table() : nullptr;
    if (openings == nullptr && cmd.arguments.size() > kMaxArgsPerCommand)
      return fault([=, this, &cmd] { return too_many_arguments(walked(), cmd.arguments.size()); });
    if (!out_.open(cmd.arguments, openings))
      return fault([=, this] { return too_many_on_path(walked()); });
    openings_ = openings;
    // Variables to read and relations to check: most commands have none.
    const bool after_rules = has_after_rules(cmd, openings);
    if (after_rules || !cmd.groups.empty()) [[unlikely]]
      levels_with_relations_ |= 1u << (depth_ - 1);
    std::size_t next_positional = 0;
    bool options_ended = false;
    [[maybe_unused]] bool given_any = false;
    ArgMatch* trailing = nullptr;

    for (std::size_t i = start; i < end(); ++i) {
      const std::string_view word = words_[i];
      if (trailing != nullptr) {
        if (!accepts(*trailing_arg_, word))
          return fault([=, this] { return invalid_value(walked(), i, *trailing_arg_, word); });
        trailing->list_end = static_cast<std::uint32_t>(i + 1);
        continue;
      }
      if (!options_ended && word.size() >= 2 && word[0] == '-') {
        if (looks_like_option(word)) {
          if (same_name(word, "--")) {
            options_ended = true;
            continue;
          }
          // A negative number where a signed number is expected is a value.
          if (!is_negative_number(word) || !wants_number(cmd, next_positional, options_ended)) {
            auto consumed = word[1] == '-' ? match_long(cmd, i) : match_short(cmd, i);
            if (!consumed) return std::unexpected(std::move(consumed.error()));
            i = *consumed;
            given_any = true;
            continue;
          }
        } else if (is_digit(word[1]) && declares_short(cmd, word[1])) [[unlikely]] {
          // `-1` where a digit names an option (ls -1).
          auto consumed = match_short(cmd, i);
          if (!consumed) return std::unexpected(std::move(consumed.error()));
          i = *consumed;
          given_any = true;
          continue;
        }
      }
      if (cmd.has_subcommands()) {
        if (options_ended) return fault([=, this] { return unexpected_argument(walked(), i); });
        if (same_name(word, "help")) return help_command(i + 1);
        const std::size_t index = find_subcommand(cmd, word);
        if (index == SubcommandIndex::npos)
          return fault([=, this, &cmd] { return unknown_subcommand(walked(), cmd, i); });
        if (index >= cmd.subcommands.size()) return fault([=, this, &cmd] { return stale_index(walked(), cmd); });
        if (depth_ == kMaxDepth) return fault([=, this] { return too_deep(walked()); });
        const Command* sub = &cmd.subcommands[index];
        // This command's own arguments end where the sub-command begins. Its
        // variables and an argument still missing are checked once the words
        // below are read, as the root's are after its words: help, the
        // version and a mistaken word answer first (`tool sub --help` as
        // `tool --help` does). Completion walks on below as the parser does.
        if constexpr (!kCompleting) {
          if (!arguments_complete(cmd, openings)) [[unlikely]]
            levels_incomplete_ |= 1u << (depth_ - 1);
        }
        out_.select(sub->name, index);
        path_[depth_++] = sub;
        return i + 1;
      }
      // A positional word. After `--`, a positional declared `last()` takes it.
      const Arg* last = options_ended ? last_positional(cmd) : nullptr;
      std::size_t at;
      if (last == nullptr) [[likely]] {
        next_positional = next_positional_from(cmd, next_positional, options_ended);
        if (next_positional == cmd.arguments.size())
          return fault([=, this] { return unexpected_argument(walked(), i); });
        at = next_positional;
      } else {
        at = static_cast<std::size_t>(last - cmd.arguments.data());
      }
      const Arg& arg = cmd.arguments[at];
      ArgMatch& slot = out_.innermost_slot(at);
      if (!accepts(arg, word)) return fault([=, this, &arg] { return invalid_value(walked(), i, arg, word); });
      if (arg.kind == ArgKind::kTrailing) {
        if (slot.source != Source::kCommandLine) {
          slot.source = Source::kCommandLine;
          slot.is_list = true;
          slot.list_begin = static_cast<std::uint32_t>(i);
        }
        slot.list_end = static_cast<std::uint32_t>(i + 1);
        trailing = &slot;
        trailing_arg_ = &arg;
      } else if (arg.kind == ArgKind::kAppend) {
        out_.append_value(slot, word);
        slot.source = Source::kCommandLine;
        slot.word = static_cast<std::uint32_t>(i);
      } else {
        if (slot.source == Source::kCommandLine)  // only a `last()` positional comes here twice
          return fault([=, this] { return unexpected_argument(walked(), i); });
        store(slot, arg, word, i);
        if (last == nullptr) ++next_positional;
      }
      given_any = true;
    }
    if constexpr (kCompleting) {
      return at_cursor(cmd, options_ended, trailing != nullptr, next_positional);
    } else {
      if (auto error = finish(cmd, given_any)) return std::unexpected(std::move(*error));
      if (after_rules) [[unlikely]]
        if (auto error = read_environment(walked(), out_, env_, depth_ - 1))
          return std::unexpected(std::move(*error));
      if (!arguments_complete(cmd, openings)) return std::unexpected(missing_arguments(depth_ - 1));
      return kDone;
    }
  }

  // Whether the positional a word would fill next takes a signed number.
  static bool wants_number(const Command& cmd, std::size_t next_positional, bool options_ended) {
    const std::size_t at = next_positional_from(cmd, next_positional, options_ended);
    return at < cmd.arguments.size() && is_signed_type(cmd.arguments[at].type);
  }

  // Completing: whether `arg`, whose match is `slot`, was given and may not
  // be given again. Repeated options, counts and negatable flags may.
  static bool given_for_good(const Arg& arg, const ArgMatch& slot) {
    return arg.kind != ArgKind::kAppend && arg.kind != ArgKind::kCount && !arg.is_negatable &&
           slot.source == Source::kCommandLine;
  }

  // The match slot of `arg`, an argument of `cmd`: slots are added in
  // declaration order.
  ArgMatch& slot_of(const Command& cmd, const Arg& arg) {
    return out_.innermost_slot(static_cast<std::size_t>(&arg - cmd.arguments.data()));
  }
  ArgMatch& slot_of(const Found& found) { return out_.slot_at(found.level, found.index); }

  // The argument an option word names: one of `cmd`'s own, or a global one
  // declared above it. A long name is found in the table of `cmd`'s long
  // names when its arguments have one (`--no-` names included); else the
  // command's own arguments are searched as `find_option` does, by
  // position, so that the slot's index comes with the argument.
  [[gnu::always_inline]] Found lookup(const Command& cmd, const OptionWord& option) const {
    const std::span<const Arg> args = cmd.arguments;
    if (option.is_long && openings_ != nullptr) [[likely]] {
      const LongNames::Hit hit = openings_->long_names.find(option.name);
      if (hit.index != LongNames::Hit::npos) [[likely]]
        return {&args[hit.index], depth_ - 1, hit.negated, hit.index};
      return lookup_global(option);
    }
    for (std::size_t k = 0; k < args.size(); ++k)
      if (names_arg(args[k], option)) return {&args[k], depth_ - 1, false, k};
    return lookup_further(cmd, option);
  }

  // Options are matched in words, but a word of short options blames one
  // letter of it, and a value attached to a letter the letter and the rest.
  WordPart to_end(std::size_t i, WordPart letter) const {
    return letter.length == 0 ? letter : WordPart{letter.offset, words_[i].size() - letter.offset};
  }

  // After the last word of `cmd`, no sub-command selected: help on empty
  // input or a missing sub-command. The arguments are checked after it.
  std::optional<Error> finish(const Command& cmd, bool given_any) {
    if (cmd.help_on_empty && !given_any) return help_on_empty(walked());
    if (cmd.has_subcommands() && cmd.subcommand_required) return subcommand_required(walked());
    return std::nullopt;
  }

  // Whether some argument of `cmd` reads a variable or names a relation.
  [[gnu::always_inline]] static bool has_after_rules(const Command& cmd, const ArgOpenings* openings) {
    if (openings != nullptr) [[likely]]
      return !openings->after_rules.empty();
    if (cmd.arguments.empty()) return false;
    return std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                       [](const Arg& a) { return argwright::has_after_rules(a); });
  }

  // Whether every argument of `cmd` that must get a value got one. Slots
  // open holding their defaults (see Matches::open), so what is left to
  // find is an argument that `must_be_given` and was not.
  // Whether every argument of `cmd`, the innermost command, that must be
  // given was.
  [[gnu::always_inline]] bool arguments_complete(const Command& cmd, const ArgOpenings* openings) {
    if (openings != nullptr) [[likely]] {
      for (const std::uint16_t a : openings->must_give)
        if (out_.innermost_slot(a).source == Source::kAbsent) return false;
      return true;
    }
    for (std::size_t a = 0; a < cmd.arguments.size(); ++a)
      if (must_be_given(cmd.arguments[a]) && out_.innermost_slot(a).source == Source::kAbsent) return false;
    return true;
  }
  // The same for the command at `level`, after the words.
  bool arguments_complete_at(std::size_t level) {
    const std::span<const Arg> args = path_[level]->arguments;
    for (std::size_t a = 0; a < args.size(); ++a)
      if (must_be_given(args[a]) && out_.slot_at(level, a).source == Source::kAbsent) return false;
    return true;
  }

  // Only after `arguments_complete` said no for the command at `level`: the
  // error, built apart from the check so that a parse that succeeds never
  // makes room for one.
  [[gnu::cold, gnu::noinline]] Error missing_arguments(std::size_t level) {
    return detail::missing_arguments(walked(), out_, level);
  }

  // Options and the values they take (see "argwright/walk/walker_options.hpp").
  bool declares_short(const Command& cmd, char c) const;
  [[gnu::noinline]] Found lookup_further(const Command& cmd, const OptionWord& option) const;
  [[gnu::noinline]] Found lookup_global(const OptionWord& option) const;
  Result<std::size_t> match_long(const Command& cmd, std::size_t i);
  Result<std::size_t> match_short(const Command& cmd, std::size_t i);
  [[gnu::cold, gnu::noinline]] Result<std::size_t> match_cluster(const Command& cmd, std::size_t i);
  Result<std::size_t> take_value(const Command& cmd, const Found& found, std::size_t i,
                                 std::optional<std::string_view> attached, WordPart letter = {});

  // The words after `help` (see "argwright/walk/walker_help.hpp").
  Result<std::size_t> help_command(std::size_t start);

  // Completing: what the word under the cursor may be (see
  // "argwright/walk/walker_cursor.hpp").
  Result<std::size_t> at_cursor(const Command& cmd, bool options_ended, bool in_list, std::size_t next_positional);
  void stop_at_value(const Command& cmd, const Arg& arg, std::size_t offset);

  // After the words: the checks left for each command, from the innermost
  // up (see `run`); the innermost's variables and required arguments were
  // checked where its words ended.
  [[gnu::cold, gnu::noinline]] std::optional<Error> check_after_words();

  // What an error is built from: the words and the commands walked through.
  Walked walked() const { return {words_, std::span<const Command* const>(path_.data(), depth_)}; }

  ArgList words_;
  Matches& out_;
  const Environment& env_;
  std::array<const Command*, kMaxDepth> path_;  // only [0, depth_) are set
  std::size_t depth_ = 1;
  // A bit per level whose command has variables or relations, and one per
  // level above the innermost that misses an argument it must be given.
  static_assert(kMaxDepth <= 32);
  unsigned levels_with_relations_ = 0;
  unsigned levels_incomplete_ = 0;
  const Arg* trailing_arg_ = nullptr;
  // The compiled tables of the innermost command's arguments, when they
  // serve them.
  const ArgOpenings* openings_ = nullptr;
  // Completing: where the walk stopped, and whether taking a value did.
  // (A parse has no cursor: its place is empty, so that it costs nothing to build.)
  struct NoPlace {};
  [[no_unique_address]] std::conditional_t<kCompleting, CursorPlace, NoPlace> place_{};
  bool stopped_ = false;
};

// After the words: the checks left for each command, from the innermost
// up (see `run`); the innermost's variables and required arguments were
// checked where its words ended.
template <bool kCompleting>
auto Parser<kCompleting>::check_after_words() -> std::optional<Error> {
  for (std::size_t level = depth_ - 1; level-- > 0;) {
    const unsigned bit = 1u << level;
    if ((levels_with_relations_ & bit) != 0)
      if (auto error = read_environment(walked(), out_, env_, level)) return error;
    // A variable may have given what was missing where the words ended.
    if ((levels_incomplete_ & bit) != 0 && !arguments_complete_at(level)) return missing_arguments(level);
  }
  for (std::size_t level = depth_; level-- > 0;)
    if ((levels_with_relations_ & (1u << level)) != 0)
      if (auto error = check_relations(walked(), out_, level)) return error;
  return std::nullopt;
}

}  // namespace argwright::detail
