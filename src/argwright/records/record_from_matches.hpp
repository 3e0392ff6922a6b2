// From the parser's matches to typed records (see "argwright/records/record_binding.hpp").
//
// Alternative I of a record variant is command I of its table, so the
// alternative is the one at the index the parser kept for the selected
// sub-command, once its name confirms it; matches built by hand, which may
// hold a name alone or any index, are looked up by that name (exact, byte
// for byte; a name, never an alias). Fields are then read in declaration
// order, from the slot at their argument's declaration index when the parser
// opened the slots, else by id; the first field that cannot be read stops
// the conversion with an error. Errors come back raw (a kind, an
// undecorated message and the level of the command whose matches did not
// convert); `parse_record` decorates them against that command.
//
// The binding makes the parser's matches fit the records: an error needs
// matches that do not, such as matches built by hand.
//
// A sub-command field that is a plain variant must be filled: no sub-command
// fails with CommandRequired, a name its table lacks with
// CommandNotRecognized. An optional one is left empty in both cases.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "argwright/errors/error.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/records/record_binding.hpp"

namespace argwright {

struct ConversionError {
  ErrorKind kind;
  std::string message;
  // The command at fault, as `MatchesView::level` counts: the one whose
  // field could not be read, or the one whose sub-command could not be.
  std::size_t level;
};

namespace record_detail {

template <class V, class Target>
std::optional<ConversionError> read_alternative(MatchesView parent, Target& out);

inline ConversionError missing(std::string_view id, std::size_t level) {
  return {ErrorKind::RequiredValueMissing, "the following required argument was not provided: " + std::string(id),
          level};
}

// The slot of the argument declared at `index` with id `id`, when it holds a value.
inline const ArgMatch* value_of(MatchesView matches, bool in_order, std::size_t index, std::string_view id) noexcept {
  const ArgMatch* m = in_order ? matches.slot(index) : matches.find(id);
  return m != nullptr && m->source != Source::kAbsent ? m : nullptr;
}

// Reads one field; false (with `error` set) when a value that must be there
// is not. Forced inline, with the codecs' `read`: in a variant of many
// alternatives g++ stops inlining them and calls one out-of-line reader per
// field, which made a line's cost grow with the number of commands beside
// its own (about 15% from ten to thirty).
struct FieldReader {
  MatchesView matches;
  bool in_order;
  std::optional<ConversionError>& error;

  template <class T>
  [[gnu::always_inline]] bool operator()(const FieldInfo& info, T& field) const {
    if constexpr (is_subcommand_field<T>) {
      error = read_alternative<typename SubcommandField<T>::Variant>(matches, field);
      return !error;
    } else {
      const ArgMatch* m = value_of(matches, in_order, info.index, info.arg->id);
      if (m == nullptr) {
        if constexpr (FieldCodec<T>::kMayBeAbsent) {
          // Nothing given: empty, whatever initialiser the record's type has.
          field = T{};
          return true;
        } else {
          return fail(info.arg->id);
        }
      }
      return FieldCodec<T>::read(*m, matches, field) || fail(info.arg->id);
    }
  }

  bool fail(std::string_view id) const {
    error = missing(id, matches.level());
    return false;
  }
};

// The alternative of `V` selected as `selected`, or kUnknownIndex.
template <class V>
[[gnu::always_inline]] inline std::size_t selected_alternative(MatchesView selected) noexcept {
  const std::size_t index = selected.index();
  const std::span<const Command> table = V::kCommands;
  // The parser records the declared name itself, so the same characters at
  // the same place confirm it without comparing them.
  if (index < table.size()) [[likely]] {
    const std::string_view declared = table[index].name;
    const std::string_view name = selected.name();
    if ((declared.data() == name.data() && declared.size() == name.size()) || same_name(declared, name)) return index;
  }
  for (std::size_t i = 0; i < table.size(); ++i)
    if (same_name(table[i].name, selected.name())) return i;
  return kUnknownIndex;
}

// Alternative I built in `out`, a variant or an optional one, in place.
template <std::size_t I, class V>
auto& emplace(V& out) {
  return out.template emplace<I>();
}
template <std::size_t I, class V>
auto& emplace(std::optional<V>& out) {
  return *alternative_if<I>(out.emplace(std::in_place_index<I>));
}

template <class Site, class Record>
void read_fields(const FieldReader& reader, Record& record) {
  for_each_field(record, reader, &Site::command);
}

// Builds alternative `index`, matched as `selected`, straight in `out`:
// building the record in place saves moving it through the layers.
template <class V, class Target>
std::optional<ConversionError> read_selected(MatchesView selected, std::size_t index, Target& out) {
  std::optional<ConversionError> error;
  const FieldReader reader{selected, selected.in_declaration_order(), error};
  using Read = void (*)(const FieldReader&, Target&);
  static constexpr auto kReaders = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Read, sizeof...(I)>{+[](const FieldReader& r, Target& target) {
      read_fields<AlternativeSite<V, I>>(r, emplace<I>(target));
    }...};
  }(std::make_index_sequence<kAlternativeCount<V>>{});
  kReaders[index](reader, out);
  return error;
}

template <class V, class Target>
std::optional<ConversionError> read_alternative(MatchesView parent, Target& out) {
  constexpr bool may_be_empty = !RecordVariant<Target>;  // an optional variant
  const std::optional<MatchesView> selected = parent.subcommand();
  if (!selected) {
    if constexpr (may_be_empty) return std::nullopt;
    return ConversionError{ErrorKind::CommandRequired, "a subcommand is required but one was not provided",
                           parent.level()};
  }
  const std::size_t index = selected_alternative<V>(*selected);
  if (index == kUnknownIndex) {
    if constexpr (may_be_empty) return std::nullopt;
    return ConversionError{ErrorKind::CommandNotRecognized,
                           "the subcommand '" + std::string(selected->name()) + "' wasn't recognized", parent.level()};
  }
  return read_selected<V>(*selected, index, out);
}

}  // namespace record_detail

// Reads the root matches into `out`, a root record the caller holds, so
// that it is built in place.
template <RootRecord R>
std::optional<ConversionError> read_record(MatchesView root, R& out) {
  static_assert(binding_is_sound<R>());
  std::optional<ConversionError> error;
  const record_detail::FieldReader reader{root, root.in_declaration_order(), error};
  for_each_field(out, reader, &R::kCommand);
  return error;
}

// Reads the sub-command selected below `parent` into `out`, an alternative
// of the record variant `V`.
template <RecordVariant V>
std::optional<ConversionError> read_variant(MatchesView parent, V& out) {
  static_assert(variant_binding_is_sound<V>());
  return record_detail::read_alternative<V>(parent, out);
}

}  // namespace argwright
