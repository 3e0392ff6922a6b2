// A root record over a grammar declared through spans, which neither
// `args<Array>()` nor `with_subcommands<Array>()` sees: under KIV_MISTAKE
// two options of `tool add` share a long name, and the use of the record
// checks the whole tree and names the command from the root.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cmdline/command.hpp"
#include "cmdline/record_binding.hpp"

namespace check {

inline constexpr cmdline::Arg kAddArgs[] = {
    cmdline::option("level", "level", "LEVEL"),
#ifdef KIV_MISTAKE
    cmdline::option("depth", "level", "DEPTH"),
#else
    cmdline::option("depth", "depth", "DEPTH"),
#endif
};
inline constexpr cmdline::Command kCommands[] = {cmdline::command("add", "Add").args(kAddArgs)};
inline constexpr auto kRoot = cmdline::command("tool", "A tool").with_subcommands(kCommands).require_subcommand();

struct Add {
  static constexpr std::string_view kName = "Add";
  std::optional<std::string> level;
  std::optional<std::string> depth;
  static constexpr auto kFields = cmdline::fields<&Add::level, &Add::depth>;
};

struct Commands : std::variant<Add> {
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
