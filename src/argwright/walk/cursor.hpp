// Where the parser's walk stands at the cursor: what completion asks of the
// parser. The walk is the parser's own (see "argwright/walk/parser.hpp"),
// run up to the word under the cursor.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

#include "argwright/check/command.hpp"
#include "argwright/text/arg_list.hpp"

namespace argwright {

// Where the parser's walk stands at the cursor, for completion: what the
// last word, the one under the cursor, may be after the words before it.
struct CursorPlace {
  enum class Kind : unsigned char {
    kNothing,     // a word before the cursor is refused, or no word can come here
    kSubcommand,  // a sub-command of `command`, or `help`
    kHelpTopic,   // after `help`: a sub-command of `command`, or `help` where `help_named`
    kOptionName,  // an option of `command`: the word starts with '-' and holds no value yet
    kValue,       // a value of `arg`, from `value_offset` of the word on
  };
  Kind kind = Kind::kNothing;
  const Command* command = nullptr;  // the command the words before the cursor reached
  const Arg* arg = nullptr;
  // What comes before the value in the word: "--dir=" or "-fm" (0 for a
  // value of a word of its own).
  std::size_t value_offset = 0;
  // A bit per argument of `command` given before the cursor that may not
  // be given again (repeated options, counts and negatable flags may).
  std::bitset<kMaxArgsPerCommand> given;
  // The commands above `command`, the root first, whose global options it
  // accepts too (kOptionName), each with its bits as `given` has them.
  std::array<const Command*, kMaxDepth> above{};
  std::array<std::bitset<kMaxArgsPerCommand>, kMaxDepth> above_given{};
  std::size_t above_count = 0;
  bool options_ended = false;  // `--` came before the cursor
  // kValue: the value is a word of its own that the parser reads as an
  // option when it looks like one (a negative number aside, where `arg`
  // takes one): not attached to its option, not after `--`, not in a
  // trailing list, not for an option that takes hyphen values.
  bool options_read = false;
  // kValue of a positional: the digits that name short options there, so
  // that `-1` is an option and no value (`ls -1`).
  std::bitset<10> digit_options;
  bool help_named = false;     // `help` is taken here (kSubcommand, kHelpTopic)
};

// Walks `words` by the parser's own rules up to the last word, which it
// reads only to say what it may be. Anything the parser would refuse before
// the cursor gives kNothing, as does a list of fewer than two words. Keeps
// its state on the stack and makes no error.
CursorPlace walk_to_cursor(const Command& root, ArgList words);

}  // namespace argwright
