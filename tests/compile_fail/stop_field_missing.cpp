// `stop` with its record as it is, except, under KIV_MISTAKE, the `all` flag
// left unbound.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/bound.hpp"

namespace check {

struct Stop {
  static constexpr std::string_view kName = "Stop";
  std::optional<std::string> id;
  bool all{};

#ifdef KIV_MISTAKE
  static constexpr auto kFields = cli::fields<&Stop::id>;
#else
  static constexpr auto kFields = cli::fields<&Stop::id, &Stop::all>;
#endif
};

struct Commands : std::variant<Stop> {
  using variant::variant;
};

}  // namespace check

template <>
inline constexpr std::span<const cmdline::Command> cli::kTable<check::Commands> = {&cli::grammar::kStop, 1};

static_assert(cli::binding_is_sound<check::Commands>());
