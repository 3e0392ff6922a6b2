// A root whose sub-command `copy` is bound through its record variant,
// under KIV_MISTAKE to another table: the same names, with `copy`'s
// arguments in another order. The record follows that table, so only the
// table itself tells which array the parser fills the fields from.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cmdline/command.hpp"
#include "cmdline/record_binding.hpp"

namespace check {

inline constexpr cmdline::Arg kCopyArgs[] = {cmdline::positional("from", "FROM").required(),
                                             cmdline::positional("to", "TO").required()};
inline constexpr cmdline::Command kCommands[] = {cmdline::command("copy", "Copy a file").args<kCopyArgs>()};
inline constexpr auto kRoot = cmdline::command("tool", "A tool").with_subcommands<kCommands>().require_subcommand();

#ifdef KIV_MISTAKE
inline constexpr cmdline::Arg kSwappedArgs[] = {cmdline::positional("to", "TO").required(),
                                                cmdline::positional("from", "FROM").required()};
inline constexpr cmdline::Command kLookalike[] = {cmdline::command("copy", "Copy a file").args<kSwappedArgs>()};
#endif

struct Copy {
  static constexpr std::string_view kName = "Copy";
#ifdef KIV_MISTAKE
  std::string to;
  std::string from;
  static constexpr auto kFields = cmdline::fields<&Copy::to, &Copy::from>;
#else
  std::string from;
  std::string to;
  static constexpr auto kFields = cmdline::fields<&Copy::from, &Copy::to>;
#endif
};

struct Commands : std::variant<Copy> {
  using variant::variant;
#ifdef KIV_MISTAKE
  static constexpr std::span<const cmdline::Command> kCommands = kLookalike;
#else
  static constexpr std::span<const cmdline::Command> kCommands = check::kCommands;
#endif
};

struct Tool {
  Commands command;
  static constexpr const cmdline::Command& kCommand = kRoot;
  static constexpr auto kFields = cmdline::fields<&Tool::command>;
};

}  // namespace check

static_assert(cmdline::binding_is_sound<check::Tool>());
