// The records bound to the command tables, and the compile-time proof that
// the two agree.
//
// `Commands` is bound to the top-level command table and `LiveCommands` to
// the `live` table: alternative I is command I. For every alternative this
// header checks with static_assert that
//  - its kName is its command's name in capitalised words;
//  - its bound fields are its command's arguments, in order, under their ids
//    (plus, last, one field of a record variant for a command's
//    sub-commands);
//  - each field's C++ type fits its argument: `text` std::string, `u64`
//    std::uint64_t, `u32` std::uint32_t, `path` std::filesystem::path; an
//    argument that may be absent (neither required nor defaulted) wrapped in
//    std::optional; a flag bool; a trailing list std::vector<std::string>.
// A mismatch fails to compile in the instantiation of `FieldCheck` or
// `CommandCheck`, whose template arguments name the command and the field.
//
// `for_each_field` walks a record's fields together with their arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/binding.hpp"
#include "cli/grammar/root.hpp"
#include "cli/records.hpp"
#include "cmdline/command.hpp"

namespace cli {

// The command table a record variant is bound to.
template <class Variant>
inline constexpr std::span<const cmdline::Command> kTable{};
template <>
inline constexpr std::span<const cmdline::Command> kTable<Commands> = grammar::kTopLevelCommands;
template <>
inline constexpr std::span<const cmdline::Command> kTable<LiveCommands> = grammar::kLiveSubcommands;

// The command that selects `Record`, alternative `Index` of `Variant`.
template <class Variant, std::size_t Index>
inline constexpr const cmdline::Command& kCommandOf = kTable<Variant>[Index];

// The position of `Record` among `Variant`'s alternatives.
template <class Variant, class Record>
constexpr std::size_t alternative_index() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    std::size_t found = 0;
    ((std::is_same_v<std::variant_alternative_t<I, typename Variant::variant>, Record> ? (found = I) : 0), ...);
    return found;
  }(std::make_index_sequence<std::variant_size_v<typename Variant::variant>>{});
}

template <class Variant, class Record>
constexpr bool is_alternative_of() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return (std::is_same_v<std::variant_alternative_t<I, typename Variant::variant>, Record> || ...);
  }(std::make_index_sequence<std::variant_size_v<typename Variant::variant>>{});
}

// The variant `Record` is an alternative of.
template <class Record>
using VariantOf = std::conditional_t<is_alternative_of<Commands, Record>(), Commands, LiveCommands>;

// One field as `for_each_field` shows it: its name, its position, and its
// argument in its command's argument list (`arg` is null for the field that
// holds the selected sub-command, which no argument declares).
struct FieldInfo {
  std::string_view name;
  std::size_t index;
  const cmdline::Arg* arg;
};

namespace binding_detail {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <class T>
constexpr bool holds(cmdline::ValueType type) {
  switch (type) {
    case cmdline::ValueType::kText: return std::is_same_v<T, std::string>;
    case cmdline::ValueType::kU64: return std::is_same_v<T, std::uint64_t>;
    case cmdline::ValueType::kU32: return std::is_same_v<T, std::uint32_t>;
    case cmdline::ValueType::kPath: return std::is_same_v<T, std::filesystem::path>;
    case cmdline::ValueType::kFlag: return false;
  }
  return false;
}

// Whether a field of type T can hold every value `arg` yields.
template <class T>
constexpr bool fits(const cmdline::Arg& arg) {
  switch (arg.kind) {
    case cmdline::ArgKind::kSetTrue: return std::is_same_v<T, bool>;
    case cmdline::ArgKind::kTrailing: return std::is_same_v<T, std::vector<std::string>>;
    case cmdline::ArgKind::kSingle: break;
  }
  const bool always_present = arg.is_required || arg.has_default;
  if constexpr (is_optional<T>)
    return !always_present && holds<typename T::value_type>(arg.type);
  else
    return always_present && holds<T>(arg.type);
}

template <class T>
constexpr bool is_bound_variant() {
  return std::is_same_v<T, Commands> || std::is_same_v<T, LiveCommands>;
}

// A variant field fits a command's sub-commands when it is bound to the
// same table.
template <class T>
constexpr bool fits_subcommands(std::span<const cmdline::Command> subcommands) {
  if constexpr (is_bound_variant<T>()) {
    const auto table = kTable<T>;
    if (table.size() != subcommands.size()) return false;
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].name != subcommands[i].name) return false;
    return true;
  } else {
    return false;
  }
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

// A name as a template argument, so that a failed check prints it.
template <std::size_t N>
struct Name {
  char text[N]{};
  constexpr explicit Name(std::string_view s) {
    for (std::size_t i = 0; i + 1 < N; ++i) text[i] = s[i];
  }
};

enum class Mismatch {
  kNone,
  kRecordName,        // kName is not the command's name in capitalised words
  kIdDiffers,         // the field's name is not its argument's id
  kTypeDoesNotFit,    // the field's type does not fit its argument
  kNoArgument,        // a field past the command's arguments
  kNoField,           // an argument without a field
  kSubcommandsUnbound,  // a command with sub-commands and no variant field for them, or the wrong one
};

template <Name Command, Name Field, Mismatch M>
struct FieldCheck {
  static_assert(M != Mismatch::kIdDiffers,
                "record field and argument differ: the field's name is not its argument's id (the command and "
                "the field are the template arguments of FieldCheck)");
  static_assert(M != Mismatch::kTypeDoesNotFit,
                "record field and argument differ: the field's C++ type does not fit its argument's value type, "
                "kind or required/default setting (the command and the field are the template arguments of "
                "FieldCheck)");
  static_assert(M != Mismatch::kNoArgument,
                "record field without an argument: the record binds more fields than its command has arguments");
  static_assert(M != Mismatch::kNoField,
                "argument without a record field: the record binds fewer fields than its command has arguments");
  static_assert(M != Mismatch::kSubcommandsUnbound,
                "a command's sub-commands need one last field of the record variant bound to their table");
  static constexpr bool ok = M == Mismatch::kNone;
};

template <Name Command, Name Record, Mismatch M>
struct CommandCheck {
  static_assert(M != Mismatch::kRecordName,
                "record and command differ: the record's kName is not its command's name in capitalised words "
                "(both are the template arguments of CommandCheck)");
  static constexpr bool ok = M == Mismatch::kNone;
};

template <std::string_view const& S>
inline constexpr Name<S.size() + 1> kNameOf{S};

template <class Record, auto Member>
using FieldType = std::remove_cvref_t<decltype(std::declval<Record&>().*Member)>;

template <class Record, std::size_t K, auto Member>
constexpr Mismatch field_mismatch(const cmdline::Command& cmd) {
  using T = FieldType<Record, Member>;
  if (K < cmd.arguments.size()) {
    const cmdline::Arg& arg = cmd.arguments[K];
    if (arg.id != kMemberName<Member>) return Mismatch::kIdDiffers;
    return fits<T>(arg) ? Mismatch::kNone : Mismatch::kTypeDoesNotFit;
  }
  if (K == cmd.arguments.size() && cmd.has_subcommands())
    return fits_subcommands<T>(cmd.subcommands) ? Mismatch::kNone : Mismatch::kSubcommandsUnbound;
  return Mismatch::kNoArgument;
}

// Static storage for the names shown in a failed check.
template <class Variant, std::size_t Index>
inline constexpr std::string_view kCommandName = kCommandOf<Variant, Index>.name;
template <class Variant, std::size_t Index, std::size_t K>
inline constexpr std::string_view kArgId = kCommandOf<Variant, Index>.arguments[K].id;
template <class Record>
inline constexpr std::string_view kRecordName = Record::kName;

template <class Variant, std::size_t Index, class Record, auto... Members, std::size_t... K>
constexpr bool check_each_field(Fields<Members...>, std::index_sequence<K...>) {
  return (FieldCheck<kNameOf<kCommandName<Variant, Index>>, kNameOf<kMemberName<Members>>,
                     field_mismatch<Record, K, Members>(kCommandOf<Variant, Index>)>::ok &&
          ... && true);
}

template <class Variant, std::size_t Index, auto... Members>
constexpr bool check_fields(Fields<Members...> bound) {
  using Record = std::variant_alternative_t<Index, typename Variant::variant>;
  constexpr const cmdline::Command& cmd = kCommandOf<Variant, Index>;
  constexpr std::size_t expected = cmd.arguments.size() + (cmd.has_subcommands() ? 1 : 0);
  if constexpr (sizeof...(Members) < cmd.arguments.size()) {
    return FieldCheck<kNameOf<kCommandName<Variant, Index>>, kNameOf<kArgId<Variant, Index, sizeof...(Members)>>,
                      Mismatch::kNoField>::ok;
  } else if constexpr (sizeof...(Members) < expected) {
    return FieldCheck<kNameOf<kCommandName<Variant, Index>>, Name<8>("command"), Mismatch::kSubcommandsUnbound>::ok;
  } else {
    return check_each_field<Variant, Index, Record>(bound, std::make_index_sequence<sizeof...(Members)>{});
  }
}

template <class Variant, std::size_t Index>
constexpr bool check_alternative() {
  using Record = std::variant_alternative_t<Index, typename Variant::variant>;
  constexpr const cmdline::Command& cmd = kCommandOf<Variant, Index>;
  constexpr Mismatch name = is_capitalised(Record::kName, cmd.name) ? Mismatch::kNone : Mismatch::kRecordName;
  return CommandCheck<kNameOf<kCommandName<Variant, Index>>, kNameOf<kRecordName<Record>>, name>::ok &&
         check_fields<Variant, Index>(fields_of<Record>());
}

}  // namespace binding_detail

// Every alternative of `Variant` against its command table.
template <class Variant>
constexpr bool binding_is_sound() {
  static_assert(std::variant_size_v<typename Variant::variant> == kTable<Variant>.size(),
                "a record variant needs exactly one alternative per command of its table");
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return (binding_detail::check_alternative<Variant, I>() && ...);
  }(std::make_index_sequence<std::variant_size_v<typename Variant::variant>>{});
}

static_assert(binding_is_sound<Commands>());
static_assert(binding_is_sound<LiveCommands>());

// Calls visit(info, field) for every field of `record` (an alternative of
// `Commands` or `LiveCommands`, possibly const) in order while visit returns
// true; returns false when it stopped early.
namespace binding_detail {

template <class Variant, std::size_t Index, class Record, class Visit, auto... Members, std::size_t... K>
constexpr bool visit_bound(Record& record, Visit& visit, Fields<Members...>, std::index_sequence<K...>) {
  constexpr const cmdline::Command& cmd = kCommandOf<Variant, Index>;
  return (visit(FieldInfo{kMemberName<Members>, K, K < cmd.arguments.size() ? &cmd.arguments[K] : nullptr},
                record.*Members) &&
          ... && true);
}

}  // namespace binding_detail

template <class Record, class Visit>
constexpr bool for_each_field(Record& record, Visit&& visit) {
  using Plain = std::remove_const_t<Record>;
  using Variant = VariantOf<Plain>;
  constexpr auto bound = fields_of<Plain>();
  return binding_detail::visit_bound<Variant, alternative_index<Variant, Plain>()>(
      record, visit, bound, std::make_index_sequence<bound.size>{});
}

}  // namespace cli
