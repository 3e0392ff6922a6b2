// The one-line text form of records and field values.
//
//   Poll { id: "myid", mode: "listen", setup: false, ..., pulse_interval: None, once: false }
//   Live { command: Start { id: "waffle", period: Some(600) } }
//   GsdSetup
//
// Texts and paths are quoted, with `"` `\` line feed, carriage return, tab and
// NUL escaped as \" \\ \n \r \t \0, and every other non-printable or combining
// character as \u{hex}; a path that is not valid UTF-8 shows each invalid byte
// as \u{hex}. Flags are true/false, integers plain decimal, optionals
// Some(...)/None, lists [a, b]; a record variant shows its alternative. The
// form never fails.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "argwright/records/record_binding.hpp"
#include "argwright/records/record_codec.hpp"

namespace argwright {

// A record with a name for its text form.
template <class R>
concept NamedRecord = requires {
  { R::kName } -> std::convertible_to<std::string_view>;
};

template <class T>
void append_text(std::string& out, const T& value);

namespace record_detail {

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

}  // namespace record_detail

// Appends the text form of a record, a record variant or a field value.
template <class T>
void append_text(std::string& out, const T& value) {
  if constexpr (RecordVariant<T>) {
    record_detail::visit_alternative(value, [&](auto, const auto& alternative) { append_text(out, alternative); });
  } else if constexpr (NamedRecord<T>) {
    out += T::kName;
    bool first = true;
    for_each_field(value, [&](const FieldInfo& info, const auto& field) {
      out += first ? " { " : ", ";
      first = false;
      out += info.name;
      out += ": ";
      append_text(out, field);
      return true;
    });
    if (!first) out += " }";
  } else if constexpr (record_detail::is_optional<T> && !FieldCodec<T>::kIsFieldType) {
    // An optional record variant: the selected sub-command, when there is one.
    if (!value) {
      out += "None";
      return;
    }
    out += "Some(";
    append_text(out, *value);
    out += ')';
  } else {
    static_assert(FieldCodec<T>::kIsFieldType, "no text form for this type");
    FieldCodec<T>::append_text(out, value);
  }
}

template <class T>
std::string to_text(const T& value) {
  std::string out;
  append_text(out, value);
  return out;
}

}  // namespace argwright
