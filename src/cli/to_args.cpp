/*
 * Wraps a command in a `Cli`, the record bound to the root command, and lets the engine write its
 * words.
 */
#include "cli/to_args.hpp"

#include <utility>

namespace cli {

std::expected<std::vector<std::string>, ArgsError> to_args(const Commands& command) {
  return argwright::to_args(Cli{.command = command});
}

std::expected<std::string, ArgsError> to_shell_line(const Commands& command) {
  return argwright::to_shell_line(Cli{.command = command});
}

}  // namespace cli
