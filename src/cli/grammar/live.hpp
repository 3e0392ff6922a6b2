// `live` and its sub-commands: live agents, their psyche state, the Spine.
#pragma once

#include "cli/grammar/declare.hpp"
#include "cli/grammar/shared.hpp"

namespace cli::grammar {

// `start` and `revive` take the same arguments.
inline constexpr Arg kLiveStartArgs[] = {
    positional<"id">().required(),
    option<"period">().with_type(ValueType::kU64),
};

// Typed as kU64, so `pulse-wait 30` yields the number 30, and a negative or fractional value is
// refused during parsing.
inline constexpr Arg kLivePulseWaitArgs[] = {
    positional<"seconds">().with_type(ValueType::kU64).required(),
};

// The trailing list takes the words left after self_id: `context-save a one two` gives self_id "a"
// and summary {"one", "two"}. The words stay separate in a std::vector<std::string>, so joining
// them is up to the user of the record.
inline constexpr Arg kLiveContextSaveArgs[] = {
    positional<"self_id">().required(),
    positional<"summary">().trailing(),
};

inline constexpr Arg kLiveBootSpineArgs[] = {
    positional<"id">().required(),
};

// has_psyche is optional text, not a flag, so its field is std::optional<std::string> and the
// grammar does not limit its wording. Being positional, it can only follow id: `signoff a yes -m
// done` sets has_psyche to "yes" and message to "done".
inline constexpr Arg kLiveSignoffArgs[] = {
    positional<"id">().required(),
    positional<"has_psyche">(),
    option<"message">()
        .with_short('m')
        .with_help("Optional final commune message bundled with signoff"),
};

// message is a trailing list here but an option in `signoff`, so the same id needs a
// std::vector<std::string> field in one record and std::optional<std::string> in the other.
inline constexpr Arg kLiveAmendSignoffArgs[] = {
    positional<"self_id">().required(),
    positional<"message">().trailing(),
};

// The order of the two ids carries the meaning: `fork a b` reads a as the source and b as the new
// agent. period has no default, so its absence reaches the record as an empty optional.
inline constexpr Arg kLiveForkArgs[] = {
    positional<"src">()
        .required()
        .with_help("Source agent ID \u2014 must have an existing context file in psyches/tracked/"),
    positional<"new_id">().required().with_help("New agent ID \u2014 must not already have an kivery perch"),
    option<"period">().with_type(ValueType::kU64),
};

// Without a default, the field is an optional, which lets the record tell a missing --resolve from
// one that was given.
inline constexpr Arg kLivePickSpecArgs[] = {
    option<"resolve">()
        .with_help("Resolve a user-typed agent name against project + kivery state. When set, output kind is "
                   "\"resolve\" instead of auto/pick/prompt-new"),
};

// Position is part of the binding: `start` is entry 0 and `pick-spec` entry 14, and the
// LiveCommands alternatives must stand in the same order. Swapping `start` and `revive` here alone
// fails to compile even though their arguments match, because the names are checked too.
inline constexpr argwright::Command kLiveSubcommands[] = {
    command("start", "Start a live agent").args<kLiveStartArgs>(),
    command("stop", "Stop a live agent or all live agents").args<kStopArgs>(),
    command("list", "List live agents"),
    command("commune", "Send a communal update (reads message body from stdin)").args<kSelfIdArgs>(),
    command("pulse-wait", "Wait for a pulse").args<kLivePulseWaitArgs>(),
    command("list-psyches", "List psyche processes"),
    command("context-save", "Save context for a live agent").args<kLiveContextSaveArgs>(),
    command("psyche-download", "Download psyche state").args<kSelfIdArgs>(),
    command("clear-psyche", "Clear psyche state").args<kSelfIdArgs>(),
    command("revive", "Revive a live agent").args<kLiveStartArgs>(),
    command("boot-spine", "Start the Spine supervisor").args<kLiveBootSpineArgs>(),
    command("signoff", "Graceful signoff with INIT_SIGNOFF").args<kLiveSignoffArgs>(),
    command("amend-signoff", "Amend Psyche context after signoff with additional notes").args<kLiveAmendSignoffArgs>(),
    command("fork",
            "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md and "
            "{src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids are validated against "
            "id_validate regex")
        .args<kLiveForkArgs>(),
    command("pick-spec",
            "Build an AskUserQuestion-ready JSON spec for /vtq:live no-arg picker. Without --resolve, emits an "
            "`auto`/`pick`/`prompt-new` spec based on project-local repo history. With --resolve <name>, emits a "
            "`resolve` spec describing cross-repo collision state for that name")
        .args<kLivePickSpecArgs>(),
};

// `live` has no arguments of its own, so field 0 of its record must be the LiveCommands variant.
inline constexpr auto kLive = command("live", "Live agent subcommands")
                                  .with_subcommands<kLiveSubcommands>()
                                  .require_subcommand()
                                  .show_help_on_empty();

}  // namespace cli::grammar
