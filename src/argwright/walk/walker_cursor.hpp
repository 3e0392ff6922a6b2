// Completing: where the walk stops at the word under the cursor, and what
// that word may be (see "argwright/walk/walker.hpp").
#pragma once

#include "argwright/walk/walker.hpp"

namespace argwright::detail {

// Completing, after the words of `cmd` before the cursor: what the word
// under it may be, unless taking an option's value stopped the walk there.
template <bool kCompleting>
inline auto Parser<kCompleting>::at_cursor(const Command& cmd, bool options_ended, bool in_list,
                                           std::size_t next_positional) -> Result<std::size_t> {
  if (stopped_) return kDone;
  const std::size_t i = end();
  const std::string_view word = words_[i];
  place_.command = &cmd;
  place_.options_ended = options_ended;
  if (in_list) {
    place_.kind = CursorPlace::Kind::kValue;
    place_.arg = trailing_arg_;
  } else if (!options_ended && word.starts_with('-')) {
    // A name being typed (`-`, `-x`, `--`, `--na`), or a value attached
    // to an option, which `take_value` finds as it reads the word.
    if (word.size() <= 2 || (word[1] == '-' && word.find('=') == std::string_view::npos)) {
      place_.kind = CursorPlace::Kind::kOptionName;
      for (std::size_t a = 0; a < cmd.arguments.size(); ++a)
        if (given_for_good(cmd.arguments[a], slot_of(cmd, cmd.arguments[a]))) place_.given.set(a);
      // The global options of the commands above, whose slots are theirs.
      place_.above_count = depth_ - 1;
      for (std::size_t level = 0; level + 1 < depth_; ++level) {
        const Command& owner = *path_[level];
        place_.above[level] = &owner;
        for (std::size_t a = 0; a < owner.arguments.size(); ++a)
          if (owner.arguments[a].is_global && given_for_good(owner.arguments[a], out_.slot_at(level, a)))
            place_.above_given[level].set(a);
      }
    } else if (auto taken = word[1] == '-' ? match_long(cmd, i) : match_short(cmd, i); !taken) {
      return std::unexpected(taken.error());
    }
  } else if (cmd.has_subcommands()) {
    if (!options_ended) {
      place_.kind = CursorPlace::Kind::kSubcommand;
      place_.help_named = true;
    }
  } else {
    const Arg* last = options_ended ? last_positional(cmd) : nullptr;
    const std::size_t at = next_positional_from(cmd, next_positional, options_ended);
    // A positional declared last() takes one word, unless it is a list:
    // the parser refuses a second one.
    const bool last_taken =
        last != nullptr && !last->is_list() && slot_of(cmd, *last).source == Source::kCommandLine;
    if (!last_taken && (last != nullptr || at < cmd.arguments.size())) {
      place_.kind = CursorPlace::Kind::kValue;
      place_.arg = last != nullptr ? last : &cmd.arguments[at];
      place_.options_read = !options_ended;
      for (char d = '0'; d <= '9'; ++d)
        if (declares_short(cmd, d)) place_.digit_options.set(static_cast<std::size_t>(d - '0'));
    }
  }
  return kDone;
}

// Completing: the walk ends at the cursor with `arg`'s value due there,
// from `offset` of the word on.
template <bool kCompleting>
inline auto Parser<kCompleting>::stop_at_value(const Command& cmd, const Arg& arg, std::size_t offset) -> void {
  stopped_ = true;
  place_.kind = CursorPlace::Kind::kValue;
  place_.command = &cmd;
  place_.arg = &arg;
  place_.value_offset = offset;
  place_.options_read = offset == 0 && !arg.takes_hyphen_values;
}

}  // namespace argwright::detail
