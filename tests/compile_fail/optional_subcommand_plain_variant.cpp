// A root whose record holds its sub-command in a plain variant, which is
// always filled; under KIV_MISTAKE the root does not require a sub-command,
// so a line without one would parse and then have no record to give.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "argwright/check/command.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

inline constexpr argwright::Arg kGetArgs[] = {argwright::positional("key", "KEY").required()};
inline constexpr argwright::Command kCommands[] = {argwright::command("get", "Get a value").args<kGetArgs>()};
#ifdef KIV_MISTAKE
inline constexpr auto kRoot = argwright::command("tool", "A tool").with_subcommands<kCommands>();
#else
inline constexpr auto kRoot = argwright::command("tool", "A tool").with_subcommands<kCommands>().require_subcommand();
#endif

struct Get {
  static constexpr std::string_view kName = "Get";
  std::string key;
  static constexpr auto kFields = argwright::fields<&Get::key>;
};

struct Commands : std::variant<Get> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = check::kCommands;
};

struct Tool {
  Commands command;
  static constexpr const argwright::Command& kCommand = kRoot;
  static constexpr auto kFields = argwright::fields<&Tool::command>;
};

}  // namespace check

static_assert(argwright::binding_is_sound<check::Tool>());
