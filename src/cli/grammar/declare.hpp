// The declaration vocabulary of the grammar's tables.
//
// An argument is declared by its id alone; its long name and value name
// follow from it ("session_id": --session-id SESSION_ID), so that each
// argument's name is written once:
//
//   positional<"id">().required()
//   option<"session_id">().with_help("...")
//   flag<"once">()
//
// The engine derives the names (see "argwright/grammar/arg.hpp"); this file adds
// kiv's own rules on top: a flag keeps a value name, which kiv's grammar
// file lists, and texts follow the house style.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "argwright/check/command.hpp"

namespace cli::grammar {

using argwright::Alias;
using argwright::Arg;
using argwright::command;
using argwright::ValueType;

using argwright::long_name_char;
using argwright::value_name_char;

// kiv declares its flags with a value name, which its grammar file lists.
template <argwright::Id I>
constexpr Arg positional() {
  return argwright::positional<I>();
}
template <argwright::Id I>
constexpr Arg option() {
  return argwright::option<I>();
}
template <argwright::Id I>
constexpr Arg flag() {
  return argwright::flag<I>().with_value_name(argwright::positional<I>().value_name);
}

// The naming rule above, for every argument of the tree: a grammar that
// spelled a name by hand cannot drift from its id.
constexpr bool names_follow_ids(const argwright::Command& cmd) {
  for (const Arg& a : cmd.arguments) {
    if (a.value_name.size() != a.id.size()) return false;
    if (!a.long_name.empty() && a.long_name.size() != a.id.size()) return false;
    for (std::size_t i = 0; i < a.id.size(); ++i) {
      if (a.value_name[i] != value_name_char(a.id[i])) return false;
      if (!a.long_name.empty() && a.long_name[i] != long_name_char(a.id[i])) return false;
    }
  }
  for (const argwright::Command& sub : cmd.subcommands)
    if (!names_follow_ids(sub)) return false;
  return true;
}

// kiv's house style: about and help texts are phrases without a closing
// full stop.
constexpr bool ends_with_full_stop(std::string_view text) { return !text.empty() && text.back() == '.'; }
constexpr bool texts_have_no_full_stop(const argwright::Command& cmd) {
  if (ends_with_full_stop(cmd.about)) return false;
  for (const Arg& a : cmd.arguments)
    if (ends_with_full_stop(a.help)) return false;
  for (const argwright::Command& sub : cmd.subcommands)
    if (!texts_have_no_full_stop(sub)) return false;
  return true;
}

}  // namespace cli::grammar
