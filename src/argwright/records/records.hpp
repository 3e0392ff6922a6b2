// Typed records for any grammar: declare them beside the command tables (see
// "argwright/records/record_binding.hpp"), then
//
//   auto parsed = argwright::parse_record<Cli>(argv_list);   // Cli or an Error
//   auto words = argwright::to_args(*parsed);                 // back to words
//   std::string shown = argwright::to_text(*parsed->command); // one-line text form
//
// `parse_record` parses the words against `R::kCommand` and reads the
// matches into an `R`; it allocates nothing beyond what the record owns.
// A conversion failure (only matches that do not fit the records can cause
// one) comes back formatted like the parser's own errors, with the usage of
// the command whose matches did not convert. Records compare with `==` when
// they declare it (`= default`).
#pragma once

#include <expected>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "argwright/text/arg_list.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/walk/format_error.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/records/record_binding.hpp"
#include "argwright/records/record_from_matches.hpp"
#include "argwright/records/record_text.hpp"
#include "argwright/records/record_to_args.hpp"

namespace argwright {

namespace record_detail {

// A result holding an empty record, returned as a prvalue. g++ 12 fills the
// whole storage of a named result with zeros when it is built in place with
// `std::in_place`; built from a returned prvalue it only marks the optional
// command empty. From `R{}`, not `R()`: value-initialising would zero it too.
template <class R>
std::expected<R, Error> empty_result() {
  return std::expected<R, Error>{std::in_place, R{}};
}

}  // namespace record_detail

// Values the words do not give are read from `env` where an argument names
// a variable: a program passes `Environment::of_process()`.
template <RootRecord R>
std::expected<R, Error> parse_record(ArgList words, const Environment& env = kNoVariables) {
  static_assert(binding_is_sound<R>());
  // One result object, returned from every path, so that the record is
  // built where the caller receives it and never moved.
  std::expected<R, Error> parsed = record_detail::empty_result<R>();
  Matches matches;
  if (auto matched = parse(R::kCommand, words, matches, env); !matched) {
    parsed = std::unexpected(std::move(matched.error()));
  } else if (auto error = read_record(matches.root(), *parsed)) {
    parsed = std::unexpected(format_error(R::kCommand, matches, error->level, error->kind, std::move(error->message)));
  }
  return parsed;
}

// The same for a braced list of words, which lives as long as the call: the
// record owns what it holds.
template <RootRecord R>
std::expected<R, Error> parse_record(std::initializer_list<std::string_view> words) {
  return parse_record<R>(ArgList(std::span<const std::string_view>(words.begin(), words.size())));
}

}  // namespace argwright
