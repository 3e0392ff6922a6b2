// A root record over a grammar declared through spans, which neither
// `args<Array>()` nor `with_subcommands<Array>()` sees: under KIV_MISTAKE
// two options of `tool add` share a long name, and the use of the record
// checks the whole tree and names the command from the root.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "argwright/check/command.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

inline constexpr argwright::Arg kAddArgs[] = {
    argwright::option("level", "level", "LEVEL"),
#ifdef KIV_MISTAKE
    argwright::option("depth", "level", "DEPTH"),
#else
    argwright::option("depth", "depth", "DEPTH"),
#endif
};
inline constexpr argwright::Command kCommands[] = {argwright::command("add", "Add").args(kAddArgs)};
inline constexpr auto kRoot = argwright::command("tool", "A tool").with_subcommands(kCommands).require_subcommand();

struct Add {
  static constexpr std::string_view kName = "Add";
  std::optional<std::string> level;
  std::optional<std::string> depth;
  static constexpr auto kFields = argwright::fields<&Add::level, &Add::depth>;
};

struct Commands : std::variant<Add> {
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
