// `reboot` with its record as it is, except, under KIV_MISTAKE, a record
// name that is not the command's; with KIV_SAME_LENGTH too, one of the same
// length, which the name check must not pass over by comparing sizes.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/grammar/root.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

struct Reboot {
#if defined(KIV_MISTAKE) && defined(KIV_SAME_LENGTH)
  static constexpr std::string_view kName = "Rebopt";
#elif defined(KIV_MISTAKE)
  static constexpr std::string_view kName = "Restart";
#else
  static constexpr std::string_view kName = "Reboot";
#endif
  std::optional<std::string> id;

  static constexpr auto kFields = argwright::fields<&Reboot::id>;
};

struct Commands : std::variant<Reboot> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = {&cli::grammar::kReboot, 1};
};

}  // namespace check

static_assert(argwright::variant_binding_is_sound<check::Commands>());
