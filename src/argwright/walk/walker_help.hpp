// The walk's `help` sub-command: the words after it name the command whose
// help is shown (see "argwright/walk/walker.hpp").
#pragma once

#include "argwright/walk/walker.hpp"

namespace argwright::detail {

// `help [COMMAND]...` from `start`: the help of the command the words name
// below the current one, which the walk's path takes on. Each word must
// name a sub-command of the one before it; `help` names the help command,
// which has none. -h or --help among the words asks for the help command's
// own help, as `--help` does on any command.
template <bool kCompleting>
inline auto Parser<kCompleting>::help_command(std::size_t start) -> Result<std::size_t> {
  for (std::size_t i = start; i < end(); ++i) {
    if (words_[i] != "-h" && words_[i] != "--help") continue;
    return fault([&] { return help_command_help(walked()); });
  }
  for (std::size_t i = start; i < end(); ++i) {
    const std::string_view word = words_[i];
    const Command& current = *path_[depth_ - 1];
    if (word == kHelpCommand.name && current.has_subcommands() && depth_ < kMaxDepth) {
      path_[depth_++] = &kHelpCommand;
      continue;
    }
    const std::size_t index = find_subcommand(current, word);
    if (index != SubcommandIndex::npos && index >= current.subcommands.size())
      return fault([&] { return stale_index(walked(), current); });
    if (index != SubcommandIndex::npos && depth_ == kMaxDepth) return fault([&] { return too_deep(walked()); });
    if (index == SubcommandIndex::npos) return fault([&] { return unknown_subcommand(walked(), current, i); });
    path_[depth_++] = &current.subcommands[index];
  }
  if constexpr (kCompleting) {
    const Command& current = *path_[depth_ - 1];
    place_.kind = CursorPlace::Kind::kHelpTopic;
    place_.command = &current;
    place_.help_named = current.has_subcommands() && depth_ < kMaxDepth;
    return kDone;
  } else {
    return fault([&] { return help_shown(walked()); });
  }
}

}  // namespace argwright::detail
