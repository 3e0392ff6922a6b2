// A root whose record holds its sub-command in a plain variant, which is
// always filled; under KIV_MISTAKE the root does not require a sub-command,
// so a line without one would parse and then have no record to give.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cmdline/command.hpp"
#include "cmdline/record_binding.hpp"

namespace check {

inline constexpr cmdline::Arg kGetArgs[] = {cmdline::positional("key", "KEY").required()};
inline constexpr cmdline::Command kCommands[] = {cmdline::command("get", "Get a value").args<kGetArgs>()};
#ifdef KIV_MISTAKE
inline constexpr auto kRoot = cmdline::command("tool", "A tool").with_subcommands<kCommands>();
#else
inline constexpr auto kRoot = cmdline::command("tool", "A tool").with_subcommands<kCommands>().require_subcommand();
#endif

struct Get {
  static constexpr std::string_view kName = "Get";
  std::string key;
  static constexpr auto kFields = cmdline::fields<&Get::key>;
};

struct Commands : std::variant<Get> {
  using variant::variant;
  static constexpr std::span<const cmdline::Command> kCommands = check::kCommands;
};

struct Tool {
  Commands command;
  static constexpr const cmdline::Command& kCommand = kRoot;
  static constexpr auto kFields = cmdline::fields<&Tool::command>;
};

}  // namespace check

static_assert(cmdline::binding_is_sound<check::Tool>());
