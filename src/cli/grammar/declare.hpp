// The declaration vocabulary of the grammar's tables.
//
// An argument is declared by its id alone; its long name and value name
// follow from it ("session_id": --session-id SESSION_ID), so that each
// argument's name is written once:
//
//   positional<"id">().required()
//   option<"session_id">().with_help("...")
//   flag<"once">()
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cmdline/command.hpp"

namespace cli::grammar {

using cmdline::Alias;
using cmdline::Arg;
using cmdline::command;
using cmdline::ValueType;

// A string literal as a template argument: `option<"timeout">()`.
template <std::size_t N>
struct Id {
  char text[N]{};
  constexpr Id(const char (&literal)[N]) {  // NOLINT(google-explicit-constructor)
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

constexpr char long_name_char(char c) { return c == '_' ? '-' : c; }
constexpr char value_name_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

namespace detail {

// The derived names need storage of their own; one array per id.
template <Id I, char (*Map)(char)>
inline constexpr auto kSpelled = [] {
  std::array<char, sizeof(I.text)> out{};
  for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i] = Map(I.text[i]);
  return out;
}();

template <Id I, char (*Map)(char)>
constexpr std::string_view spelled() {
  return {kSpelled<I, Map>.data(), kSpelled<I, Map>.size() - 1};
}

}  // namespace detail

// A positional argument taking one text value.
template <Id I>
constexpr Arg positional() {
  return cmdline::positional(I.view(), detail::spelled<I, value_name_char>());
}

// `--long-name VALUE`.
template <Id I>
constexpr Arg option() {
  return cmdline::option(I.view(), detail::spelled<I, long_name_char>(), detail::spelled<I, value_name_char>());
}

// `--long-name`, setting true.
template <Id I>
constexpr Arg flag() {
  return cmdline::flag(I.view(), detail::spelled<I, long_name_char>(), detail::spelled<I, value_name_char>());
}

// The naming rule above, for every argument of the tree: a grammar that
// spelled a name by hand cannot drift from its id.
constexpr bool names_follow_ids(const cmdline::Command& cmd) {
  for (const Arg& a : cmd.arguments) {
    if (a.value_name.size() != a.id.size()) return false;
    if (!a.long_name.empty() && a.long_name.size() != a.id.size()) return false;
    for (std::size_t i = 0; i < a.id.size(); ++i) {
      if (a.value_name[i] != value_name_char(a.id[i])) return false;
      if (!a.long_name.empty() && a.long_name[i] != long_name_char(a.id[i])) return false;
    }
  }
  for (const cmdline::Command& sub : cmd.subcommands)
    if (!names_follow_ids(sub)) return false;
  return true;
}

}  // namespace cli::grammar
