// `poll` with its record as it is, except, under KIV_MISTAKE, `timeout`
// declared optional although its argument has a default.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/grammar/root.hpp"
#include "argwright/records/record_binding.hpp"

namespace check {

struct Poll {
  static constexpr std::string_view kName = "Poll";
  std::string id;
  std::string mode;
  bool setup{};
  bool live{};
  bool psyche{};
#ifdef KIV_MISTAKE
  std::optional<std::uint64_t> timeout;
#else
  // Plain, unlike `pulse_interval` below: the argument's default supplies a number even when the
  // line gives none.
  std::uint64_t timeout{};
#endif
  std::optional<std::string> session_id;
  std::optional<std::uint64_t> pulse_interval;
  bool once{};

  // Names `timeout` the same way in both builds, so its declared type is the only difference the
  // check sees.
  static constexpr auto kFields = argwright::fields<&Poll::id, &Poll::mode, &Poll::setup, &Poll::live, &Poll::psyche,
                                              &Poll::timeout, &Poll::session_id, &Poll::pulse_interval, &Poll::once>;
};

struct Commands : std::variant<Poll> {
  using variant::variant;
  // `kPoll` is a single command, not an array, so the span takes its address and a length of 1,
  // matching the variant's one alternative.
  static constexpr std::span<const argwright::Command> kCommands = {&cli::grammar::kPoll, 1};
};

}  // namespace check

static_assert(argwright::variant_binding_is_sound<check::Commands>());
