// `reboot` with its record as it is, except, under KIV_MISTAKE, a record
// name that is not the command's.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/bound.hpp"

namespace check {

struct Reboot {
#ifdef KIV_MISTAKE
  static constexpr std::string_view kName = "Restart";
#else
  static constexpr std::string_view kName = "Reboot";
#endif
  std::optional<std::string> id;

  static constexpr auto kFields = cli::fields<&Reboot::id>;
};

struct Commands : std::variant<Reboot> {
  using variant::variant;
};

}  // namespace check

template <>
inline constexpr std::span<const cmdline::Command> cli::kTable<check::Commands> = {&cli::grammar::kReboot, 1};

static_assert(cli::binding_is_sound<check::Commands>());
