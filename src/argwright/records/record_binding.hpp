// Typed records bound to a grammar, and the compile-time proof that the two
// agree.
//
// A program declares its records next to its command tables:
//
//   struct Setup {                       // one record per command
//     static constexpr std::string_view kName = "Setup";
//     std::string id;
//     std::optional<std::string> mode;
//     static constexpr auto kFields = argwright::fields<&Setup::id, &Setup::mode>;
//   };
//   struct Commands : std::variant<Setup, Poll> {   // alternative I is command I
//     using variant::variant;
//     static constexpr std::span<const argwright::Command> kCommands = kTopLevel;
//   };
//   struct Cli {                         // the root record
//     bool verbose{};
//     std::optional<Commands> command;   // the last field: the selected command
//     static constexpr const argwright::Command& kCommand = kRoot;
//     static constexpr auto kFields = argwright::fields<&Cli::verbose, &Cli::command>;
//   };
//
// Every use of a root record (parsing into it, writing it back to words)
// checks the grammar below R::kCommand (see "argwright/check/validate.hpp") and
// checks with static_assert that
//  - each alternative's kName is its command's name in capitalised words
//    ("_psyche-wrapper" reads PsycheWrapper);
//  - each record's fields are its command's arguments, in order, under their
//    ids, plus, last, one field for a command's sub-commands: a record
//    variant bound to the very array the command's sub-commands were
//    declared with (the same span, not a copy with the same names), plain
//    when the command requires a sub-command (`require_subcommand()`),
//    else optional;
//  - each field's C++ type fits its argument (see "argwright/records/record_codec.hpp").
// A mismatch fails to compile in the instantiation of `FieldCheck` or
// `CommandCheck`, whose template arguments name the command, the field and
// the id of its argument (FieldCheck<"setup", "mode", "mdoe",
// Mismatch::kIdDiffers>), or the command and the record.
//
// A record variant derives from std::variant and adds only member aliases, so
// std::visit, std::get and std::variant_size_v work on it as on the variant.
// libstdc++'s std::variant stops compiling near 450 alternatives, so a wider
// level derives from argwright::OneOf (see "argwright/records/one_of.hpp") instead, in
// the same way and bound by the same checks:
//
//   struct Commands : argwright::OneOf<Setup, Poll, /* ... */> {
//     using OneOf::OneOf;
//     static constexpr std::span<const argwright::Command> kCommands = kTopLevel;
//   };
//
// A OneOf has the members of std::variant's free functions (index(),
// get_if<I>(), get<T>(), emplace<I>(), visit(f), ==), and std::variant_size_v
// and std::variant_alternative_t work on it; std::visit and std::get do not.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "argwright/check/command.hpp"
#include "argwright/records/one_of.hpp"
#include "argwright/records/record_codec.hpp"
#include "argwright/records/record_fields.hpp"

namespace argwright {

namespace record_detail {

// A class derived from a std::variant.
template <class V>
concept VariantBased = requires {
  typename V::variant;
  requires std::is_base_of_v<typename V::variant, V>;
};

// The alternatives of a std::variant or a OneOf, which a record variant
// derives from: how many, and the type of each.
template <class V>
struct Alternatives {
  static constexpr bool kKnown = false;
};
template <VariantBased V>
struct Alternatives<V> {
  static constexpr bool kKnown = true;
  static constexpr std::size_t kCount = std::variant_size_v<typename V::variant>;
  template <std::size_t I>
  using At = std::variant_alternative_t<I, typename V::variant>;
};
template <OneOfBased V>
struct Alternatives<V> {
  // Found once: finding the base deduces every alternative.
  using Base = OneOfBase<V>;
  static constexpr bool kKnown = true;
  static constexpr std::size_t kCount = Base::kAlternatives;
  template <std::size_t I>
  using At = typename Base::template Alternative<I>;
};

}  // namespace record_detail

// A variant of records, alternative I bound to command I of `kCommands`:
// a class derived from a std::variant or from a OneOf.
template <class V>
concept RecordVariant = record_detail::Alternatives<V>::kKnown && requires {
  { V::kCommands } -> std::convertible_to<std::span<const Command>>;
};

namespace record_detail {

template <RecordVariant V>
inline constexpr std::size_t kAlternativeCount = Alternatives<V>::kCount;
template <std::size_t I, RecordVariant V>
using AlternativeOf = typename Alternatives<V>::template At<I>;

// Alternative I of `value` (possibly const), or null when it holds another.
template <std::size_t I, class V>
auto* alternative_if(V& value) noexcept {
  if constexpr (OneOfBased<std::remove_const_t<V>>) {
    return value.template get_if<I>();
  } else {
    using Variant = typename std::remove_const_t<V>::variant;
    return std::get_if<I>(&static_cast<std::conditional_t<std::is_const_v<V>, const Variant, Variant>&>(value));
  }
}

// visit(std::integral_constant<std::size_t, I>{}, alternative) for the
// alternative I that `value` (possibly const) holds, through one table of
// calls: the index picks the alternative's command where a std::visit
// would have to find it from the type.
template <class V, class Visit>
decltype(auto) visit_alternative(V& value, Visit&& visit) {
  using Result = decltype(visit(std::integral_constant<std::size_t, 0>{}, *alternative_if<0>(value)));
  using Call = Result (*)(Visit&, V&);
  static constexpr auto kCalls = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Call, sizeof...(I)>{+[](Visit& v, V& alternatives) -> Result {
      return v(std::integral_constant<std::size_t, I>{}, *alternative_if<I>(alternatives));
    }...};
  }(std::make_index_sequence<kAlternativeCount<std::remove_const_t<V>>>{});
  const std::size_t index = value.index();
  // Only an exception thrown while the variant was assigned leaves it without a value.
  if (index >= kCalls.size()) [[unlikely]]
    std::abort();
  return kCalls[index](visit, value);
}

// Whether every value is true, for a pack of many: clang nests a fold
// expression one bracket level per element and stops at 256.
constexpr bool all_of(std::initializer_list<bool> values) {
  for (const bool v : values)
    if (!v) return false;
  return true;
}

}  // namespace record_detail

// The record of a whole command line, bound to the root command.
template <class R>
concept RootRecord = requires {
  { R::kCommand } -> std::convertible_to<const Command&>;
};

// One field as `for_each_field` shows it: its name, its position, and its
// argument in its command's argument list (null for the field that holds the
// selected sub-command, or when no command was given).
struct FieldInfo {
  std::string_view name;
  std::size_t index;
  const Arg* arg;
};

// The field that holds a command's selected sub-command: a record variant,
// or an optional one.
template <class T>
struct SubcommandField : std::bool_constant<RecordVariant<T>> {
  using Variant = T;
};
template <class T>
struct SubcommandField<std::optional<T>> : std::bool_constant<RecordVariant<T>> {
  using Variant = T;
};
template <class T>
inline constexpr bool is_subcommand_field = SubcommandField<std::remove_cvref_t<T>>::value;

// Calls visit(info, field) for every bound field of `record` (possibly const)
// in order while visit returns true; returns false when it stopped early.
// `command`, when given, is the record's command, whose arguments `info`
// then names.
template <class Record, class Visit>
constexpr bool for_each_field(Record& record, Visit&& visit, const Command* command = nullptr) {
  return [&]<auto... Members, std::size_t... K>(Fields<Members...>, std::index_sequence<K...>) {
    return (visit(FieldInfo{kMemberName<Members>, K,
                            command != nullptr && K < command->arguments.size() ? &command->arguments[K] : nullptr},
                  record.*kMemberPointer<Members>) &&
            ... && true);
  }(fields_of<std::remove_const_t<Record>>(), std::make_index_sequence<decltype(fields_of<std::remove_const_t<Record>>())::size>{});
}

// Where a record is bound: alternative I of a variant, or the root.
template <class V, std::size_t I>
struct AlternativeSite {
  using Record = record_detail::AlternativeOf<I, V>;
  static constexpr const Command& command = V::kCommands[I];
};
template <class R>
struct RootSite {
  using Record = R;
  static constexpr const Command& command = R::kCommand;
};

// The position of `Record` among the alternatives of `V`.
template <class V, class Record>
constexpr std::size_t alternative_index() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    constexpr bool same[] = {std::is_same_v<record_detail::AlternativeOf<I, V>, Record>...};
    for (std::size_t i = 0; i < sizeof...(I); ++i)
      if (same[i]) return i;
    return sizeof...(I);
  }(std::make_index_sequence<record_detail::kAlternativeCount<V>>{});
}

namespace record_detail {

// Whether the variant of a sub-command field is bound to `subcommands`
// itself. Equal names are not enough: another table with the same names
// may order a command's arguments otherwise, and fields read by position
// would then take each other's values.
//
// The addresses are compared only when the compiler can fold the
// comparison: g++ folds one of two different objects' addresses only where
// it may assume that no object lies at address 0, which -fsanitize=undefined
// turns off (-fno-delete-null-pointer-checks). The same address always
// folds, so a comparison that does not fold is of two different tables, and
// the check's own message still names the mistake.
template <class T>
constexpr bool binds_table(std::span<const Command> subcommands) {
  const std::span<const Command> table = SubcommandField<T>::Variant::kCommands;
  return table.size() == subcommands.size() && __builtin_constant_p(table.data() == subcommands.data()) &&
         table.data() == subcommands.data();
}

// "_psyche-wrapper" reads PsycheWrapper.
constexpr bool is_capitalised(std::string_view record_name, std::string_view command) {
  std::size_t r = 0;
  bool word_start = true;
  for (const char c : command) {
    if (c == '_' || c == '-') {
      word_start = true;
      continue;
    }
    const char expected = word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (r == record_name.size() || record_name[r] != expected) return false;
    ++r;
    word_start = false;
  }
  return r == record_name.size();
}

enum class Mismatch {
  kNone,
  kRecordName,          // kName is not the command's name in capitalised words
  kIdDiffers,           // the field's name is not its argument's id
  kTypeDoesNotFit,      // the field's type does not fit its argument
  kNoArgument,          // a field past the command's arguments
  kNoField,             // an argument without a field
  kSubcommandsUnbound,  // a command with sub-commands and no variant field for them
  kOtherTable,          // the variant's kCommands is not the array of the command's sub-commands
  kSubcommandOptional,  // a plain variant, always filled, for a command that may be given no sub-command
  kAlternativeCount,    // a record variant without exactly one alternative per command of its table
};

// The condition of a failed check's static assertion: never true, and
// spelt with the names at fault, which clang prints in the line of the
// error itself.
template <Words... Names>
inline constexpr bool kBound = false;

// A field and its argument, checked: the template arguments name the
// command, the field (empty where the record has none) and the id of the
// argument at the field's position (empty where there is none, or for the
// field of the sub-commands), e.g.
//   FieldCheck<"setup", "mode", "mdoe", Mismatch::kIdDiffers>
// A mismatch has its own specialization, whose static assertion states it.
template <Words Command, Words Field, Words Argument, Mismatch M>
struct FieldCheck {
  static_assert(M == Mismatch::kNone, "a record and its command differ (the command, the field and the argument's "
                                      "id are the template arguments of FieldCheck)");
  static constexpr bool ok = M == Mismatch::kNone;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kIdDiffers> {
  static_assert(kBound<Command, Field, Argument>,
                "record field and argument differ: the field's name is not its argument's id (the command, the "
                "field and the id are the template arguments of FieldCheck)");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kTypeDoesNotFit> {
  static_assert(kBound<Command, Field, Argument>,
                "record field and argument differ: the field's C++ type does not fit its argument's value type, "
                "kind or required/default setting (the command, the field and the argument's id are the template "
                "arguments of FieldCheck)");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kNoArgument> {
  static_assert(kBound<Command, Field, Argument>,
                "record field without an argument: the record binds more fields than its command has arguments");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kNoField> {
  static_assert(kBound<Command, Field, Argument>,
                "argument without a record field: the record binds fewer fields than its command has arguments (the "
                "first argument without one is the third template argument of FieldCheck)");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kSubcommandsUnbound> {
  static_assert(kBound<Command, Field, Argument>,
                "a command's sub-commands need one last field of the record variant bound to their table");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kOtherTable> {
  static_assert(kBound<Command, Field, Argument>,
                "record variant bound to another table: its kCommands must be the very array the command's "
                "sub-commands were declared with, not a copy or another table with the same names, whose commands "
                "may order their arguments otherwise (the command and the field are the template arguments of "
                "FieldCheck)");
  static constexpr bool ok = false;
};
template <Words Command, Words Field, Words Argument>
struct FieldCheck<Command, Field, Argument, Mismatch::kSubcommandOptional> {
  static_assert(kBound<Command, Field, Argument>,
                "a plain record variant always holds a command, so its command must require one: declare the "
                "command with require_subcommand(), or make the field a std::optional of the variant (the command "
                "and the field are the template arguments of FieldCheck)");
  static constexpr bool ok = false;
};

// A record and its command, checked: the template arguments name the
// command and the record, e.g. CommandCheck<"reboot", "Restart",
// Mismatch::kRecordName>.
template <Words Command, Words Record, Mismatch M>
struct CommandCheck {
  static_assert(M == Mismatch::kNone, "a record and its command differ (both are the template arguments of "
                                      "CommandCheck)");
  static constexpr bool ok = M == Mismatch::kNone;
};
template <Words Command, Words Record>
struct CommandCheck<Command, Record, Mismatch::kRecordName> {
  static_assert(kBound<Command, Record>,
                "record and command differ: the record's kName is not its command's name in capitalised words "
                "(both are the template arguments of CommandCheck)");
  static constexpr bool ok = false;
};
template <Words Command, Words Record>
struct CommandCheck<Command, Record, Mismatch::kAlternativeCount> {
  static_assert(kBound<Command, Record>,
                "a record variant needs exactly one alternative per command of its table (the first command "
                "and the variant's first record are the template arguments of CommandCheck)");
  static constexpr bool ok = false;
};

template <std::string_view const& S>
inline constexpr Words<S.size() + 1> kNameOf{S};

// Static storage for the names shown in a failed check.
template <class Site>
inline constexpr std::string_view kCommandName = Site::command.name;
// The id of the argument at position K, or none past the arguments.
template <class Site, std::size_t K>
inline constexpr std::string_view kArgId =
    K < Site::command.arguments.size() ? Site::command.arguments[K].id : std::string_view();
template <class Record>
inline constexpr std::string_view kRecordName = Record::kName;
template <auto Member>
inline constexpr std::string_view kFieldName = kMemberName<Member>;

template <class Record, auto Member>
using FieldType = std::remove_cvref_t<decltype(std::declval<Record&>().*kMemberPointer<Member>)>;

template <class T>
constexpr bool variant_is_bound();

template <class Site, std::size_t K, auto Member>
constexpr Mismatch field_mismatch() {
  using T = FieldType<typename Site::Record, Member>;
  const Command& cmd = Site::command;
  if (K < cmd.arguments.size()) {
    const Arg& arg = cmd.arguments[K];
    if (arg.id != kMemberName<Member>) return Mismatch::kIdDiffers;
    return FieldCodec<T>::fits(arg) ? Mismatch::kNone : Mismatch::kTypeDoesNotFit;
  }
  if (K == cmd.arguments.size() && cmd.has_subcommands()) {
    if constexpr (!is_subcommand_field<T>) {
      return Mismatch::kSubcommandsUnbound;
    } else {
      if (!binds_table<T>(cmd.subcommands)) return Mismatch::kOtherTable;
      // Parsed without a sub-command, a plain variant could only fail.
      if (RecordVariant<T> && !cmd.subcommand_required) return Mismatch::kSubcommandOptional;
      return Mismatch::kNone;
    }
  }
  return Mismatch::kNoArgument;
}

template <class Site, auto Member, std::size_t K>
constexpr bool check_field() {
  constexpr Mismatch m = field_mismatch<Site, K, Member>();
  if constexpr (m != Mismatch::kNone) {
    return FieldCheck<kNameOf<kCommandName<Site>>, kNameOf<kFieldName<Member>>, kNameOf<kArgId<Site, K>>, m>::ok;
  } else if constexpr (is_subcommand_field<FieldType<typename Site::Record, Member>>) {
    return variant_is_bound<typename SubcommandField<FieldType<typename Site::Record, Member>>::Variant>();
  } else {
    return true;
  }
}

template <class Site, auto... Members, std::size_t... K>
constexpr bool check_each_field(Fields<Members...>, std::index_sequence<K...>) {
  return (check_field<Site, Members, K>() && ... && true);
}

template <class Site, auto... Members>
constexpr bool check_fields(Fields<Members...> bound) {
  constexpr const Command& cmd = Site::command;
  constexpr std::size_t expected = cmd.arguments.size() + (cmd.has_subcommands() ? 1 : 0);
  if constexpr (sizeof...(Members) < cmd.arguments.size()) {
    return FieldCheck<kNameOf<kCommandName<Site>>, "", kNameOf<kArgId<Site, sizeof...(Members)>>,
                      Mismatch::kNoField>::ok;
  } else if constexpr (sizeof...(Members) < expected) {
    return FieldCheck<kNameOf<kCommandName<Site>>, "", "", Mismatch::kSubcommandsUnbound>::ok;
  } else {
    return check_each_field<Site>(bound, std::make_index_sequence<sizeof...(Members)>{});
  }
}

template <class V, std::size_t I>
constexpr bool check_alternative() {
  using Site = AlternativeSite<V, I>;
  using Record = typename Site::Record;
  constexpr Mismatch name =
      is_capitalised(Record::kName, Site::command.name) ? Mismatch::kNone : Mismatch::kRecordName;
  if constexpr (name != Mismatch::kNone)
    return CommandCheck<kNameOf<kCommandName<Site>>, kNameOf<kRecordName<Record>>, name>::ok;
  else
    return check_fields<Site>(fields_of<Record>());
}

template <class T>
constexpr bool variant_is_bound() {
  constexpr std::size_t count = kAlternativeCount<T>;
  if constexpr (count != T::kCommands.size()) {
    return CommandCheck<kNameOf<kCommandName<AlternativeSite<T, 0>>>, kNameOf<kRecordName<AlternativeOf<0, T>>>,
                        Mismatch::kAlternativeCount>::ok;
  } else {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return all_of({check_alternative<T, I>()...});
    }(std::make_index_sequence<count>{});
  }
}

}  // namespace record_detail

// Every record reachable from the root record `R` against its command.
// Instantiated by every use of a root record, so no program opts in.
// A mistake in the grammar fails to compile in `GrammarCheck` (see
// "argwright/check/validate.hpp"), named from the root: "in command", "tool remote".
template <RootRecord R>
constexpr bool binding_is_sound() {
  if constexpr (detail::kTreeProblem<R::kCommand>.rule != Rule::kNone)
    return detail::GrammarCheckOf<detail::kTreeProblem<R::kCommand>>::ok &&
           record_detail::check_fields<RootSite<R>>(fields_of<R>());
  else
    return record_detail::check_fields<RootSite<R>>(fields_of<R>());
}

// Every alternative of the record variant `V` (and below) against its table.
template <RecordVariant V>
constexpr bool variant_binding_is_sound() {
  return record_detail::variant_is_bound<V>();
}

}  // namespace argwright

// A record variant derived from a std::variant is a std::variant for
// generic code too (one derived from a OneOf is one by "argwright/records/one_of.hpp").
template <class V>
  requires(argwright::RecordVariant<V> && argwright::record_detail::VariantBased<V> && !std::is_const_v<V> &&
           !std::is_same_v<V, typename V::variant>)
struct std::variant_size<V> : std::variant_size<typename V::variant> {};
template <std::size_t I, class V>
  requires(argwright::RecordVariant<V> && argwright::record_detail::VariantBased<V> && !std::is_const_v<V> &&
           !std::is_same_v<V, typename V::variant>)
struct std::variant_alternative<I, V> : std::variant_alternative<I, typename V::variant> {};
