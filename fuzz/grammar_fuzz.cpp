// libFuzzer target: random grammars built at run time, and random lines for
// them, through cmdline::parse and cmdline::complete.
//
// The input is read with FuzzedDataProvider: first the grammar, then the
// line. The first bit chooses the mode:
//  - kept: commands, levels, aliases, hidden items and arguments of every
//    kind and type, mostly within the rules and limits of
//    "cmdline/validate.hpp" (a few break one by chance);
//  - wild: anything the declaration types can hold, past the limits too
//    (more arguments than a command can match, more levels, reserved and
//    clashing names, kinds that do not fit their types, bad defaults).
// The line's words come mostly from the grammar's own names, so that parses
// go deep.
//
// Checked on every input:
//  - no crash and no undefined behaviour (ASan and UBSan), in any mode;
//  - no GrammarInvalid for a grammar that `is_sound` accepts;
//  - every error meets the checks of "message_checks.hpp";
//  - a line that parses round-trips: its matches, read into a record of
//    (argument, value) per level, are written back as words by the engine's
//    own planning of a command's words (record_detail::CommandWords, which
//    `to_args` uses), and those words parse to an equal record, or, when a
//    value holds NUL, the writing fails naming the field;
//  - completion agrees with the parser at every position of the line: each
//    word offered is accepted there, and each sub-command name (not hidden,
//    aliases aside, `help` included) and option the parser accepts there is
//    offered; after a word the parser refuses nothing is offered, not even
//    a value; a file prefix is the start of the word under the cursor.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/command.hpp"
#include "cmdline/complete.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/record_to_args.hpp"
#include "cmdline/spelling.hpp"
#include "cmdline/validate.hpp"
#include "message_checks.hpp"

namespace {

using cmdline::Arg;
using cmdline::ArgKind;
using cmdline::Command;
using cmdline::ErrorKind;
using cmdline::ValueType;
using fuzz_checks::require;

// The grammar of the input at hand, shown with a broken check.
const Command* current_root = nullptr;

std::string describe(const Command& cmd, std::size_t depth = 0) {
  std::string out(depth * 2, ' ');
  out += "command '" + cmdline::display_word(cmd.name) + "'";
  for (const cmdline::Alias& a : cmd.aliases) out += " alias '" + cmdline::display_word(a.name) + (a.shown ? "'" : "' (hidden)");
  if (cmd.hidden) out += " hidden";
  if (!cmd.version.empty()) out += " version";
  if (cmd.subcommand_required) out += " subcommand-required";
  if (cmd.help_on_empty) out += " help-on-empty";
  out += "\n";
  for (const Arg& a : cmd.arguments) {
    out += std::string(depth * 2 + 2, ' ') + "arg " + std::string(a.id) + " long '" + std::string(a.long_name) +
           "' short '" + (a.short_name ? std::string(1, a.short_name) : "") + "' type " +
           std::to_string(static_cast<int>(a.type)) + " kind " + std::to_string(static_cast<int>(a.kind)) +
           (a.is_required ? " required" : "") +
           (a.has_default ? " default '" + cmdline::display_word(a.default_text) + "'" : "") + "\n";
  }
  if (depth < 8)
    for (const Command& sub : cmd.subcommands) out += describe(sub, depth + 1);
  return out;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
  fuzz_checks::fail(what, detail + "\n" + (current_root ? describe(*current_root) : std::string()));
}

// Few names, so that the line's words and the grammar's names meet often,
// and sibling names clash now and then.
constexpr std::string_view kCommandNames[] = {"run", "rm", "ls", "add", "x-y", "b", "\xc3\xa9t\xc3\xa9", "help", ""};
constexpr std::string_view kLongNames[] = {"all", "name", "n", "level", "force", "file", "a-b",
                                           "help", "version", "-x", "k=v", ""};
constexpr char kShortNames[] = {'a', 'b', 'c', 'f', 'n', 'o', 'x', 'h', 'V', '1', '-', '\0'};
// Values of every type and none: numbers at the edges of u32 and u64, words
// that look like options, an empty word, and last invalid UTF-8, which only
// the line holds: help shows a grammar's defaults as they are declared.
constexpr std::string_view kValues[] = {"0", "7", "4294967295", "4294967296", "18446744073709551615",
                                        "18446744073709551616", "-5", "-", "", "x", "a b", "--x", "-a",
                                        "./f", "=", "help", "run", "\xff"};

std::string_view pick_default(FuzzedDataProvider& in) {
  return kValues[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - 2)];
}
constexpr ValueType kTypes[] = {ValueType::kText, ValueType::kU64, ValueType::kU32, ValueType::kPath,
                                ValueType::kFlag};
constexpr std::string_view kTexts[] = {"", "Does a thing", "Ends with a stop."};

// Owns the declarations of one grammar; the spans point into it.
struct Grammar {
  std::deque<std::vector<Arg>> args;
  std::deque<std::vector<Command>> commands;
  std::deque<std::vector<cmdline::Alias>> aliases;
  std::deque<std::string> texts;
  Command root;
  // Every name the line may use.
  std::vector<std::string> command_words;  // names and aliases
  std::vector<std::string> option_words;   // "--name", "-n"
};

class Builder {
 public:
  Builder(FuzzedDataProvider& in, Grammar& g, bool wild) : in_(in), g_(g), wild_(wild) {}

  Command command(std::size_t depth) {
    // A text ending with a full stop, which the rules refuse, only in wild mode.
    Command c = cmdline::command(pick_name(kCommandNames), kTexts[in_.ConsumeIntegralInRange(0, wild_ ? 2 : 1)]);
    const std::size_t alias_count = in_.ConsumeIntegralInRange<std::size_t>(0, 2);
    if (alias_count != 0) {
      std::vector<cmdline::Alias> aliases;
      for (std::size_t i = 0; i < alias_count; ++i) aliases.push_back({pick_name(kCommandNames), in_.ConsumeBool()});
      c = c.with_aliases(g_.aliases.emplace_back(std::move(aliases)));
    }
    const std::uint8_t bits = in_.ConsumeIntegral<std::uint8_t>();
    if ((bits & 0x07u) == 0) c = c.hide();
    if ((bits & 0x18u) == 0) c.version = "1.0";
    if ((bits & 0x20u) != 0) c = c.require_subcommand();
    if ((bits & 0xC0u) == 0) c = c.show_help_on_empty();
    const std::size_t max_depth = wild_ ? cmdline::kMaxDepth + 2 : cmdline::kMaxDepth;
    // The root has sub-commands as often as not, a command below it less often.
    const bool with_subcommands = depth < max_depth && in_.ConsumeIntegralInRange<std::size_t>(0, depth) == 0;
    if (with_subcommands) {
      std::vector<Command> subs;
      const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(1, 3);
      for (std::size_t i = 0; i < count; ++i) subs.push_back(command(depth + 1));
      c = c.with_subcommands(g_.commands.emplace_back(std::move(subs)));
    }
    c = c.args(g_.args.emplace_back(arguments(with_subcommands)));
    return c;
  }

 private:
  template <class T, std::size_t N>
  T pick(const T (&pool)[N]) {
    return pool[in_.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
  }

  // In kept mode the names the engine keeps for itself, and empty ones, are
  // left out (the last entries of each pool); in wild mode any.
  std::string_view pick_name(const std::string_view (&pool)[9]) {
    const std::string_view name = pool[in_.ConsumeIntegralInRange<std::size_t>(0, wild_ ? 8 : 6)];
    g_.command_words.emplace_back(name);
    return name;
  }

  std::string_view id(std::size_t i) { return g_.texts.emplace_back("arg" + std::to_string(i)); }

  std::vector<Arg> arguments(bool with_subcommands) {
    const std::size_t most = wild_ ? cmdline::kMaxArgsPerCommand + 4 : cmdline::kMaxArgsPerCommand;
    std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(0, 4);
    if (in_.ConsumeIntegralInRange(0, 15) == 0) count = in_.ConsumeIntegralInRange<std::size_t>(0, most);
    std::vector<Arg> out;
    std::vector<std::string_view> longs;
    std::vector<char> shorts;
    // Positionals in kept mode: required ones first, a trailing list last.
    bool optional_seen = false;
    bool trailing_seen = false;
    for (std::size_t i = 0; i < count; ++i) {
      Arg a = wild_ ? wild_arg(id(i)) : kept_arg(id(i), with_subcommands, optional_seen, trailing_seen);
      if (!wild_ && !a.is_positional()) {
        // Distinct names within a command.
        if (!a.long_name.empty() && std::find(longs.begin(), longs.end(), a.long_name) != longs.end()) a.long_name = {};
        if (a.short_name != '\0' && std::find(shorts.begin(), shorts.end(), a.short_name) != shorts.end())
          a.short_name = '\0';
        if (a.is_positional()) continue;
      }
      if (!a.long_name.empty()) {
        longs.push_back(a.long_name);
        g_.option_words.push_back("--" + std::string(a.long_name));
      }
      if (a.short_name != '\0') {
        shorts.push_back(a.short_name);
        g_.option_words.push_back(std::string{'-', a.short_name});
      }
      out.push_back(a);
    }
    return out;
  }

  // An argument by the rules: a flag, an option or a positional of a fitting
  // type, a valid default or none, required or not.
  Arg kept_arg(std::string_view arg_id, bool with_subcommands, bool& optional_seen, bool& trailing_seen) {
    const int kind = in_.ConsumeIntegralInRange(0, with_subcommands || trailing_seen ? 1 : 3);
    Arg a;
    if (kind == 0) {
      a = cmdline::flag(arg_id, {}, {});
    } else {
      a = cmdline::option(arg_id, {}, "V").with_type(kTypes[in_.ConsumeIntegralInRange(0, 3)]);
    }
    if (kind <= 1) {
      a.long_name = kLongNames[in_.ConsumeIntegralInRange(0, 6)];
      a.short_name = kShortNames[in_.ConsumeIntegralInRange(0, 7)];
      if (a.long_name.empty() && a.short_name == '\0') a.short_name = 'a';
      if (in_.ConsumeBool()) a.long_name = {};
      else if (in_.ConsumeBool()) a.short_name = '\0';
    } else if (kind == 3) {
      a = a.trailing().with_type(ValueType::kText);
      trailing_seen = true;
    }
    if (kind != 0) {
      const int need = in_.ConsumeIntegralInRange(0, 2);
      if (need == 1 && (kind == 1 || !optional_seen) && kind != 3) {
        a = a.required();
      } else if (need == 2 && kind != 3) {
        // A default that is a value of the type; none if the pick is not.
        const std::string_view value = pick_default(in_);
        if (cmdline::value_problem(a.type, value).empty()) a = a.default_value(value);
      }
      if (a.is_positional() && !a.is_required) optional_seen = true;
    }
    if (in_.ConsumeBool()) a = a.with_help("Some help");
    return a;
  }

  // Anything the type holds.
  Arg wild_arg(std::string_view arg_id) {
    Arg a;
    a.id = in_.ConsumeIntegralInRange(0, 7) == 0 ? std::string_view{} : arg_id;
    a.value_name = in_.ConsumeBool() ? "V" : "";
    a.help = pick(kTexts);
    a.type = pick(kTypes);
    a.kind = static_cast<ArgKind>(in_.ConsumeIntegralInRange(0, 2));
    if (in_.ConsumeBool()) a = a.default_value(pick_default(in_));
    a.is_required = in_.ConsumeIntegralInRange(0, 3) == 0;
    if (in_.ConsumeBool()) a.long_name = pick(kLongNames);
    if (in_.ConsumeBool()) a.short_name = pick(kShortNames);
    return a;
  }

  FuzzedDataProvider& in_;
  Grammar& g_;
  bool wild_;
};

std::vector<std::string> make_line(FuzzedDataProvider& in, const Grammar& g) {
  std::vector<std::string> words{in.ConsumeIntegralInRange(0, 15) == 0 ? std::string() : std::string("tool")};
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 7);
  auto from = [&](const std::vector<std::string>& pool) {
    return pool.empty() ? std::string("x") : pool[in.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1)];
  };
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0:
      case 1:
      case 2: words.push_back(from(g.command_words)); break;
      case 3:
      case 4: words.push_back(from(g.option_words)); break;
      case 5: {
        // An option with its value attached.
        std::string word = from(g.option_words);
        if (word.starts_with("--") || in.ConsumeBool()) word += "=";
        words.push_back(word + std::string(kValues[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - 1)]));
        break;
      }
      case 6: {
        // Short options run together, maybe with a value after.
        std::string word = "-";
        const std::size_t letters = in.ConsumeIntegralInRange<std::size_t>(1, 4);
        for (std::size_t k = 0; k < letters; ++k) {
          const std::string option = from(g.option_words);
          word += option.size() == 2 && option[0] == '-' ? option[1] : 'h';
        }
        if (in.ConsumeBool()) word += in.ConsumeBool() ? "=x" : "7";
        words.push_back(word);
        break;
      }
      case 7: {
        constexpr std::string_view kEngine[] = {"help", "--", "-h", "--help", "-V", "--version", "--help=x", "-h=x"};
        words.emplace_back(kEngine[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEngine) - 1)]);
        break;
      }
      case 8: words.emplace_back(kValues[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - 1)]); break;
      default: words.push_back(in.ConsumeRandomLengthString(12)); break;
    }
  }
  return words;
}

// ---- A record for any grammar: the value of each argument, per level.

struct Value {
  bool present = false;  // absent: no default and not given
  std::string text;      // text, path, or a number in decimal
  bool flag = false;
  std::vector<std::string> list;
  bool operator==(const Value&) const = default;
};

struct Level {
  const Command* command;
  std::string name;
  std::vector<Value> values;  // by declaration
  bool operator==(const Level& o) const { return command == o.command && name == o.name && values == o.values; }
};

using Record = std::vector<Level>;

Record read_record(const Command& root, const cmdline::Matches& matches) {
  Record record;
  const Command* command = &root;
  std::optional<cmdline::MatchesView> view = matches.root();
  while (view) {
    require(view->in_declaration_order(), "the parser opens slots in declaration order");
    Level level{command, std::string(view->name()), {}};
    for (std::size_t i = 0; i < command->arguments.size(); ++i) {
      const cmdline::ArgMatch* slot = view->slot(i);
      require(slot != nullptr, "every declared argument has a slot");
      require(slot->id == command->arguments[i].id, "a slot holds the argument of its position");
      Value value;
      if (slot->source != cmdline::Source::kAbsent) {
        value.present = true;
        if (slot->is_list) {
          for (std::size_t w = slot->list_begin; w < slot->list_end; ++w) value.list.emplace_back(matches.words()[w]);
        } else if (slot->type == ValueType::kFlag) {
          value.flag = slot->flag;
        } else if (slot->type == ValueType::kU64 || slot->type == ValueType::kU32) {
          value.text = std::to_string(slot->number);
        } else {
          value.text = std::string(slot->text);
        }
      }
      level.values.push_back(std::move(value));
    }
    record.push_back(std::move(level));
    view = view->subcommand();
    if (view) {
      require(view->index() < command->subcommands.size(), "a selected sub-command's index is one of its parent's");
      command = &command->subcommands[view->index()];
      require(command->name == view->name(), "the matches name the sub-command, never an alias");
    }
  }
  return record;
}

// The words of `record`, planned a command at a time as `to_args` plans them.
std::expected<std::vector<std::string>, cmdline::ArgsError> write_record(const Record& record) {
  std::vector<std::string> out{std::string(record.front().command->name)};
  std::string path;
  for (std::size_t d = 0; d < record.size(); ++d) {
    const Level& level = record[d];
    if (d != 0) path += (path.empty() ? "" : " ") + level.name;
    cmdline::record_detail::CommandWords words(path, level.command->help_on_empty && d + 1 == record.size());
    const auto& args = level.command->arguments;
    bool ok = true;
    for (std::size_t i = 0; i < args.size() && ok; ++i) {
      const Arg& arg = args[i];
      const Value& value = level.values[i];
      if (arg.kind == ArgKind::kSetTrue) ok = words.add_flag(arg, value.flag);
      else if (arg.kind == ArgKind::kTrailing) ok = words.add_list(arg, value.list);
      else if (!value.present) ok = words.add_absent(arg);
      else ok = words.add_value(arg, value.text);
    }
    if (!ok) return std::unexpected(std::move(*words.error));
    if (d == 0) {
      std::vector<std::string> own;
      if (!words.append_to(own, {})) return std::unexpected(std::move(*words.error));
      out.insert(out.end(), own.begin() + 1, own.end());
    } else if (!words.append_to(out, level.name)) {
      return std::unexpected(std::move(*words.error));
    }
  }
  return out;
}

std::string shown(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += "[" + cmdline::display_word(w) + "] ";
  return out;
}

// Parses `words`; no GrammarInvalid when the grammar is sound.
std::expected<void, cmdline::Error> parse(const Command& root, const std::vector<std::string>& words,
                                          cmdline::Matches& matches, bool sound) {
  auto result = cmdline::parse(root, words, matches);
  if (!result && sound && result.error().kind() == ErrorKind::GrammarInvalid)
    fail("no GrammarInvalid for a sound grammar", shown(words) + "\n" + result.error().message());
  return result;
}

void check_round_trip(const Command& root, const std::vector<std::string>& words, const cmdline::Matches& matches,
                      bool sound) {
  const Record record = read_record(root, matches);
  const auto written = write_record(record);
  if (!written) {
    bool has_nul = false;
    for (const std::string& w : words) has_nul = has_nul || w.find('\0') != std::string::npos;
    if (!has_nul) fail("every record parsed from words without NUL is written", shown(words) + "\n" + written.error().message());
    require(!written.error().field.empty(), "the writing names the field it cannot write", written.error().message());
    return;
  }
  cmdline::Matches again;
  const auto reparsed = parse(root, *written, again, sound);
  if (!reparsed)
    fail("the words written parse", shown(words) + "\n-> " + shown(*written) + "\n" + reparsed.error().message());
  if (read_record(root, again) != record)
    fail("the words written parse to the same record", shown(words) + "\n-> " + shown(*written));
}

// ---- Completion against the parser.

// Whether the parser takes `word` at the end of `before`: the line parses,
// or it ends as a line may while still being typed (a required argument, a
// sub-command or an option's value still to come), or it asks for help or
// the version.
bool accepted(const Command& root, std::vector<std::string> before, std::string word, bool sound) {
  const std::size_t at = before.size();
  before.push_back(std::move(word));
  cmdline::Matches matches;
  const auto result = parse(root, before, matches, sound);
  if (result) return true;
  const cmdline::Error& e = result.error();
  switch (e.kind()) {
    case ErrorKind::RequiredValueMissing:
    case ErrorKind::CommandRequired:
    case ErrorKind::HelpShown:
    case ErrorKind::VersionShown:
    case ErrorKind::HelpOnEmptyInput: return true;
    case ErrorKind::ValueInvalid:
      return e.word_index() == at && e.detail().starts_with("a value is required for");
    default: return false;
  }
}

// Whether `probe` at the end of `before` fails as `kind` blaming it: the
// parser reads a word there as a word of that kind (a command, an option)
// and all words before are sound.
bool fails_at_end(const Command& root, std::vector<std::string> before, std::string probe, ErrorKind kind) {
  const std::size_t at = before.size();
  before.push_back(std::move(probe));
  cmdline::Matches matches;
  const auto result = cmdline::parse(root, before, matches);
  return !result && result.error().kind() == kind && result.error().word_index() == at;
}

// Whether the parser refuses a word of `before` whatever follows it: an
// error that blames a word there, but a value missing after the last word,
// which the word under the cursor may give.
bool refused_before(const Command& root, const std::vector<std::string>& before) {
  cmdline::Matches matches;
  const auto result = cmdline::parse(root, before, matches);
  if (result || !result.error().word_index()) return false;
  const cmdline::Error& e = result.error();
  return !(e.word_index() == before.size() - 1 && e.kind() == ErrorKind::ValueInvalid &&
           e.detail().starts_with("a value is required for"));
}

bool offered(const cmdline::Completion& c, std::string_view word) {
  for (const cmdline::Candidate& candidate : c.candidates)
    if (candidate.word == word) return true;
  return false;
}

std::string offered_words(const cmdline::Completion& c) {
  std::string out;
  for (const cmdline::Candidate& candidate : c.candidates) out += candidate.word + " ";
  return out;
}

// Names of sub-commands (aliases aside) and of options anywhere in `cmd`'s
// tree. A name that some hidden command, or hidden alias, has too is left
// out: where the parser takes it, it may be that one.
void collect(const Command& cmd, std::vector<std::string_view>& commands, std::vector<std::string_view>& hidden,
             std::vector<std::string>& options, std::size_t depth = 1) {
  if (depth > cmdline::kMaxDepth + 2) return;
  for (const Arg& a : cmd.arguments) {
    if (a.is_positional()) continue;
    for (auto names : {cmdline::OptionNames::kLong, cmdline::OptionNames::kShort})
      if (std::string w = cmdline::option_name(a, names); !w.empty()) options.push_back(std::move(w));
  }
  for (const Command& sub : cmd.subcommands) {
    (sub.hidden ? hidden : commands).push_back(sub.name);
    for (const cmdline::Alias& alias : sub.aliases)
      if (!alias.shown || sub.hidden) hidden.push_back(alias.name);
    collect(sub, commands, hidden, options, depth + 1);
  }
}

void check_completion(const Command& root, const std::vector<std::string>& words, bool sound) {
  std::vector<std::string_view> commands{"help"};
  std::vector<std::string_view> hidden;
  std::vector<std::string> options{"--help", "-h", "--version", "-V"};
  collect(root, commands, hidden, options);
  std::erase_if(commands, [&](std::string_view name) { return std::ranges::find(hidden, name) != hidden.end(); });
  for (std::size_t k = 1; k <= words.size(); ++k) {
    const std::vector<std::string> before(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k));
    const bool refused = refused_before(root, before);
    // Each word offered, for an empty word, an option's start, and what the line has there.
    std::vector<std::string> currents{"", "-"};
    if (k < words.size()) currents.push_back(words[k]);
    cmdline::Completion blank;
    cmdline::Completion dash;
    for (const std::string& current : currents) {
      std::vector<std::string> line = before;
      line.push_back(current);
      cmdline::Completion c = cmdline::complete(root, line);
      if (refused && (!c.candidates.empty() || c.files || !c.value_name.empty()))
        fail("nothing is offered after a word the parser refuses", shown(line) + "\noffered: " + offered_words(c));
      require(current.starts_with(c.file_prefix), "a file prefix is the start of the word under the cursor",
              shown(line) + "\nprefix " + c.file_prefix);
      for (const cmdline::Candidate& candidate : c.candidates) {
        require(candidate.word.starts_with(current), "a word offered starts with the word under the cursor",
                shown(line) + "\noffered " + candidate.word);
        if (!accepted(root, before, candidate.word, sound))
          fail("a word offered is accepted there", shown(line) + "\noffered " + candidate.word);
      }
      if (current.empty()) blank = std::move(c);
      else if (current == "-") dash = std::move(c);
    }
    if (fails_at_end(root, before, "\x01zz", ErrorKind::CommandNotRecognized)) {
      for (std::string_view name : commands) {
        if (accepted(root, before, std::string(name), sound) && !offered(blank, name))
          fail("a command the parser takes there is offered",
               shown(before) + "\nnot offered: " + std::string(name) + "\noffered: " + offered_words(blank));
      }
    }
    if (fails_at_end(root, before, "--\x01zz", ErrorKind::ArgumentNotRecognized)) {
      for (const std::string& option : options) {
        if (accepted(root, before, option, sound) && !offered(dash, option))
          fail("an option the parser takes there is offered",
               shown(before) + "\nnot offered: " + option + "\noffered: " + offered_words(dash));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool wild = in.ConsumeBool();
  Grammar g;
  Builder builder(in, g, wild);
  g.root = builder.command(1);
  g.root.name = "tool";
  current_root = &g.root;
  const bool sound = cmdline::is_sound(g.root);
  const std::vector<std::string> words = make_line(in, g);

  cmdline::Matches matches;
  const auto result = parse(g.root, words, matches, sound);
  if (!result) {
    fuzz_checks::check_error(result.error(), words);
  } else if (sound) {
    check_round_trip(g.root, words, matches, sound);
  }
  if (sound) {
    check_completion(g.root, words, sound);
  } else {
    // Only that completion survives a grammar that breaks the rules.
    for (std::size_t k = 1; k <= words.size(); ++k) {
      std::vector<std::string> line(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k));
      line.emplace_back();
      (void)cmdline::complete(g.root, line);
    }
  }
  return 0;
}
