// The root command `kiv` and its 28 top-level commands, in the order in
// which help lists them; `cli::Commands` binds its alternatives in the same
// order.
#pragma once

#include "cli/grammar/hooks.hpp"
#include "cli/grammar/live.hpp"
#include "cli/grammar/management.hpp"
#include "cli/grammar/messaging.hpp"
#include "cli/version.hpp"
#include "argwright/check/validate.hpp"

namespace cli::grammar {

// Each entry's index ties it to the alternative at the same index of `cli::Commands`, so a command
// put in the middle needs its record put in at the same place there. The array has static storage,
// which lets it be passed as a template argument below.
inline constexpr argwright::Command kTopLevelCommands[] = {
    kSetup,          kPoll,          kSend,          kRing,
    kList,           kWhoami,        kStop,          kCleanupSession,
    kGsdSetup,       kReboot,        kSignoff,       kStash,
    kReply,          kSessionResume, kPluginSessionStart, kLive,
    kNewAlarm,       kHookSubagentStart, kHookSubagentStop, kListWorking,
    kPsycheWrapper,  kSpineWrapper,  kTouchWrapper,  kHookCheck,
    kHookIdle,       kHookPrompt,    kDoctor,        kEchoCommune,
};

// This has to stay a constant expression, because the assertions below evaluate the whole grammar
// while compiling.
inline constexpr auto kRoot = command("kiv", "Carrier kiv messaging for Claude Code")
                                  .with_subcommands<kTopLevelCommands>()
                                  .with_version(kVersion)
                                  .show_help_on_empty();

// Adding or dropping a command stops the build here until the number is changed; a mere swap of
// two entries keeps the count and passes.
static_assert(std::size(kTopLevelCommands) == 28);
static_assert(std::size(kLiveSubcommands) == 15);
static_assert(argwright::names_are_unique(kRoot), "two commands or aliases share a name");
static_assert(argwright::arguments_are_unique(kRoot), "two arguments of a command share an id or a name");
// Positionals are matched in order, so with an optional one first a lone word would fill it and
// leave the required one without a value.
static_assert(argwright::positionals_are_ordered(kRoot), "a required positional follows an optional one");
static_assert(argwright::values_are_consistent(kRoot), "an argument's kind, type or default do not fit");
static_assert(texts_have_no_full_stop(kRoot), "an about or help text ends in a full stop");
static_assert(argwright::fits_limits(kRoot), "the grammar exceeds the engine's match storage");
static_assert(names_follow_ids(kRoot), "a long name or value name does not follow from its argument's id");

}  // namespace cli::grammar
