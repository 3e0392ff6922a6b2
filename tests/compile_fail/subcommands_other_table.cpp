// A root whose sub-command `copy` is bound through its record variant,
// under KIV_MISTAKE to another table: the same names, with `copy`'s
// arguments in another order. The record follows that table, so only the
// table itself tells which array the parser fills the fields from.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "argwright/check/command.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

inline constexpr argwright::Arg kCopyArgs[] = {argwright::positional("from", "FROM").required(),
                                             argwright::positional("to", "TO").required()};
inline constexpr argwright::Command kCommands[] = {argwright::command("copy", "Copy a file").args<kCopyArgs>()};
inline constexpr auto kRoot = argwright::command("tool", "A tool").with_subcommands<kCommands>().require_subcommand();

#ifdef KIV_MISTAKE
inline constexpr argwright::Arg kSwappedArgs[] = {argwright::positional("to", "TO").required(),
                                                argwright::positional("from", "FROM").required()};
inline constexpr argwright::Command kLookalike[] = {argwright::command("copy", "Copy a file").args<kSwappedArgs>()};
#endif

struct Copy {
  static constexpr std::string_view kName = "Copy";
#ifdef KIV_MISTAKE
  std::string to;
  std::string from;
  static constexpr auto kFields = argwright::fields<&Copy::to, &Copy::from>;
#else
  std::string from;
  std::string to;
  static constexpr auto kFields = argwright::fields<&Copy::from, &Copy::to>;
#endif
};

struct Commands : std::variant<Copy> {
  using variant::variant;
#ifdef KIV_MISTAKE
  static constexpr std::span<const argwright::Command> kCommands = kLookalike;
#else
  static constexpr std::span<const argwright::Command> kCommands = check::kCommands;
#endif
};

struct Tool {
  Commands command;
  static constexpr const argwright::Command& kCommand = kRoot;
  static constexpr auto kFields = argwright::fields<&Tool::command>;
};

}  // namespace check

static_assert(argwright::binding_is_sound<check::Tool>());
