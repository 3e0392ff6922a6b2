// `stop` with its record as it is, except, under KIV_MISTAKE, the `all` flag
// left unbound.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/grammar/root.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

struct Stop {
  static constexpr std::string_view kName = "Stop";
  std::optional<std::string> id;
  bool all{};

#ifdef KIV_MISTAKE
  static constexpr auto kFields = argwright::fields<&Stop::id>;
#else
  static constexpr auto kFields = argwright::fields<&Stop::id, &Stop::all>;
#endif
};

struct Commands : std::variant<Stop> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = {&cli::grammar::kStop, 1};
};

}  // namespace check

static_assert(argwright::variant_binding_is_sound<check::Commands>());
