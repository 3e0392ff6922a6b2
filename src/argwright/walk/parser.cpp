#include "argwright/walk/parser.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "argwright/text/escape.hpp"
#include "argwright/walk/suggest.hpp"
#include "argwright/text/utf8.hpp"
#include "argwright/values/value.hpp"
#include "argwright/grammar/word_rules.hpp"

namespace argwright {
namespace {

std::string quote_word(std::string_view word) { return "'" + display_word(word) + "'"; }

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
      return fault([=, this, &cmd] {
        return grammar_invalid("'" + command_name() + "' declares " + std::to_string(cmd.arguments.size()) +
                               " arguments, more than the " + std::to_string(kMaxArgsPerCommand) +
                               " the parser can match");
      });
    if (!out_.open(cmd.arguments, openings))
      return fault([=, this] {
        return grammar_invalid("the commands of '" + command_name() + "' declare more than the " +
                               std::to_string(kMaxArgsOnPath) + " arguments along one path the parser can match");
      });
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
          return fault([=, this] { return invalid_value(i, *trailing_arg_, word); });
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
        if (options_ended) return fault([=, this] { return unexpected_argument(i); });
        if (same_name(word, "help")) return help_command(i + 1);
        const std::size_t index = find_subcommand(cmd, word);
        if (index == SubcommandIndex::npos) return fault([=, this, &cmd] { return unknown_subcommand(cmd, i); });
        if (index >= cmd.subcommands.size()) return fault([=, this, &cmd] { return stale_index(cmd); });
        if (depth_ == kMaxDepth) return fault([=, this] { return too_deep(path()); });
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
        if (next_positional == cmd.arguments.size()) return fault([=, this] { return unexpected_argument(i); });
        at = next_positional;
      } else {
        at = static_cast<std::size_t>(last - cmd.arguments.data());
      }
      const Arg& arg = cmd.arguments[at];
      ArgMatch& slot = out_.innermost_slot(at);
      if (!accepts(arg, word)) return fault([=, this, &arg] { return invalid_value(i, arg, word); });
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
          return fault([=, this] { return unexpected_argument(i); });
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
        if (auto error = read_environment(cmd, depth_ - 1)) return std::unexpected(std::move(*error));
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

  // Whether `word` is a value of `arg`: of its type, one of its choices,
  // and read by its codec. Only when not is the reason worked out (see
  // `invalid_value`).
  [[gnu::always_inline]] static bool accepts(const Arg& arg, std::string_view word) {
    if (!is_of_type(arg.type, word)) [[unlikely]]
      return false;
    if (!arg.choice_list.empty() || arg.codec != nullptr) [[unlikely]]
      return accepts_beyond_type(arg, word);
    return true;
  }
  // `value_problem(type, word).empty()`, with text, the type of most
  // values, checked inline: its ASCII test is a few instructions, and the
  // call with its switch over every type costs more than it.
  [[gnu::always_inline]] static bool is_of_type(ValueType type, std::string_view word) {
    if (type == ValueType::kText) [[likely]]
      return is_ascii(word) || utf8::is_valid(word);
    return value_problem(type, word).empty();
  }
  [[gnu::noinline]] static bool accepts_beyond_type(const Arg& arg, std::string_view word) {
    if (!arg.is_choice(word)) return false;
    std::string why;
    return arg.codec == nullptr || arg.codec->check(word, why);
  }

  // Stores a value that `accepts` took.
  [[gnu::always_inline]] static void store(ArgMatch& slot, const Arg& arg, std::string_view word, std::size_t i) {
    slot.source = Source::kCommandLine;
    slot.word = static_cast<std::uint32_t>(i);
    switch (arg.type) {
      case ValueType::kU64:
      case ValueType::kU32: slot.number = *parse_unsigned(word, max_of(arg.type)); break;
      case ValueType::kI64:
      case ValueType::kI32: slot.number = static_cast<std::uint64_t>(*parse_signed(word, max_of(arg.type))); break;
      case ValueType::kFlag: slot.flag = true; break;
      default: slot.text = word; break;
    }
    if (!arg.choice_list.empty()) [[unlikely]]
      store_choice(slot, arg, word);
  }
  // A choice is kept as its word too, and one of another type than an
  // integer as its position among the choices (an enum's enumerator).
  [[gnu::noinline]] static void store_choice(ArgMatch& slot, const Arg& arg, std::string_view word) {
    slot.text = word;
    if (is_integer_type(arg.type)) return;
    for (std::size_t c = 0; c < arg.choice_list.size(); ++c)
      if (arg.choice_list[c] == word) slot.number = c;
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
        return fault([=, this] { return unexpected_value(i, "--" + std::string(name), *inline_value); });
      return fault([=, this] {
        return name == "help" ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
      });
    }
    return fault([=, this, &cmd] { return unknown_option(cmd, i, name); });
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
          return fault([=, this] { return unexpected_value(i, std::string(word.substr(0, 2)), *attached); });
        return fault([=, this] {
          return is_help_option(option) ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
        });
      }
      // A letter no argument declares, the NUL byte included, is unknown;
      // in a word of several letters, that letter is blamed.
      if (attached && word[2] != '=') return fault([=, this, &cmd] { return unknown_letter(cmd, i, 1); });
      return fault([=, this, &cmd] { return unknown_option(cmd, i, {}); });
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
              return unexpected_value(i, "-" + std::string(option.name), *value, to_end(i, letter));
            });
          return fault([=, this] {
            return is_help_option(option) ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
          });
        }
        return fault([=, this, &cmd] { return unknown_letter(cmd, i, pos); });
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

  Error used_twice(const Arg& arg, std::size_t i, WordPart letter) {
    return Error::usage(ErrorKind::ArgumentNotRecognized,
                        "the argument '" + describe_arg(arg) + "' cannot be used multiple times", path(), i, words_,
                        letter);
  }

  Result<std::size_t> take_value(const Command& cmd, const Found& found, std::size_t i,
                                 std::optional<std::string_view> attached, WordPart letter = {}) {
    const Arg& arg = *found.arg;
    ArgMatch& slot = slot_of(found);
    if (!arg.takes_value()) {
      if (arg.kind == ArgKind::kSetTrue && arg.type != ValueType::kFlag)
        return fault([=, this, &arg] {
          return grammar_invalid("'" + describe_arg(arg) + "' of '" + command_name() +
                                 "' takes no value, but its type is not a flag");
        });
      if (attached)
        return fault([=, this, &arg] { return unexpected_value(i, describe_arg(arg), *attached, to_end(i, letter)); });
      if (arg.kind == ArgKind::kCount) {
        // A count stops at the largest that every count field holds.
        if (slot.number < std::numeric_limits<std::uint32_t>::max()) ++slot.number;
      } else {
        if (slot.source == Source::kCommandLine && !arg.is_negatable)
          return fault([=, this, &arg] { return used_twice(arg, i, letter); });
        slot.flag = !found.negated;
      }
      slot.source = Source::kCommandLine;
      slot.word = static_cast<std::uint32_t>(i);
      return i;
    }
    if (arg.kind != ArgKind::kAppend && slot.source == Source::kCommandLine)
      return fault([=, this, &arg] { return used_twice(arg, i, letter); });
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
      return fault([=, this, &arg] {
        Error e = Error::usage(ErrorKind::ValueInvalid,
                               "a value is required for '" + describe_arg(arg) + "' but none was supplied", path(), i,
                               words_, letter);
        if (i + 1 < words_.size()) {
          e.with_tip("to pass '" + display_word(words_[i + 1]) + "' as the value, use '",
                     option_name(arg) + "=" + display_word(words_[i + 1]), "'");
        }
        return e;
      });
    }
    if (!accepts(arg, value))
      return fault([=, this, &arg] {
        return invalid_value(last, arg, value, last == i ? to_end(i, letter) : WordPart{});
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
    if (cmd.help_on_empty && !given_any) return Error::help(ErrorKind::HelpOnEmptyInput, path());
    if (cmd.has_subcommands() && cmd.subcommand_required)
      return Error::usage(ErrorKind::CommandRequired,
                          "'" + command_name() + "' requires a subcommand but one was not provided", path());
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

  // Calls `visit` with the position of each argument of `cmd` that reads a
  // variable or names a relation, until one returns an error: the openings
  // list them, so a command with many arguments and few such ones visits
  // only those.
  template <class Visit>
  static std::optional<Error> for_each_after_rule(const Command& cmd, Visit visit) {
    if (serves(cmd.argument_table(), cmd.arguments)) {
      for (const std::uint16_t a : cmd.argument_table()->after_rules)
        if (auto error = visit(std::size_t{a})) return error;
      return std::nullopt;
    }
    for (std::size_t a = 0; a < cmd.arguments.size(); ++a)
      if (argwright::has_after_rules(cmd.arguments[a]))
        if (auto error = visit(a)) return error;
    return std::nullopt;
  }

  // Values that the words did not give to the arguments of `cmd`, the
  // command at `level`, read from the variables they name: the words first,
  // then the variable, then the default.
  [[gnu::cold, gnu::noinline]] std::optional<Error> read_environment(const Command& cmd, std::size_t level) {
    return for_each_after_rule(cmd, [&](std::size_t a) -> std::optional<Error> {
      const Arg& arg = cmd.arguments[a];
      if (arg.env_var.empty() || arg.kind != ArgKind::kSingle) return std::nullopt;
      ArgMatch& slot = out_.slot_at(level, a);
      if (slot.source == Source::kCommandLine) return std::nullopt;
      const auto value = env_.get(arg.env_var);
      if (!value) return std::nullopt;
      if (!accepts(arg, *value)) {
        return Error::usage(ErrorKind::ValueInvalid,
                            "invalid value " + quote_word(*value) + " for '" + describe_arg(arg) +
                                "' from the environment variable " + display_word(arg.env_var) + ": " +
                                value_reason(arg, *value),
                            path(level + 1));
      }
      store(slot, arg, *value, 0);
      slot.source = Source::kEnvironment;
      return std::nullopt;
    });
  }

  // Whether the argument `id` of the command at `level` was given, on the
  // command line or by its variable; the slot when it was.
  const ArgMatch* given(std::size_t level, std::string_view id) {
    const Command& cmd = *path_[level];
    for (std::size_t a = 0; a < cmd.arguments.size(); ++a) {
      if (cmd.arguments[a].id != id) continue;
      const ArgMatch& slot = out_.slot_at(level, a);
      return slot.source == Source::kCommandLine || slot.source == Source::kEnvironment ? &slot : nullptr;
    }
    return nullptr;
  }

  const Arg* arg_named(const Command& cmd, std::string_view id) const {
    for (const Arg& a : cmd.arguments)
      if (a.id == id) return &a;
    return nullptr;
  }

  // Conflicts, requirements and groups of the command at `level`.
  [[gnu::cold, gnu::noinline]] std::optional<Error> check_relations(std::size_t level) {
    const Command& cmd = *path_[level];
    auto related = [&](std::size_t a) -> std::optional<Error> {
      const Arg& arg = cmd.arguments[a];
      const ArgMatch& slot = out_.slot_at(level, a);
      if (slot.source != Source::kCommandLine && slot.source != Source::kEnvironment) return std::nullopt;
      for (const std::string_view other_id : arg.conflict_ids) {
        const ArgMatch* other = given(level, other_id);
        const Arg* other_arg = arg_named(cmd, other_id);
        if (other != nullptr && other_arg != nullptr) return conflict(level, arg, slot, *other_arg, *other);
      }
      for (const std::string_view needed_id : arg.required_ids) {
        const Arg* needed = arg_named(cmd, needed_id);
        if (needed != nullptr && given(level, needed_id) == nullptr)
          return requirement(level, arg, slot, *needed);
      }
      return std::nullopt;
    };
    if (auto error = for_each_after_rule(cmd, related)) return error;
    for (const ArgGroup& group : cmd.groups) {
      const Arg* first = nullptr;
      const ArgMatch* first_slot = nullptr;
      for (const std::string_view id : group.ids) {
        const ArgMatch* slot = given(level, id);
        const Arg* arg = arg_named(cmd, id);
        if (slot == nullptr || arg == nullptr) continue;
        if (first == nullptr) {
          first = arg;
          first_slot = slot;
        } else if (group.rule != ArgGroup::Rule::kAtLeastOne) {
          return conflict(level, *arg, *slot, *first, *first_slot);
        }
      }
      if (first == nullptr && group.rule != ArgGroup::Rule::kAtMostOne) {
        std::string names;
        for (const std::string_view id : group.ids) {
          if (const Arg* arg = arg_named(cmd, id)) {
            names += names.empty() ? "<" : "|";
            names += arg->is_positional() ? std::string(arg->value_name) : option_name(*arg);
          }
        }
        return Error::usage(ErrorKind::RequiredValueMissing,
                            "the following required arguments were not provided:\n  " + names + ">",
                            path_to(level + 1));
      }
    }
    return std::nullopt;
  }

  // The words from the root to the command at `depth`, for an error that
  // concerns that command though the walk went further.
  CommandPath path_to(std::size_t depth) const {
    CommandPath p = path();
    p.commands.resize(depth);
    p.depth = depth;
    return p;
  }

  // Two arguments given together that may not be: the later word is blamed.
  Error conflict(std::size_t level, const Arg& a, const ArgMatch& a_slot, const Arg& b, const ArgMatch& b_slot) {
    const bool a_later = a_slot.word >= b_slot.word;
    const Arg& later = a_later ? a : b;
    const Arg& earlier = a_later ? b : a;
    const std::uint32_t word = std::max(a_slot.word, b_slot.word);
    const std::string message =
        "the argument '" + describe_arg(later) + "' cannot be used with '" + describe_arg(earlier) + "'";
    if (word == 0) return Error::usage(ErrorKind::ArgumentConflict, message, path_to(level + 1));
    return Error::usage(ErrorKind::ArgumentConflict, message, path_to(level + 1), word, words_);
  }

  Error requirement(std::size_t level, const Arg& arg, const ArgMatch& slot, const Arg& needed) {
    const std::string message = "the argument '" + describe_arg(arg) + "' requires '" + describe_arg(needed) +
                                "', which was not provided";
    if (slot.word == 0) return Error::usage(ErrorKind::RequiredValueMissing, message, path_to(level + 1));
    return Error::usage(ErrorKind::RequiredValueMissing, message, path_to(level + 1), slot.word, words_);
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
    const std::span<const Arg> args = path_[level]->arguments;
    const CommandPath where = path(level + 1);
    std::string missing;
    for (std::size_t a = 0; a < args.size(); ++a)
      if (args[a].is_required && out_.slot_at(level, a).source == Source::kAbsent)
        missing += "\n  " + describe_arg(args[a]);
    if (!missing.empty())
      return Error::usage(ErrorKind::RequiredValueMissing,
                          "the following required arguments were not provided:" + missing, where);
    for (std::size_t a = 0; a < args.size(); ++a)
      if (must_be_given(args[a]) && out_.slot_at(level, a).source == Source::kAbsent)
        return bad_default(args[a], where);
    return grammar_invalid("'" + path_name(where) + "' found an argument missing that none of its arguments explains");
  }

  // After the words: the checks left for each command, from the innermost
  // up (see `run`); the innermost's variables and required arguments were
  // checked where its words ended.
  [[gnu::cold, gnu::noinline]] std::optional<Error> check_after_words() {
    for (std::size_t level = depth_ - 1; level-- > 0;) {
      const unsigned bit = 1u << level;
      const Command& cmd = *path_[level];
      if ((levels_with_relations_ & bit) != 0)
        if (auto error = read_environment(cmd, level)) return error;
      // A variable may have given what was missing where the words ended.
      if ((levels_incomplete_ & bit) != 0 && !arguments_complete_at(level)) return missing_arguments(level);
    }
    for (std::size_t level = depth_; level-- > 0;)
      if ((levels_with_relations_ & (1u << level)) != 0)
        if (auto error = check_relations(level)) return error;
    return std::nullopt;
  }

  Error bad_default(const Arg& arg, const CommandPath& where) const {
    const std::string_view problem = value_problem(arg.type, arg.default_text);
    return grammar_invalid("the default " + quote_word(arg.default_text) + " of '" + describe_arg(arg) + "' of '" +
                           path_name(where) + "' is invalid: " +
                           (problem.empty() ? std::string("it is not one of the possible values") : std::string(problem)));
  }

  // A table whose slots name positions past the command's sub-commands: only
  // a table put together by hand can, since a computed one serves only its
  // own array (see "argwright/tables/table_origin.hpp").
  Error stale_index(const Command& cmd) const {
    return grammar_invalid("the sub-command table of '" + std::string(cmd.name) +
                           "' names more sub-commands than it has");
  }

  // `help [COMMAND]...` from `start`: the help of the command the words name
  // below the current one, which the walk's path takes on. Each word must
  // name a sub-command of the one before it; `help` names the help command,
  // which has none. -h or --help among the words asks for the help command's
  // own help, as `--help` does on any command.
  Result<std::size_t> help_command(std::size_t start) {
    for (std::size_t i = start; i < end(); ++i) {
      if (words_[i] != "-h" && words_[i] != "--help") continue;
      return fault([&] {
        CommandPath own = path();
        if (own.depth < kMaxDepth) own.push(kHelpCommand);
        return Error::help(ErrorKind::HelpShown, own);
      });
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
        return fault([&] { return stale_index(current); });
      if (index != SubcommandIndex::npos && depth_ == kMaxDepth) return fault([&] { return too_deep(path()); });
      if (index == SubcommandIndex::npos) return fault([&] { return unknown_subcommand(current, i); });
      path_[depth_++] = &current.subcommands[index];
    }
    if constexpr (kCompleting) {
      const Command& current = *path_[depth_ - 1];
      place_.kind = CursorPlace::Kind::kHelpTopic;
      place_.command = &current;
      place_.help_named = current.has_subcommands() && depth_ < kMaxDepth;
      return kDone;
    } else {
      return fault([&] { return Error::help(ErrorKind::HelpShown, path()); });
    }
  }

  Error unknown_subcommand(const Command& cmd, std::size_t i) {
    const std::string_view word = words_[i];
    Error e = Error::usage(ErrorKind::CommandNotRecognized, "unrecognized subcommand " + quote_word(word), path(), i,
                           words_);
    suggest_subcommand(e, cmd, word);
    return e;
  }

  static void suggest_subcommand(Error& e, const Command& cmd, std::string_view word) {
    if (auto best = nearest_subcommand(word, cmd)) e.with_tip("a similar subcommand exists: '", std::string(*best), "'");
  }

  Error unexpected_argument(std::size_t i) {
    return Error::usage(ErrorKind::ArgumentNotRecognized, "unexpected argument " + quote_word(words_[i]) + " found",
                        path(), i, words_);
  }

  // An option that a command above `cmd` declares (not as global): the tip
  // says where it belongs. The depth of that command, or 0.
  std::size_t owner_above(const OptionWord& option) const {
    for (std::size_t level = depth_ - 1; level-- > 0;)
      if (find_option(*path_[level], option) != nullptr) return level + 1;
    return 0;
  }

  // "'-v' is an option of 'git remote': give it before 'add'".
  void tip_owner(Error& e, const std::string& shown, std::size_t owner_depth) {
    const CommandPath owner = path_to(owner_depth);
    e.with_tip("'" + shown + "' is an option of '" + path_name(owner) + "': give it before '" +
               std::string(path_[owner_depth]->name) + "'");
  }

  Error unknown_option(const Command& cmd, std::size_t i, std::string_view long_name) {
    const std::string_view word = words_[i];
    Error e = unexpected_argument(i);
    const OptionWord option = split_option(word);
    if (const std::size_t owner = owner_above(option); owner != 0) {
      tip_owner(e, display_word(word.substr(0, word.find('='))), owner);
      return e;
    }
    if (!long_name.empty()) {
      std::vector<std::string_view> names;
      for (const Arg& a : cmd.arguments) {
        if (!a.long_name.empty()) names.push_back(a.long_name);
        for (const Alias& alias : a.long_aliases)
          if (alias.shown) names.push_back(alias.name);
      }
      for (std::size_t level = depth_ - 1; level-- > 0;)
        for (const Arg& a : path_[level]->arguments)
          if (a.is_global && !a.long_name.empty()) names.push_back(a.long_name);
      if (find_option(cmd, OptionWord{"help", std::nullopt, true}) == nullptr) names.push_back("help");
      if (!cmd.version.empty()) names.push_back("version");
      if (auto best = nearest_name(long_name, names)) {
        e.with_tip("a similar argument exists: '", "--" + std::string(*best), "'");
        return e;
      }
    }
    const bool takes_positionals = std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                                               [](const Arg& a) { return a.is_positional(); });
    if (takes_positionals)
      e.with_tip("to pass '" + display_word(word) + "' as a value, use '", "-- " + display_word(word), "'");
    return e;
  }

  // A letter of a word of short options that names no option of `cmd`: the
  // letter is blamed, whole when it starts a UTF-8 sequence, and the tip
  // names the short options `cmd` has.
  Error unknown_letter(const Command& cmd, std::size_t i, std::size_t pos) {
    const std::string_view word = words_[i];
    const std::size_t length = std::clamp<std::size_t>(utf8::decode(word, pos).length, 1, word.size() - pos);
    const std::string shown = "-" + display_word(word.substr(pos, length));
    Error e = Error::usage(ErrorKind::ArgumentNotRecognized, "unexpected argument '" + shown + "' found", path(), i,
                           words_, WordPart{pos, length});
    if (const std::size_t owner = owner_above(short_letter(word, pos)); owner != 0) {
      tip_owner(e, shown, owner);
      return e;
    }
    std::vector<std::string> letters;
    for (const Arg& a : cmd.arguments)
      if (a.short_name != '\0') letters.push_back("'" + option_name(a, OptionNames::kShort) + "'");
    const Arg help = help_option_of(cmd);
    if (help.short_name != '\0') letters.push_back("'" + option_name(help, OptionNames::kShort) + "'");
    if (!cmd.version.empty()) {
      const Arg version = version_option_of(cmd);
      if (version.short_name != '\0') letters.push_back("'" + option_name(version, OptionNames::kShort) + "'");
    }
    if (letters.empty()) {
      e.with_tip("'" + command_name() + "' has no short options");
      return e;
    }
    std::string list = letters.front();
    for (std::size_t n = 1; n < letters.size(); ++n) list += (n + 1 == letters.size() ? " and " : ", ") + letters[n];
    e.with_tip("'" + shown + "' is not an option of '" + command_name() + "', whose short options are " + list);
    return e;
  }

  Error unexpected_value(std::size_t i, const std::string& option, std::string_view value, WordPart part = {}) {
    return Error::usage(ErrorKind::ValueInvalid,
                        "unexpected value " + quote_word(value) + " for '" + option + "' found; no more were expected",
                        path(), i, words_, part);
  }

  // Why `accepts` refused `value`: its type, its choices or its codec.
  static std::string value_reason(const Arg& arg, std::string_view value) {
    if (const std::string_view problem = value_problem(arg.type, value); !problem.empty()) return std::string(problem);
    if (!arg.is_choice(value)) {
      std::string list;
      for (const std::string_view c : arg.choice_list) list += (list.empty() ? "" : ", ") + display_word(c);
      return "possible values are " + list;
    }
    std::string why;
    if (arg.codec != nullptr && !arg.codec->check(value, why))
      return why.empty() ? "not a valid " + std::string(arg.codec->name) : why;
    return "not a valid value";
  }

  [[gnu::cold, gnu::noinline]] Error invalid_value(std::size_t i, const Arg& arg, std::string_view value,
                                                   WordPart part = {}) {
    // No word is a flag's value: an argument that takes one is declared wrong.
    if (arg.type == ValueType::kFlag)
      return grammar_invalid("'" + describe_arg(arg) + "' of '" + command_name() +
                             "' takes a value, but its type is a flag");
    Error e = Error::usage(ErrorKind::ValueInvalid,
                           "invalid value " + quote_word(value) + " for '" + describe_arg(arg) + "': " +
                               value_reason(arg, value),
                           path(), i, words_, part);
    if (value_problem(arg.type, value).empty() && !arg.is_choice(value)) {
      std::vector<std::string_view> choices(arg.choice_list.begin(), arg.choice_list.end());
      if (auto best = nearest_name(value, choices)) e.with_tip("a similar value exists: '", std::string(*best), "'");
    }
    return e;
  }

  // The grammar, not the words, is at fault. No usage line: it would be read
  // from the same faulty declarations.
  Error grammar_invalid(std::string detail) const {
    CommandPath p;
    p.program = program_name(words_.empty() ? std::string_view{} : words_[0], path_[0]->name);
    return Error::usage(ErrorKind::GrammarInvalid, "the command-line grammar is invalid: " + std::move(detail),
                        std::move(p));
  }

  Error too_deep(const CommandPath& p) const {
    return grammar_invalid("'" + path_name(p) + "' has sub-commands nested deeper than the " +
                           std::to_string(kMaxDepth) + " levels the parser can match");
  }

  // "kiv live start": the program name and the commands below the root.
  static std::string path_name(const CommandPath& p) {
    std::string name = p.program;
    for (std::size_t d = 1; d < p.depth; ++d) name += " " + std::string(p.commands[d].name);
    return name;
  }
  std::string command_name() const { return path_name(path()); }

  CommandPath path() const { return path(depth_); }
  // The commands down to `depth` levels.
  CommandPath path(std::size_t depth) const {
    CommandPath p;
    p.program = program_name(words_.empty() ? std::string_view{} : words_[0], path_[0]->name);
    for (std::size_t d = 0; d < depth; ++d) p.push(*path_[d]);
    return p;
  }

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
