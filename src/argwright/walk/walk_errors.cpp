/*
 * Builds the answers that end a walk: usage errors, grammar faults, help and version. Each is made
 * from the walk's words and the commands entered so far, and the costly parts, such as why a value
 * was refused or which name is similar, are worked out here, once the walk has already stopped.
 * Positions passed as `i` index `w.words`. Functions that take a `level` count commands from zero,
 * so they ask for `path(level + 1)`, which ends at the command being checked and not at the
 * innermost one. Faults in the declarations themselves go through `grammar_invalid`.
 */
#include "argwright/walk/walk_errors.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "argwright/check/builtin_commands.hpp"
#include "argwright/render/help_document.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/text/utf8.hpp"
#include "argwright/values/value.hpp"
#include "argwright/walk/suggest.hpp"

namespace argwright::detail {
namespace {

std::string quote_word(std::string_view word) { return "'" + display_word(word) + "'"; }

// Why `value` is not one of `arg`'s: its type, its choices or its codec.
std::string value_reason(const Arg& arg, std::string_view value) {
  // The tests run in the order `accepts` uses (type, choices, codec), so the reason given is that
  // of the first test that refused the word.
  if (const std::string_view problem = value_problem(arg.type, value); !problem.empty()) return std::string(problem);
  if (!arg.is_choice(value)) {
    std::string list;
    for (const std::string_view c : arg.choice_list) list += (list.empty() ? "" : ", ") + display_word(c);
    return "possible values are " + list;
  }
  // The codec may explain a refusal through `why`; if it leaves that empty, its name stands in for
  // the explanation.
  std::string why;
  if (arg.codec != nullptr && !arg.codec->check(value, why))
    return why.empty() ? "not a valid " + std::string(arg.codec->name) : why;
  return "not a valid value";
}

// An option that a command above the one being read declares (not as
// global): the tip says where it belongs. The depth of that command, or 0.
std::size_t owner_above(const Walked& w, const OptionWord& option) {
  // The innermost command is left out, as the test lowers `level` before the body runs: at depth 3
  // the loop looks at levels 1 and 0, at depth 1 at none. The nearest owner wins. The walk must
  // hold at least one command, or the subtraction would wrap. Returning `level + 1` keeps 0 free
  // to mean that no command above has the option.
  for (std::size_t level = w.depth() - 1; level-- > 0;)
    if (find_option(*w.commands[level], option) != nullptr) return level + 1;
  return 0;
}

// "'-v' is an option of 'git remote': give it before 'add'".
void tip_owner(const Walked& w, Error& e, const std::string& shown, std::size_t owner_depth) {
  // A depth used as an index names the command just below the owner. With `git`, `remote`, `add`
  // and an option of `remote` (level 1), `owner_depth` is 2: `path(2)` is `git remote` and
  // `commands[2]` is `add`, the word the option has to precede. The index is in range because an
  // owner is above the innermost command.
  e.with_tip("'" + shown + "' is an option of '" + path_name(w.path(owner_depth)) + "': give it before '" +
             std::string(w.commands[owner_depth]->name) + "'");
}

}  // namespace

// `depth` counts commands from the root and must not exceed those entered. An empty word list is
// allowed: the program name is then derived from an empty word and the root command's name.
CommandPath Walked::path(std::size_t depth) const {
  CommandPath p;
  p.program = program_name(words.empty() ? std::string_view{} : words[0], commands[0]->name);
  p.commands.reserve(depth);
  for (std::size_t d = 0; d < depth; ++d) p.push(*commands[d]);
  return p;
}

std::string Walked::command_name() const { return path_name(path()); }

std::string path_name(const CommandPath& p) {
  std::string name = p.program;
  // Starts at 1 because `commands[0]` is the root, which the program name already stands for.
  for (std::size_t d = 1; d < p.depth; ++d) name += " " + std::string(p.commands[d].name);
  return name;
}

// No usage line: it would be read from the same faulty declarations.
Error grammar_invalid(const Walked& w, std::string detail) {
  CommandPath p;
  p.program = program_name(w.words.empty() ? std::string_view{} : w.words[0], w.commands[0]->name);
  return Error::usage(ErrorKind::GrammarInvalid, "the command-line grammar is invalid: " + std::move(detail),
                      std::move(p));
}

Error too_many_arguments(const Walked& w, std::size_t declared) {
  return grammar_invalid(w, "'" + w.command_name() + "' declares " + std::to_string(declared) +
                                " arguments, more than the " + std::to_string(kMaxArgsPerCommand) +
                                " the parser can match");
}

// Unlike `too_many_arguments`, this limit is on the sum over the commands of one path, so it can
// be hit though each command alone is within its own limit.
Error too_many_on_path(const Walked& w) {
  return grammar_invalid(w, "the commands of '" + w.command_name() + "' declare more than the " +
                                std::to_string(kMaxArgsOnPath) + " arguments along one path the parser can match");
}

Error too_deep(const Walked& w) {
  return grammar_invalid(w, "'" + w.command_name() + "' has sub-commands nested deeper than the " +
                                std::to_string(kMaxDepth) + " levels the parser can match");
}

// Only a table put together by hand names positions past the command's
// sub-commands, since a computed one serves only its own array (see
// "argwright/tables/table_origin.hpp").
Error stale_index(const Walked& w, const Command& cmd) {
  return grammar_invalid(w, "the sub-command table of '" + std::string(cmd.name) +
                                "' names more sub-commands than it has");
}

Error flag_not_flag_type(const Walked& w, const Arg& arg) {
  return grammar_invalid(w, "'" + describe_arg(arg) + "' of '" + w.command_name() +
                                "' takes no value, but its type is not a flag");
}

Error help_shown(const Walked& w) { return Error::help(ErrorKind::HelpShown, w.path()); }

Error version_shown(const Walked& w) { return Error::version(w.path()); }

Error help_command_help(const Walked& w) {
  CommandPath own = w.path();
  // The help command counts as one more level. On a path that already has `kMaxDepth` commands it
  // is not added, and the answer is then for the innermost command itself.
  if (own.depth < kMaxDepth) own.push(kHelpCommand);
  return Error::help(ErrorKind::HelpShown, own);
}

Error unexpected_argument(const Walked& w, std::size_t i) {
  return Error::usage(ErrorKind::ArgumentNotRecognized, "unexpected argument " + quote_word(w.words[i]) + " found",
                      w.path(), i, w.words);
}

Error unknown_subcommand(const Walked& w, const Command& cmd, std::size_t i) {
  const std::string_view word = w.words[i];
  Error e = Error::usage(ErrorKind::CommandNotRecognized, "unrecognized subcommand " + quote_word(word), w.path(), i,
                         w.words);
  // A tip needs a similarity above 0.7. For `stup` against a sub-command `setup`, all 4 letters
  // match in order, which gives (4/4 + 4/5 + 1) / 3, about 0.93. Hidden sub-commands are not
  // proposed.
  if (auto best = nearest_subcommand(word, cmd)) e.with_tip("a similar subcommand exists: '", std::string(*best), "'");
  return e;
}

// At most one tip is added, the most specific first: the command above that owns the option, then
// a similar long name, then passing the word after `--`. An empty `long_name` skips the search for
// a similar name.
Error unknown_option(const Walked& w, const Command& cmd, std::size_t i, std::string_view long_name) {
  const std::string_view word = w.words[i];
  Error e = unexpected_argument(w, i);
  const OptionWord option = split_option(word);
  if (const std::size_t owner = owner_above(w, option); owner != 0) {
    // Only the option's name is shown: `--name=value` is cut to `--name`. Without a `=`, `find`
    // gives `npos` and `substr` keeps the whole word.
    tip_owner(w, e, display_word(word.substr(0, word.find('='))), owner);
    return e;
  }
  if (!long_name.empty()) {
    std::vector<std::string_view> names;
    for (const Arg& a : cmd.arguments) {
      if (!a.long_name.empty()) names.push_back(a.long_name);
      for (const Alias& alias : a.long_aliases)
        if (alias.shown) names.push_back(alias.name);
    }
    // Global options of the commands above are accepted here too, so their names are worth
    // proposing. They come after the command's own, which therefore win a tie.
    for (std::size_t level = w.depth() - 1; level-- > 0;)
      for (const Arg& a : w.commands[level]->arguments)
        if (a.is_global && !a.long_name.empty()) names.push_back(a.long_name);
    // The built-in name is added only if the command has no `help` of its own. `version` has no
    // such test, but a name listed twice does no harm, since an equal score never replaces an
    // earlier one.
    if (find_option(cmd, OptionWord{"help", std::nullopt, true}) == nullptr) names.push_back("help");
    if (!cmd.version.empty()) names.push_back("version");
    if (auto best = nearest_name(long_name, names)) {
      e.with_tip("a similar argument exists: '", "--" + std::string(*best), "'");
      return e;
    }
  }
  const bool takes_positionals =
      std::any_of(cmd.arguments.begin(), cmd.arguments.end(), [](const Arg& a) { return a.is_positional(); });
  // Without a positional, a word after `--` would have nowhere to go, so no tip is given.
  if (takes_positionals)
    e.with_tip("to pass '" + display_word(word) + "' as a value, use '", "-- " + display_word(word), "'");
  return e;
}

// The letter is blamed, whole when it starts a UTF-8 sequence, and the tip
// names the short options `cmd` has.
Error unknown_letter(const Walked& w, const Command& cmd, std::size_t i, std::size_t pos) {
  const std::string_view word = w.words[i];
  // The clamp keeps the blamed part at least one byte long and inside the word. In `-aé` with
  // `pos` 2, the letter takes 2 bytes and 2 remain, so both are blamed and no sequence is split.
  // `pos` must lie inside the word: `std::clamp` needs its upper bound to be no less than 1.
  const std::size_t length = std::clamp<std::size_t>(utf8::decode(word, pos).length, 1, word.size() - pos);
  const std::string shown = "-" + display_word(word.substr(pos, length));
  Error e = Error::usage(ErrorKind::ArgumentNotRecognized, "unexpected argument '" + shown + "' found", w.path(), i,
                         w.words, WordPart{pos, length});
  // The owner is looked up by the single letter at `pos`, not by the whole word, because the other
  // letters of a run may be known ones.
  if (const std::size_t owner = owner_above(w, short_letter(word, pos)); owner != 0) {
    tip_owner(w, e, shown, owner);
    return e;
  }
  std::vector<std::string> letters;
  for (const Arg& a : cmd.arguments)
    if (a.short_name != '\0') letters.push_back("'" + option_name(a, OptionNames::kShort) + "'");
  // The built-in options follow the declared ones, and each is listed only if it has a short name.
  // For the version option the command must also have a version set.
  const Arg help = help_option_of(cmd);
  if (help.short_name != '\0') letters.push_back("'" + option_name(help, OptionNames::kShort) + "'");
  if (!cmd.version.empty()) {
    const Arg version = version_option_of(cmd);
    if (version.short_name != '\0') letters.push_back("'" + option_name(version, OptionNames::kShort) + "'");
  }
  if (letters.empty()) {
    e.with_tip("'" + w.command_name() + "' has no short options");
    return e;
  }
  std::string list = letters.front();
  // Commas separate the letters except before the last: three of them read `'-a', '-b' and '-h'`.
  // A single letter never enters the loop.
  for (std::size_t n = 1; n < letters.size(); ++n) list += (n + 1 == letters.size() ? " and " : ", ") + letters[n];
  e.with_tip("'" + shown + "' is not an option of '" + w.command_name() + "', whose short options are " + list);
  return e;
}

Error used_twice(const Walked& w, const Arg& arg, std::size_t i, WordPart letter) {
  return Error::usage(ErrorKind::ArgumentNotRecognized,
                      "the argument '" + describe_arg(arg) + "' cannot be used multiple times", w.path(), i, w.words,
                      letter);
}

Error value_missing(const Walked& w, const Arg& arg, std::size_t i, WordPart letter) {
  Error e = Error::usage(ErrorKind::ValueInvalid,
                         "a value is required for '" + describe_arg(arg) + "' but none was supplied", w.path(), i,
                         w.words, letter);
  // A word may follow and still not be taken, for instance `-x` after `--name`, since a value that
  // looks like an option must be attached. The tip then spells out `--name=-x`. When the option is
  // the last word there is nothing to propose.
  if (i + 1 < w.words.size()) {
    e.with_tip("to pass '" + display_word(w.words[i + 1]) + "' as the value, use '",
               option_name(arg) + "=" + display_word(w.words[i + 1]), "'");
  }
  return e;
}

Error unexpected_value(const Walked& w, std::size_t i, const std::string& option, std::string_view value,
                       WordPart part) {
  return Error::usage(ErrorKind::ValueInvalid,
                      "unexpected value " + quote_word(value) + " for '" + option + "' found; no more were expected",
                      w.path(), i, w.words, part);
}

Error invalid_value(const Walked& w, std::size_t i, const Arg& arg, std::string_view value, WordPart part) {
  // No word is a flag's value: an argument that takes one is declared wrong.
  if (arg.type == ValueType::kFlag)
    return grammar_invalid(w, "'" + describe_arg(arg) + "' of '" + w.command_name() +
                                  "' takes a value, but its type is a flag");
  Error e = Error::usage(ErrorKind::ValueInvalid,
                         "invalid value " + quote_word(value) + " for '" + describe_arg(arg) + "': " +
                             value_reason(arg, value),
                         w.path(), i, w.words, part);
  // A similar choice is proposed only when the choices are what refused the value, not its type or
  // codec. Case is ignored in the comparison, so a refused `JSON` can be answered with `json`.
  if (value_problem(arg.type, value).empty() && !arg.is_choice(value)) {
    std::vector<std::string_view> choices(arg.choice_list.begin(), arg.choice_list.end());
    if (auto best = nearest_name(value, choices)) e.with_tip("a similar value exists: '", std::string(*best), "'");
  }
  return e;
}

// The value comes from the environment, so there is no word to point at: the message names the
// variable and the error carries only the command's path.
Error invalid_variable(const Walked& w, std::size_t level, const Arg& arg, std::string_view value) {
  return Error::usage(ErrorKind::ValueInvalid,
                      "invalid value " + quote_word(value) + " for '" + describe_arg(arg) +
                          "' from the environment variable " + display_word(arg.env_var) + ": " +
                          value_reason(arg, value),
                      w.path(level + 1));
}

Error help_on_empty(const Walked& w) { return Error::help(ErrorKind::HelpOnEmptyInput, w.path()); }

Error subcommand_required(const Walked& w) {
  return Error::usage(ErrorKind::CommandRequired,
                      "'" + w.command_name() + "' requires a subcommand but one was not provided", w.path());
}

// Called once an argument at `level` is known to be missing. All absent required arguments are
// gathered first, so the user sees them in one error, one to a line.
Error missing_arguments(const Walked& w, Matches& matches, std::size_t level) {
  const std::span<const Arg> args = w.commands[level]->arguments;
  const CommandPath where = w.path(level + 1);
  std::string missing;
  for (std::size_t a = 0; a < args.size(); ++a)
    if (args[a].is_required && matches.slot_at(level, a).source == Source::kAbsent)
      missing += "\n  " + describe_arg(args[a]);
  if (!missing.empty())
    return Error::usage(ErrorKind::RequiredValueMissing,
                        "the following required arguments were not provided:" + missing, where);
  // Slots open holding their defaults, so an argument that must be given
  // and is missing with none of them required has a default that does not
  // read as its type.
  for (std::size_t a = 0; a < args.size(); ++a) {
    const Arg& arg = args[a];
    if (!must_be_given(arg) || matches.slot_at(level, a).source != Source::kAbsent) continue;
    // An empty problem means that the type reads the default, which leaves the list of choices as
    // the test it failed.
    const std::string_view problem = value_problem(arg.type, arg.default_text);
    return grammar_invalid(w, "the default " + quote_word(arg.default_text) + " of '" + describe_arg(arg) + "' of '" +
                                  path_name(where) + "' is invalid: " +
                                  (problem.empty() ? std::string("it is not one of the possible values")
                                                   : std::string(problem)));
  }
  return grammar_invalid(w, "'" + path_name(where) +
                                "' found an argument missing that none of its arguments explains");
}

// The later of the two words is blamed.
Error conflict(const Walked& w, std::size_t level, const Arg& a, const ArgMatch& a_slot, const Arg& b,
               const ArgMatch& b_slot) {
  // A slot's `word` is 0 when no word gave its value, so an argument that was typed counts as
  // later than one that was not. With `a` at word 4 and `b` at word 2, `a` is blamed at word 4.
  // Equal positions, as for two letters of one word, go to `a`.
  const bool a_later = a_slot.word >= b_slot.word;
  const Arg& later = a_later ? a : b;
  const Arg& earlier = a_later ? b : a;
  const std::uint32_t word = std::max(a_slot.word, b_slot.word);
  const std::string message =
      "the argument '" + describe_arg(later) + "' cannot be used with '" + describe_arg(earlier) + "'";
  // The larger position is 0 only if neither value came from a word. `words[0]` is the program
  // name, so it must not be marked as the fault.
  if (word == 0) return Error::usage(ErrorKind::ArgumentConflict, message, w.path(level + 1));
  return Error::usage(ErrorKind::ArgumentConflict, message, w.path(level + 1), word, w.words);
}

Error requirement(const Walked& w, std::size_t level, const Arg& arg, const ArgMatch& slot, const Arg& needed) {
  const std::string message = "the argument '" + describe_arg(arg) + "' requires '" + describe_arg(needed) +
                              "', which was not provided";
  // The blame falls on the word that gave the dependent argument, as the needed one is absent. If
  // no word gave it, the error has the path alone.
  if (slot.word == 0) return Error::usage(ErrorKind::RequiredValueMissing, message, w.path(level + 1));
  return Error::usage(ErrorKind::RequiredValueMissing, message, w.path(level + 1), slot.word, w.words);
}

Error group_missing(const Walked& w, std::size_t level, const ArgGroup& group) {
  const Command& cmd = *w.commands[level];
  std::string names;
  // The members become one alternative list: `--json`, `--text` and a positional `FILE` read
  // `<--json|--text|FILE>`. The first name found opens the bracket, and the message closes it. Ids
  // that match no argument of the command are passed over.
  for (const std::string_view id : group.ids) {
    if (const Arg* arg = arg_named(cmd, id)) {
      names += names.empty() ? "<" : "|";
      names += arg->is_positional() ? std::string(arg->value_name) : option_name(*arg);
    }
  }
  return Error::usage(ErrorKind::RequiredValueMissing,
                      "the following required arguments were not provided:\n  " + names + ">", w.path(level + 1));
}

}  // namespace argwright::detail
