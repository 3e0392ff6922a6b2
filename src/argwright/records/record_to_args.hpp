// From a record back to the words that parse to it.
//
// A program that starts itself, or another program declared with the same
// grammar, builds the argument list from typed values:
//
//   auto words = argwright::to_args(Cli{.command = Commands::Setup{.id = "-me"}});
//   // {"tool", "setup", "--", "-me"}
//
// `parse_record<R>(*to_args(r))` gives a record equal to `r` for every record
// that any argument list can give. The words are the shortest that do so:
// defaults and absent values are left out (but for a default that a
// requirement or a group needs given), flags only where they differ from it,
// a value that would read as an option is attached (`--name=-x`), and `--`
// comes before the first positional that would read as an option. Options
// stand before positionals that `--` or a trailing list would swallow. The
// program name, first, is the root command's name.
//
// A value no argument list can carry fails with an error that names the field
// instead of giving words that parse to something else: a NUL byte (an argv
// word ends at one), a text that is not valid UTF-8, an empty path, an empty
// required trailing list, an optional positional that is absent while a
// later one is given (positionals are matched in order), and one at its
// default that, written to reach a later one, would break a relation. The
// words are read back with no variables set.
//
// The words are parsed again before they are returned, and compared with
// the record where it declares `==`: a record the planning cannot give
// words for fails with an error (its field empty) that says what the words
// read as, rather than reaching a program as words that mean something
// else.
//
// `to_shell_line` joins words into one command line for POSIX sh, for logs
// and `sh -c`: each word is quoted so that sh splits the line back into the
// same words.
#pragma once

#include <concepts>
#include <expected>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "argwright/records/record_binding.hpp"
#include "argwright/records/record_from_matches.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"

namespace argwright {

// Why a record has no argument list.
struct ArgsError {
  std::string command;  // the command's words, such as "live start"
  std::string field;    // the field, which is also its argument's id
  std::string reason;   // why no word can carry its value

  // "cannot write 'new-alarm' field 'message_file' as arguments: a path must not be empty"
  std::string message() const;
};

// One word quoted for POSIX sh: as it is when it holds only characters that
// are never special to sh, otherwise in single quotes. A line feed stays a
// line feed inside the quotes (sh has no portable escape for it), so a line
// is one line only when no word holds one. A NUL byte cannot reach a program
// through sh at all; `to_args` never gives a word holding one.
std::string shell_quote(std::string_view word);

// The words quoted and joined with single spaces.
std::string to_shell_line(std::span<const std::string> words);

namespace record_detail {

// The words of one command as they are planned: its name, then its own
// arguments, which may stand in another order than they are declared.
class CommandWords {
 public:
  // `shows_help_on_empty`: the command answers with help when given no
  // words of its own, so at least one is written (see `append_to`).
  // `groups`: the command's groups, which a value left out may be needed for.
  // `digit_options`: the digits that name short options there (see
  // `digit_options`), which make `-1` an option and no positional's value.
  explicit CommandWords(std::string path, bool shows_help_on_empty = false, std::span<const ArgGroup> groups = {},
                        std::uint16_t digit_options = 0)
      : path_(std::move(path)), shows_help_on_empty_(shows_help_on_empty), groups_(groups),
        digit_options_(digit_options) {}

  std::optional<ArgsError> error;

  // Each plans one field and returns false once an error is set. The
  // binding guarantees that each field's type fits its argument.
  bool add_flag(const Arg& arg, bool value);
  bool add_count(const Arg& arg, std::uint64_t count);
  bool add_list(const Arg& arg, const std::vector<std::string>& list);
  bool add_absent(const Arg& arg);
  bool add_value(const Arg& arg, std::string word);

  // Appends the command's name and own words to `out`.
  bool append_to(std::vector<std::string>& out, std::string_view name);

 private:
  // One positional as planned: its words and whether they must be written.
  struct Positional {
    enum class Need : unsigned char {
      kAbsent,    // no words can stand for it, so no later positional may be written
      kOptional,  // its words equal what parsing gives when it is left out
      kWritten,
    };
    const Arg* arg;
    std::vector<std::string> words;
    Need need;
  };
  // A named argument whose value is its default, and the words that give
  // it: left out unless a relation needs it given, or it is the only word
  // that keeps a command that shows help on empty from doing so.
  struct LeftOut {
    const Arg* arg;
    std::vector<std::string> words;
  };
  static void append_option(std::vector<std::string>& out, const Arg& arg, std::string word);
  bool reads_as_option(std::string_view word, const Arg* arg) const;
  void add_option(const Arg& arg, std::string word);
  bool is_written(std::string_view id) const;
  bool write_left_out(std::string_view id);
  const Arg* unwritten_default(std::string_view id) const;
  std::optional<std::vector<const Arg*>> brought_by(const Arg& arg) const;
  bool may_write(const Arg& arg) const;
  bool leaves_members_for_others(const Arg& arg) const;
  void write_needed_defaults();
  bool fail(const Arg& arg, std::string reason);

  std::string path_;
  bool shows_help_on_empty_;
  std::span<const ArgGroup> groups_;
  std::uint16_t digit_options_;
  std::vector<LeftOut> left_out_;
  std::vector<std::string> options_;
  std::vector<const Arg*> written_;  // the named arguments that options_ gives
  std::vector<Positional> positionals_;
};

template <class T>
inline constexpr bool is_vector = false;
template <class T>
inline constexpr bool is_vector<std::vector<T>> = true;

template <class T>
bool plan_field(CommandWords& words, const Arg& arg, const T& field) {
  if constexpr (std::is_same_v<T, bool>) {
    return words.add_flag(arg, field);
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return words.add_list(arg, field);
  } else if constexpr (is_vector<T>) {
    std::vector<std::string> list;
    list.reserve(field.size());
    for (const auto& value : field) list.push_back(FieldCodec<typename T::value_type>::word(value));
    return words.add_list(arg, list);
  } else if constexpr (std::is_integral_v<T>) {
    if (arg.kind == ArgKind::kCount) {
      if (field < 0) return words.add_count(arg, static_cast<std::uint64_t>(-1));  // refused as too many
      return words.add_count(arg, static_cast<std::uint64_t>(field));
    }
    return words.add_value(arg, FieldCodec<T>::word(field));
  } else if constexpr (requires { typename T::value_type; field.has_value(); }) {
    return field ? words.add_value(arg, FieldCodec<T>::word(*field)) : words.add_absent(arg);
  } else {
    return words.add_value(arg, FieldCodec<T>::word(field));
  }
}

// The digits that name short options among `args` (only global ones when
// `global_only`), a bit each: where one does, the parser reads `-1` as that
// option and not as a positional's value.
constexpr std::uint16_t digit_options(std::span<const Arg> args, bool global_only = false) {
  std::uint16_t out = 0;
  for (const Arg& a : args)
    if (a.short_name >= '0' && a.short_name <= '9' && (!global_only || a.is_global))
      out = static_cast<std::uint16_t>(out | (1u << (a.short_name - '0')));
  return out;
}

// Where a command's words go: below the root (`parent` names the commands
// between, empty for a top-level one) or the root itself, whose place in
// the words the program name takes; `global_digits`, the digits of the
// global options above it (see `digit_options`).
struct Placement {
  bool is_root;
  std::string parent;
  std::uint16_t global_digits = 0;
};

template <class Site>
std::optional<ArgsError> append_command(const typename Site::Record& record, const Placement& at,
                                        std::vector<std::string>& out);

template <class V>
std::optional<ArgsError> append_alternative(const V& value, const Placement& at, std::vector<std::string>& out) {
  return visit_alternative(value, [&]<std::size_t I>(std::integral_constant<std::size_t, I>, const auto& record) {
    return append_command<AlternativeSite<V, I>>(record, at, out);
  });
}

// The words of `record`: its command's name and own arguments, then those
// of a selected sub-command.
template <class Site>
std::optional<ArgsError> append_command(const typename Site::Record& record, const Placement& at,
                                        std::vector<std::string>& out) {
  const Command& command = Site::command;
  // "live start": how errors name the command.
  const std::string path = at.parent.empty() ? std::string(command.name) : at.parent + " " + std::string(command.name);

  // A sub-command's name, when one is selected, is a word given to this command.
  bool selects_subcommand = false;
  for_each_field(record, [&]<class T>(const FieldInfo&, const T& field) {
    if constexpr (is_subcommand_field<T>) {
      if constexpr (RecordVariant<T>) selects_subcommand = true;
      else selects_subcommand = selects_subcommand || field.has_value();
    }
    return true;
  });
  CommandWords words(path, command.help_on_empty && !selects_subcommand, command.groups,
                     static_cast<std::uint16_t>(at.global_digits | digit_options(command.arguments)));
  for_each_field(record, [&]<class T>(const FieldInfo& info, const T& field) {
    if constexpr (is_subcommand_field<T>) {
      return true;
    } else {
      return plan_field(words, *info.arg, field);
    }
  }, &command);
  if (words.error) return std::move(words.error);
  if (at.is_root) {
    std::vector<std::string> own;
    if (!words.append_to(own, {})) return std::move(words.error);
    out.insert(out.end(), std::make_move_iterator(own.begin() + 1), std::make_move_iterator(own.end()));
  } else if (!words.append_to(out, command.name)) {
    return std::move(words.error);
  }

  const Placement below{false, at.is_root ? std::string() : path,
                        static_cast<std::uint16_t>(at.global_digits | digit_options(command.arguments, true))};
  std::optional<ArgsError> error;
  for_each_field(record, [&]<class T>(const FieldInfo&, const T& field) {
    if constexpr (is_subcommand_field<T>) {
      if constexpr (RecordVariant<T>) {
        error = append_alternative(field, below, out);
      } else if (field) {
        error = append_alternative(*field, below, out);
      }
      return !error;
    } else {
      return true;
    }
  });
  return error;
}

// Why `words`, planned for `record`, do not give it back: they fail to
// parse, or (where records compare) parse to another record.
template <RootRecord R>
std::optional<ArgsError> read_back(const R& record, const std::vector<std::string>& words) {
  Matches matches;
  const auto parsed = parse(R::kCommand, ArgList(words), matches);
  const auto wrong = [](std::string why) { return ArgsError{std::string(R::kCommand.name), {}, std::move(why)}; };
  if (!parsed) {
    const Error& error = parsed.error();
    return wrong("the words planned for it do not parse: " +
                 (error.detail().empty() ? std::string(to_string(error.kind())) : error.detail()));
  }
  if constexpr (std::equality_comparable<R>) {
    R again{};
    if (read_record(matches.root(), again) || !(again == record))
      return wrong("the words planned for it parse to another record");
  }
  return std::nullopt;
}

}  // namespace record_detail

// The argument list, the root command's name first, that parses to `record`.
template <RootRecord R>
std::expected<std::vector<std::string>, ArgsError> to_args(const R& record) {
  static_assert(binding_is_sound<R>());
  std::vector<std::string> words{std::string(R::kCommand.name)};
  if (auto error = record_detail::append_command<RootSite<R>>(record, {true, {}}, words))
    return std::unexpected(std::move(*error));
  if (auto error = record_detail::read_back(record, words)) return std::unexpected(std::move(*error));
  return words;
}

// The argument list of `record` as one shell line.
template <RootRecord R>
std::expected<std::string, ArgsError> to_shell_line(const R& record) {
  auto words = to_args(record);
  if (!words) return std::unexpected(std::move(words.error()));
  return to_shell_line(*words);
}

}  // namespace argwright
