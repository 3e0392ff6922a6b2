#include "cmdline/parser.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "cmdline/escape.hpp"
#include "cmdline/suggest.hpp"
#include "cmdline/utf8.hpp"
#include "cmdline/value.hpp"
#include "cmdline/word_rules.hpp"

namespace cmdline {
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
  Parser(const Command& root, ArgList words, Matches& out) : words_(words), out_(out) {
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
      if (*step == kDone) return {};
      next = *step;
    }
  }

 private:
  static constexpr std::size_t kDone = static_cast<std::size_t>(-1);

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

  // Matches the words of `cmd` from `start`. Returns the index at which the
  // selected sub-command's words begin, or kDone.
  Result<std::size_t> match_command(const Command& cmd, std::size_t start) {
    if (cmd.arguments.size() > kMaxArgsPerCommand)
      return fault([=, this, &cmd] {
        return grammar_invalid("'" + command_name() + "' declares " + std::to_string(cmd.arguments.size()) +
                               " arguments, more than the " + std::to_string(kMaxArgsPerCommand) +
                               " the parser can match");
      });
    const std::uint32_t must_give = out_.open(cmd.arguments, cmd.openings);
    std::size_t next_positional = 0;
    bool options_ended = false;
    [[maybe_unused]] bool given_any = false;
    ArgMatch* trailing = nullptr;

    for (std::size_t i = start; i < end(); ++i) {
      const std::string_view word = words_[i];
      if (trailing != nullptr) {
        if (auto problem = value_problem(ValueType::kText, word); !problem.empty())
          return fault([=, this] { return invalid_value(i, *trailing_arg_, word, problem); });
        trailing->list_end = i + 1;
        continue;
      }
      if (!options_ended && looks_like_option(word)) {
        if (word == "--") {
          options_ended = true;
          continue;
        }
        auto consumed = word[1] == '-' ? match_long(cmd, i) : match_short(cmd, i);
        if (!consumed) return std::unexpected(std::move(consumed.error()));
        i = *consumed;
        given_any = true;
        continue;
      }
      if (cmd.has_subcommands()) {
        if (options_ended) return fault([=, this] { return unexpected_argument(i); });
        if (word == "help") return help_command(i + 1);
        const std::size_t index = find_subcommand(cmd, word);
        if (index == SubcommandIndex::npos) return fault([=, this, &cmd] { return unknown_subcommand(cmd, i); });
        if (index >= cmd.subcommands.size()) return fault([=, this, &cmd] { return stale_index(cmd); });
        if (depth_ == kMaxDepth) return fault([=, this] { return too_deep(path()); });
        const Command* sub = &cmd.subcommands[index];
        // This command's own arguments end where the sub-command begins.
        if (!arguments_complete(must_give)) return fault([=, this, &cmd] { return missing_arguments(cmd); });
        out_.select(sub->name, index);
        path_[depth_++] = sub;
        return i + 1;
      }
      // A positional word.
      while (next_positional < cmd.arguments.size() && !cmd.arguments[next_positional].is_positional())
        ++next_positional;
      if (next_positional == cmd.arguments.size()) return fault([=, this] { return unexpected_argument(i); });
      const Arg& arg = cmd.arguments[next_positional];
      ArgMatch& slot = slot_of(cmd, arg);
      if (auto problem = value_problem(arg.type, word); !problem.empty())
        return fault([=, this, &arg] { return invalid_value(i, arg, word, problem); });
      if (arg.kind == ArgKind::kTrailing) {
        slot.source = Source::kCommandLine;
        slot.is_list = true;
        slot.list_begin = i;
        slot.list_end = i + 1;
        trailing = &slot;
        trailing_arg_ = &arg;
      } else {
        store(slot, arg.type, word);
        ++next_positional;
      }
      given_any = true;
    }
    if constexpr (kCompleting) {
      return at_cursor(cmd, options_ended, trailing != nullptr, next_positional);
    } else {
      if (auto error = finish(cmd, given_any)) return std::unexpected(std::move(*error));
      if (!arguments_complete(must_give)) return std::unexpected(missing_arguments(cmd));
      return kDone;
    }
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
          if (slot_of(cmd, cmd.arguments[a]).source == Source::kCommandLine) place_.given |= std::uint32_t{1} << a;
      } else if (auto taken = word[1] == '-' ? match_long(cmd, i) : match_short(cmd, i); !taken) {
        return std::unexpected(taken.error());
      }
    } else if (cmd.has_subcommands()) {
      if (!options_ended) {
        place_.kind = CursorPlace::Kind::kSubcommand;
        place_.help_named = true;
      }
    } else {
      while (next_positional < cmd.arguments.size() && !cmd.arguments[next_positional].is_positional())
        ++next_positional;
      if (next_positional < cmd.arguments.size()) {
        place_.kind = CursorPlace::Kind::kValue;
        place_.arg = &cmd.arguments[next_positional];
      }
    }
    return kDone;
  }

  // Completing: the walk ends at the cursor with `arg`'s value due there,
  // from `offset` of the word on.
  void stop_at_value(const Command& cmd, const Arg& arg, std::size_t offset) {
    stopped_ = true;
    place_.kind = CursorPlace::Kind::kValue;
    place_.command = &cmd;
    place_.arg = &arg;
    place_.value_offset = offset;
  }

  // The match slot of `arg`: slots are added in declaration order.
  ArgMatch& slot_of(const Command& cmd, const Arg& arg) {
    return out_.innermost_slot(static_cast<std::size_t>(&arg - cmd.arguments.data()));
  }

  // Stores a value already checked by `value_problem`.
  static void store(ArgMatch& slot, ValueType type, std::string_view word) {
    slot.source = Source::kCommandLine;
    switch (type) {
      case ValueType::kU64:
      case ValueType::kU32: slot.number = *parse_unsigned(word, max_of(type)); break;
      case ValueType::kFlag: slot.flag = true; break;
      default: slot.text = word; break;
    }
  }

  // `--name`, `--name=value` or `--name value`. Returns the last index consumed.
  Result<std::size_t> match_long(const Command& cmd, std::size_t i) {
    const OptionWord option = split_option(words_[i]);
    const std::string_view name = option.name;
    const std::optional<std::string_view> inline_value = option.value;

    if (is_help_option(option) || is_version_option(cmd, option)) {
      if (inline_value)
        return fault([=, this] { return unexpected_value(i, "--" + std::string(name), *inline_value); });
      return fault([=, this] {
        return name == "help" ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
      });
    }
    const Arg* arg = find_option(cmd, option);
    if (arg == nullptr) return fault([=, this, &cmd] { return unknown_option(cmd, i, name); });
    return take_value(cmd, *arg, i, inline_value);
  }

  // `-x`, `-xvalue`, `-x=value` or `-x value`, or a flag followed by more
  // short options (see `match_cluster`). Returns the last index consumed.
  Result<std::size_t> match_short(const Command& cmd, std::size_t i) {
    const std::string_view word = words_[i];
    const OptionWord option = split_option(word);
    const std::optional<std::string_view> attached = option.value;
    if (is_help_option(option) || is_version_option(cmd, option)) {
      // `-hV`: help and version end the parse at the first of them, whatever follows.
      if (attached && word[2] == '=')
        return fault([=, this] { return unexpected_value(i, std::string(word.substr(0, 2)), *attached); });
      return fault([=, this] {
        return is_help_option(option) ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
      });
    }
    // A letter no argument declares, the NUL byte included, is unknown.
    const Arg* arg = find_option(cmd, option);
    if (arg == nullptr) return fault([=, this, &cmd] { return unknown_option(cmd, i, {}); });
    if (attached && !arg->takes_value() && word[2] != '=') return match_cluster(cmd, i);
    return take_value(cmd, *arg, i, attached);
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
      if (is_help_option(option) || is_version_option(cmd, option)) {
        if (const auto value = attached_value(word, pos, false))
          return fault([=, this] {
            return unexpected_value(i, "-" + std::string(option.name), *value, to_end(i, letter));
          });
        return fault([=, this] {
          return is_help_option(option) ? Error::help(ErrorKind::HelpShown, path()) : Error::version(path());
        });
      }
      const Arg* arg = find_option(cmd, option);
      if (arg == nullptr) return fault([=, this, &cmd] { return unknown_letter(cmd, i, pos); });
      const auto value = attached_value(word, pos, arg->takes_value());
      auto taken = take_value(cmd, *arg, i, value, letter);
      // An option that takes a value, or a flag given one, ends the word.
      if (!taken || arg->takes_value() || value) return taken;
    }
    return i;
  }

  // Options are matched in words, but a word of short options blames one
  // letter of it, and a value attached to a letter the letter and the rest.
  WordPart to_end(std::size_t i, WordPart letter) const {
    return letter.length == 0 ? letter : WordPart{letter.offset, words_[i].size() - letter.offset};
  }

  Result<std::size_t> take_value(const Command& cmd, const Arg& arg, std::size_t i,
                                 std::optional<std::string_view> attached, WordPart letter = {}) {
    ArgMatch& slot = slot_of(cmd, arg);
    if (slot.source == Source::kCommandLine)
      return fault([=, this, &arg] {
        return Error::usage(ErrorKind::ArgumentNotRecognized,
                            "the argument '" + describe_arg(arg) + "' cannot be used multiple times", path(), i,
                            words_, letter);
      });
    if (!arg.takes_value()) {
      if (arg.type != ValueType::kFlag)
        return fault([=, this, &arg] {
          return grammar_invalid("'" + describe_arg(arg) + "' of '" + command_name() +
                                 "' takes no value, but its type is not a flag");
        });
      if (attached)
        return fault([=, this, &arg] { return unexpected_value(i, describe_arg(arg), *attached, to_end(i, letter)); });
      store(slot, arg.type, {});
      return i;
    }
    if constexpr (kCompleting) {
      // The value is due at the cursor: attached to the option word under
      // it, or the word after the option.
      if (i == end()) {
        if (attached) stop_at_value(cmd, arg, words_[i].size() - attached->size());
        return i;
      }
      if (!attached && i + 1 == end()) {
        stop_at_value(cmd, arg, 0);
        return i + 1;
      }
    }
    std::size_t last = i;
    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (i + 1 < words_.size() && !looks_like_option(words_[i + 1])) {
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
    if (auto problem = value_problem(arg.type, value); !problem.empty())
      return fault([=, this, &arg] {
        return invalid_value(last, arg, value, problem, last == i ? to_end(i, letter) : WordPart{});
      });
    store(slot, arg.type, value);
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

  // Slots open holding their defaults (see Matches::open), so what is left
  // to find is an argument that `must_be_given` and was not: `must_give`
  // has a bit for each.
  bool arguments_complete(std::uint32_t must_give) const {
    for (std::uint32_t bits = must_give; bits != 0; bits &= bits - 1)
      if (out_.innermost_slot(static_cast<std::size_t>(std::countr_zero(bits))).source == Source::kAbsent)
        return false;
    return true;
  }

  // Only after `arguments_complete` said no: the error, built apart from the
  // check so that a parse that succeeds never makes room for one.
  [[gnu::cold, gnu::noinline]] Error missing_arguments(const Command& cmd) {
    std::string missing;
    for (const Arg& arg : cmd.arguments)
      if (arg.is_required && slot_of(cmd, arg).source == Source::kAbsent) missing += "\n  " + describe_arg(arg);
    if (!missing.empty())
      return Error::usage(ErrorKind::RequiredValueMissing,
                          "the following required arguments were not provided:" + missing, path());
    for (const Arg& arg : cmd.arguments)
      if (must_be_given(arg) && slot_of(cmd, arg).source == Source::kAbsent) return bad_default(arg);
    return grammar_invalid("'" + command_name() + "' found an argument missing that none of its arguments explains");
  }

  Error bad_default(const Arg& arg) const {
    return grammar_invalid("the default " + quote_word(arg.default_text) + " of '" + describe_arg(arg) + "' of '" +
                           command_name() + "' is invalid: " + std::string(value_problem(arg.type, arg.default_text)));
  }

  // A table whose slots name positions past the command's sub-commands: only
  // a table put together by hand can, since a computed one serves only its
  // own array (see "cmdline/table_origin.hpp").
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

  Error unknown_option(const Command& cmd, std::size_t i, std::string_view long_name) {
    const std::string_view word = words_[i];
    Error e = unexpected_argument(i);
    if (!long_name.empty()) {
      std::vector<std::string_view> names;
      for (const Arg& a : cmd.arguments)
        if (!a.long_name.empty()) names.push_back(a.long_name);
      names.push_back("help");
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
    std::vector<std::string> letters;
    for (const Arg& a : cmd.arguments)
      if (a.short_name != '\0') letters.push_back("'" + option_name(a, OptionNames::kShort) + "'");
    letters.push_back("'" + option_name(kHelpOption, OptionNames::kShort) + "'");
    if (!cmd.version.empty()) letters.push_back("'" + option_name(kVersionOption, OptionNames::kShort) + "'");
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

  Error invalid_value(std::size_t i, const Arg& arg, std::string_view value, std::string_view problem,
                      WordPart part = {}) {
    // No word is a flag's value: an argument that takes one is declared wrong.
    if (arg.type == ValueType::kFlag)
      return grammar_invalid("'" + describe_arg(arg) + "' of '" + command_name() +
                             "' takes a value, but its type is a flag");
    return Error::usage(ErrorKind::ValueInvalid,
                        "invalid value " + quote_word(value) + " for '" + describe_arg(arg) + "': " +
                            std::string(problem),
                        path(), i, words_, part);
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

  CommandPath path() const {
    CommandPath p;
    p.program = program_name(words_.empty() ? std::string_view{} : words_[0], path_[0]->name);
    for (std::size_t d = 0; d < depth_; ++d) p.push(*path_[d]);
    return p;
  }

  ArgList words_;
  Matches& out_;
  std::array<const Command*, kMaxDepth> path_{};
  std::size_t depth_ = 1;
  const Arg* trailing_arg_ = nullptr;
  // Completing: where the walk stopped, and whether taking a value did.
  CursorPlace place_;
  bool stopped_ = false;
};

}  // namespace

std::expected<void, Error> parse(const Command& root, ArgList words, Matches& out) {
  return Parser<false>(root, words, out).run();
}

CursorPlace walk_to_cursor(const Command& root, ArgList words) {
  if (words.size() < 2) return {};
  Matches matches;
  Parser<true> walk(root, words, matches);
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

}  // namespace cmdline
