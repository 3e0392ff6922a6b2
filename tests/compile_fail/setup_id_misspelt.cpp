// `setup` declared with the id of its second argument misspelt under
// KIV_MISTAKE; its record is as it is.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/bound.hpp"

namespace check {

using namespace cli::grammar;

inline constexpr Arg kSetupArgs[] = {
    positional<"id">().required(),
#ifdef KIV_MISTAKE
    positional<"mdoe">().default_value("listen"),
#else
    positional<"mode">().default_value("listen"),
#endif
};
inline constexpr cmdline::Command kSetup[] = {command("setup", "Register a perch").args<kSetupArgs>()};

struct Setup {
  static constexpr std::string_view kName = "Setup";
  std::string id;
  std::string mode;

  static constexpr auto kFields = cli::fields<&Setup::id, &Setup::mode>;
};

struct Commands : std::variant<Setup> {
  using variant::variant;
};

}  // namespace check

template <>
inline constexpr std::span<const cmdline::Command> cli::kTable<check::Commands> = check::kSetup;

static_assert(cli::binding_is_sound<check::Commands>());
