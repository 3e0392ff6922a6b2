#include "argwright/walk/parser.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "argwright/check/builtin_commands.hpp"
#include "argwright/grammar/word_rules.hpp"
#include "argwright/values/value.hpp"
#include "argwright/walk/after_words.hpp"
#include "argwright/walk/value_words.hpp"
#include "argwright/walk/walk_errors.hpp"

namespace argwright {
namespace {

using detail::accepts;
using detail::store;

// The sub-command of `parent` that `selected` holds the matches of: the one
// at the index the parser kept, once its name confirms it, else the one of
// that name (matches hold names, never aliases), or null.
const Command* selected_subcommand(const Command& parent, MatchesView selected) {
  const std::size_t index = selected.index();
  if (index < parent.subcommands.size() && same_name(parent.subcommands[index].name, selected.name()))
    return &parent.subcommands[index];
  for (const Command& sub : parent.subcommands)
    if (same_name(sub.name, selected.name())) return &sub;
  return nullptr;
}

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

  // Whether an option word of `cmd` (or a global one above it) has the
  // short name `c`: only such a word starting with a digit is an option.
  bool declares_short(const Command& cmd, char c) const {
    const OptionWord letter{std::string_view(&c, 1), std::nullopt, false};
    return static_cast<bool>(lookup(cmd, letter));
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
      return fault([=, this, &cmd] { return detail::too_many_arguments(walked(), cmd.arguments.size()); });
    if (!out_.open(cmd.arguments, openings))
      return fault([=, this] { return detail::too_many_on_path(walked()); });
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
          return fault([=, this] { return detail::invalid_value(walked(), i, *trailing_arg_, word); });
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
        if (options_ended) return fault([=, this] { return detail::unexpected_argument(walked(), i); });
        if (same_name(word, "help")) return help_command(i + 1);
        const std::size_t index = find_subcommand(cmd, word);
        if (index == SubcommandIndex::npos) return fault([=, this, &cmd] { return detail::unknown_subcommand(walked(), cmd, i); });
        if (index >= cmd.subcommands.size()) return fault([=, this, &cmd] { return detail::stale_index(walked(), cmd); });
        if (depth_ == kMaxDepth) return fault([=, this] { return detail::too_deep(walked()); });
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
          return fault([=, this] { return detail::unexpected_argument(walked(), i); });
        at = next_positional;
      } else {
        at = static_cast<std::size_t>(last - cmd.arguments.data());
      }
      const Arg& arg = cmd.arguments[at];
      ArgMatch& slot = out_.innermost_slot(at);
      if (!accepts(arg, word)) return fault([=, this, &arg] { return detail::invalid_value(walked(), i, arg, word); });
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
          return fault([=, this] { return detail::unexpected_argument(walked(), i); });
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
        if (auto error = detail::read_environment(walked(), out_, env_, depth_ - 1))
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

  // Completing, after the words of `cmd` before the cursor: what the word
  // under it may be, unless taking an option's value stopped the walk there.
  Result<std::size_t> at_cursor(const Command& cmd, bool options_ended, bool in_list, std::size_t next_positional) {
    if (stopped_) return kDone;
    const std::size_t i = end();
    const std::string_view word = words_[i];
    place_.command = &cmd;
    place_.options_ended = options_ended;
    if (in_list) {
      place_.kind = CursorPlace::Kind::kValue;
      place_.arg = trailing_arg_;
    } else if (!options_ended && word.starts_with('-')) {
      // A name being typed (`-`, `-x`, `--`, `--na`), or a value attached
      // to an option, which `take_value` finds as it reads the word.
      if (word.size() <= 2 || (word[1] == '-' && word.find('=') == std::string_view::npos)) {
        place_.kind = CursorPlace::Kind::kOptionName;
        for (std::size_t a = 0; a < cmd.arguments.size(); ++a)
          if (given_for_good(cmd.arguments[a], slot_of(cmd, cmd.arguments[a]))) place_.given.set(a);
        // The global options of the commands above, whose slots are theirs.
        place_.above_count = depth_ - 1;
        for (std::size_t level = 0; level + 1 < depth_; ++level) {
          const Command& owner = *path_[level];
          place_.above[level] = &owner;
          for (std::size_t a = 0; a < owner.arguments.size(); ++a)
            if (owner.arguments[a].is_global && given_for_good(owner.arguments[a], out_.slot_at(level, a)))
              place_.above_given[level].set(a);
        }
      } else if (auto taken = word[1] == '-' ? match_long(cmd, i) : match_short(cmd, i); !taken) {
        return std::unexpected(taken.error());
      }
    } else if (cmd.has_subcommands()) {
      if (!options_ended) {
        place_.kind = CursorPlace::Kind::kSubcommand;
        place_.help_named = true;
      }
    } else {
      const Arg* last = options_ended ? last_positional(cmd) : nullptr;
      const std::size_t at = next_positional_from(cmd, next_positional, options_ended);
      // A positional declared last() takes one word, unless it is a list:
      // the parser refuses a second one.
      const bool last_taken =
          last != nullptr && !last->is_list() && slot_of(cmd, *last).source == Source::kCommandLine;
      if (!last_taken && (last != nullptr || at < cmd.arguments.size())) {
        place_.kind = CursorPlace::Kind::kValue;
        place_.arg = last != nullptr ? last : &cmd.arguments[at];
        place_.options_read = !options_ended;
        for (char d = '0'; d <= '9'; ++d)
          if (declares_short(cmd, d)) place_.digit_options.set(static_cast<std::size_t>(d - '0'));
      }
    }
    return kDone;
  }

  // Completing: whether `arg`, whose match is `slot`, was given and may not
  // be given again. Repeated options, counts and negatable flags may.
  static bool given_for_good(const Arg& arg, const ArgMatch& slot) {
    return arg.kind != ArgKind::kAppend && arg.kind != ArgKind::kCount && !arg.is_negatable &&
           slot.source == Source::kCommandLine;
  }

  // Completing: the walk ends at the cursor with `arg`'s value due there,
  // from `offset` of the word on.
  void stop_at_value(const Command& cmd, const Arg& arg, std::size_t offset) {
    stopped_ = true;
    place_.kind = CursorPlace::Kind::kValue;
    place_.command = &cmd;
    place_.arg = &arg;
    place_.value_offset = offset;
    place_.options_read = offset == 0 && !arg.takes_hyphen_values;
  }

  // The match slot of `arg`, an argument of `cmd`: slots are added in
  // declaration order.
  ArgMatch& slot_of(const Command& cmd, const Arg& arg) {
    return out_.innermost_slot(static_cast<std::size_t>(&arg - cmd.arguments.data()));
  }
  ArgMatch& slot_of(const Found& found) { return out_.slot_at(found.level, found.index); }

  // The argument an option word names: one of `cmd`'s own, or a global one
  // declared above it.
  // The command's own arguments are searched as `find_option` does, by
  // position, so that the slot's index comes with the argument.
  [[gnu::always_inline]] Found lookup(const Command& cmd, const OptionWord& option) const {
    const std::span<const Arg> args = cmd.arguments;
    for (std::size_t k = 0; k < args.size(); ++k)
      if (names_arg(args[k], option)) return {&args[k], depth_ - 1, false, k};
    return lookup_further(cmd, option);
  }
  [[gnu::noinline]] Found lookup_further(const Command& cmd, const OptionWord& option) const {
    const auto found = [](const Arg& a, const Command& owner, std::size_t level, bool negated) {
      return Found{&a, level, negated, static_cast<std::size_t>(&a - owner.arguments.data())};
    };
    if (const Arg* a = find_negated(cmd, option)) return found(*a, cmd, depth_ - 1, true);
    for (std::size_t level = depth_ - 1; level-- > 0;) {
      const Command& owner = *path_[level];
      for (const Arg& a : owner.arguments) {
        if (!a.is_global) continue;
        if (names_arg(a, option)) return found(a, owner, level, false);
        if (a.is_negatable && option.is_long && option.name.starts_with("no-") &&
            names_arg(a, OptionWord{option.name.substr(3), std::nullopt, true}))
          return found(a, owner, level, true);
      }
    }
    return {};
  }

  // `--name`, `--name=value` or `--name value`. Returns the last index consumed.
  Result<std::size_t> match_long(const Command& cmd, std::size_t i) {
    const OptionWord option = split_option(words_[i]);
    const std::string_view name = option.name;
    const std::optional<std::string_view> inline_value = option.value;

    const Found found = lookup(cmd, option);
    if (found) [[likely]]
      return take_value(cmd, found, i, inline_value);
    if (is_help_option(option) || is_version_option(cmd, option)) {
      if (inline_value)
        return fault([=, this] {
          return detail::unexpected_value(walked(), i, "--" + std::string(name), *inline_value);
        });
      return fault([=, this] { return name == "help" ? detail::help_shown(walked()) : detail::version_shown(walked()); });
    }
    return fault([=, this, &cmd] { return detail::unknown_option(walked(), cmd, i, name); });
  }

  // `-x`, `-xvalue`, `-x=value` or `-x value`, or a flag followed by more
  // short options (see `match_cluster`). Returns the last index consumed.
  Result<std::size_t> match_short(const Command& cmd, std::size_t i) {
    const std::string_view word = words_[i];
    const OptionWord option = split_option(word);
    const std::optional<std::string_view> attached = option.value;
    const Found found = lookup(cmd, option);
    if (!found) {
      if (is_help_option(option) || is_version_option(cmd, option)) {
        // `-hV`: help and version end the parse at the first of them, whatever follows.
        if (attached && word[2] == '=')
          return fault([=, this] {
            return detail::unexpected_value(walked(), i, std::string(word.substr(0, 2)), *attached);
          });
        return fault([=, this] {
          return is_help_option(option) ? detail::help_shown(walked()) : detail::version_shown(walked());
        });
      }
      // A letter no argument declares, the NUL byte included, is unknown;
      // in a word of several letters, that letter is blamed.
      if (attached && word[2] != '=')
        return fault([=, this, &cmd] { return detail::unknown_letter(walked(), cmd, i, 1); });
      return fault([=, this, &cmd] { return detail::unknown_option(walked(), cmd, i, {}); });
    }
    if (attached && !found.arg->takes_value() && word[2] != '=') return match_cluster(cmd, i);
    return take_value(cmd, found, i, attached);
  }

  // `-abc`, `-abo value`, `-aboVALUE`, `-abo=VALUE`: short options run
  // together, read a letter at a time by the rules of `attached_value`. Only
  // a word whose first letter is a flag with more letters after it comes
  // here. Errors blame the letter at fault. Returns the last index consumed.
  [[gnu::cold, gnu::noinline]] Result<std::size_t> match_cluster(const Command& cmd, std::size_t i) {
    const std::string_view word = words_[i];
    for (std::size_t pos = 1; pos < word.size(); ++pos) {
      const OptionWord option = short_letter(word, pos);
      const WordPart letter{pos, 1};
      const Found found = lookup(cmd, option);
      if (!found) {
        if (is_help_option(option) || is_version_option(cmd, option)) {
          if (const auto value = attached_value(word, pos, false))
            return fault([=, this] {
              return detail::unexpected_value(walked(), i, "-" + std::string(option.name), *value, to_end(i, letter));
            });
          return fault([=, this] {
            return is_help_option(option) ? detail::help_shown(walked()) : detail::version_shown(walked());
          });
        }
        return fault([=, this, &cmd] { return detail::unknown_letter(walked(), cmd, i, pos); });
      }
      const auto value = attached_value(word, pos, found.arg->takes_value());
      auto taken = take_value(cmd, found, i, value, letter);
      // An option that takes a value, or a flag given one, ends the word.
      if (!taken || found.arg->takes_value() || value) return taken;
    }
    return i;
  }

  // Options are matched in words, but a word of short options blames one
  // letter of it, and a value attached to a letter the letter and the rest.
  WordPart to_end(std::size_t i, WordPart letter) const {
    return letter.length == 0 ? letter : WordPart{letter.offset, words_[i].size() - letter.offset};
  }

  Result<std::size_t> take_value(const Command& cmd, const Found& found, std::size_t i,
                                 std::optional<std::string_view> attached, WordPart letter = {}) {
    const Arg& arg = *found.arg;
    ArgMatch& slot = slot_of(found);
    if (!arg.takes_value()) {
      if (arg.kind == ArgKind::kSetTrue && arg.type != ValueType::kFlag)
        return fault([=, this, &arg] { return detail::flag_not_flag_type(walked(), arg); });
      if (attached)
        return fault([=, this, &arg] {
          return detail::unexpected_value(walked(), i, describe_arg(arg), *attached, to_end(i, letter));
        });
      if (arg.kind == ArgKind::kCount) {
        // A count stops at the largest that every count field holds.
        if (slot.number < std::numeric_limits<std::uint32_t>::max()) ++slot.number;
      } else {
        if (slot.source == Source::kCommandLine && !arg.is_negatable)
          return fault([=, this, &arg] { return detail::used_twice(walked(), arg, i, letter); });
        slot.flag = !found.negated;
      }
      slot.source = Source::kCommandLine;
      slot.word = static_cast<std::uint32_t>(i);
      return i;
    }
    if (arg.kind != ArgKind::kAppend && slot.source == Source::kCommandLine)
      return fault([=, this, &arg] { return detail::used_twice(walked(), arg, i, letter); });
    if constexpr (kCompleting) {
      // The value is due at the cursor: attached to the option word under
      // it, or the word after the option.
      if (i == end()) {
        if (attached) stop_at_value(cmd, arg, words_[i].size() - attached->size());
        return i;
      }
      if (!attached && !arg.has_missing_value && i + 1 == end()) {
        stop_at_value(cmd, arg, 0);
        return i + 1;
      }
    } else {
      (void)cmd;
    }
    std::size_t last = i;
    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (arg.has_missing_value) {
      value = arg.missing_text;
    } else if (i + 1 < words_.size() &&
               (!looks_like_option(words_[i + 1]) || arg.takes_hyphen_values ||
                (is_signed_type(arg.type) && is_negative_number(words_[i + 1])))) {
      value = words_[++last];
    } else {
      return fault([=, this, &arg] { return detail::value_missing(walked(), arg, i, letter); });
    }
    if (!accepts(arg, value))
      return fault([=, this, &arg] {
        return detail::invalid_value(walked(), last, arg, value, last == i ? to_end(i, letter) : WordPart{});
      });
    if (arg.kind == ArgKind::kAppend) {
      out_.append_value(slot, value);
      slot.source = Source::kCommandLine;
      slot.word = static_cast<std::uint32_t>(last);
    } else {
      store(slot, arg, value, last);
    }
    return last;
  }

  // After the last word of `cmd`, no sub-command selected: help on empty
  // input or a missing sub-command. The arguments are checked after it.
  std::optional<Error> finish(const Command& cmd, bool given_any) {
    if (cmd.help_on_empty && !given_any) return detail::help_on_empty(walked());
    if (cmd.has_subcommands() && cmd.subcommand_required) return detail::subcommand_required(walked());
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
  // After the words: the checks left for each command, from the innermost
  // up (see `run`); the innermost's variables and required arguments were
  // checked where its words ended.
  [[gnu::cold, gnu::noinline]] std::optional<Error> check_after_words() {
    for (std::size_t level = depth_ - 1; level-- > 0;) {
      const unsigned bit = 1u << level;
      if ((levels_with_relations_ & bit) != 0)
        if (auto error = detail::read_environment(walked(), out_, env_, level)) return error;
      // A variable may have given what was missing where the words ended.
      if ((levels_incomplete_ & bit) != 0 && !arguments_complete_at(level)) return missing_arguments(level);
    }
    for (std::size_t level = depth_; level-- > 0;)
      if ((levels_with_relations_ & (1u << level)) != 0)
        if (auto error = detail::check_relations(walked(), out_, level)) return error;
    return std::nullopt;
  }

  // `help [COMMAND]...` from `start`: the help of the command the words name
  // below the current one, which the walk's path takes on. Each word must
  // name a sub-command of the one before it; `help` names the help command,
  // which has none. -h or --help among the words asks for the help command's
  // own help, as `--help` does on any command.
  Result<std::size_t> help_command(std::size_t start) {
    for (std::size_t i = start; i < end(); ++i) {
      if (words_[i] != "-h" && words_[i] != "--help") continue;
      return fault([&] { return detail::help_command_help(walked()); });
    }
    for (std::size_t i = start; i < end(); ++i) {
      const std::string_view word = words_[i];
      const Command& current = *path_[depth_ - 1];
      if (word == kHelpCommand.name && current.has_subcommands() && depth_ < kMaxDepth) {
        path_[depth_++] = &kHelpCommand;
        continue;
      }
      const std::size_t index = find_subcommand(current, word);
      if (index != SubcommandIndex::npos && index >= current.subcommands.size())
        return fault([&] { return detail::stale_index(walked(), current); });
      if (index != SubcommandIndex::npos && depth_ == kMaxDepth) return fault([&] { return detail::too_deep(walked()); });
      if (index == SubcommandIndex::npos) return fault([&] { return detail::unknown_subcommand(walked(), current, i); });
      path_[depth_++] = &current.subcommands[index];
    }
    if constexpr (kCompleting) {
      const Command& current = *path_[depth_ - 1];
      place_.kind = CursorPlace::Kind::kHelpTopic;
      place_.command = &current;
      place_.help_named = current.has_subcommands() && depth_ < kMaxDepth;
      return kDone;
    } else {
      return fault([&] { return detail::help_shown(walked()); });
    }
  }

  // What an error is built from: the words and the commands walked through.
  detail::Walked walked() const { return {words_, std::span<const Command* const>(path_.data(), depth_)}; }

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
  // Completing: where the walk stopped, and whether taking a value did.
  // (A parse has no cursor: its place is empty, so that it costs nothing to build.)
  struct NoPlace {};
  [[no_unique_address]] std::conditional_t<kCompleting, CursorPlace, NoPlace> place_{};
  bool stopped_ = false;
};

}  // namespace

std::expected<void, Error> parse(const Command& root, ArgList words, Matches& out, const Environment& env) {
  return Parser<false>(root, words, out, env).run();
}

CursorPlace walk_to_cursor(const Command& root, ArgList words) {
  if (words.size() < 2) return {};
  Matches matches;
  const Environment no_variables;
  Parser<true> walk(root, words, matches, no_variables);
  if (!walk.run()) return {};
  return walk.place();
}

Error format_error(const Command& root, std::string_view first_word, ErrorKind kind, std::string detail) {
  CommandPath path;
  path.program = program_name(first_word, root.name);
  path.push(root);
  return Error::usage(kind, std::move(detail), std::move(path));
}

Error format_error(const Command& root, const Matches& matches, std::size_t level, ErrorKind kind,
                   std::string detail) {
  const ArgList words = matches.words();
  CommandPath path;
  path.program = program_name(words.empty() ? std::string_view{} : words[0], root.name);
  path.push(root);
  std::optional<MatchesView> selected = matches.root();
  for (std::size_t depth = 0; depth < level; ++depth) {
    selected = selected->subcommand();
    if (!selected) break;
    const Command* sub = selected_subcommand(path.leaf(), *selected);
    if (sub == nullptr) break;
    path.push(*sub);
  }
  return Error::usage(kind, std::move(detail), std::move(path));
}

}  // namespace argwright
