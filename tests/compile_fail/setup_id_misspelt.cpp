// `setup` declared with the id of its second argument misspelt under
// KIV_MISTAKE; its record is as it is.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/grammar/root.hpp"
#include "argwright/records/record_binding.hpp"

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
inline constexpr argwright::Command kSetup[] = {command("setup", "Register a perch").args<kSetupArgs>()};

struct Setup {
  static constexpr std::string_view kName = "Setup";
  std::string id;
  std::string mode;

  static constexpr auto kFields = argwright::fields<&Setup::id, &Setup::mode>;
};

struct Commands : std::variant<Setup> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = check::kSetup;
};

}  // namespace check

static_assert(argwright::variant_binding_is_sound<check::Commands>());
