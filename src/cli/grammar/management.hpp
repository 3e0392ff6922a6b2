// Perch and session management commands.
#pragma once

#include "cli/grammar/declare.hpp"
#include "cli/grammar/shared.hpp"

namespace cli::grammar {

// Positional here but an option in `poll`, so the ID is written bare: `cleanup-session abc`.
inline constexpr Arg kCleanupSessionArgs[] = {
    positional<"session_id">(),
};

// `reboot` alone parses, leaving id an empty optional that the user of the record has to handle.
inline constexpr Arg kRebootArgs[] = {
    positional<"id">(),
};

// `signoff` and `stash` take the same arguments.
inline constexpr Arg kSignoffArgs[] = {
    positional<"id">().required(),
    positional<"has_psyche">(),
};

// The grammar does not enforce the precedence told in the help text: message_file and message can
// both be present in one record. time_spec is plain text, so its format is not checked during
// parsing. `new-alarm me soon call back` gives time_spec "soon" and message {"call", "back"}.
inline constexpr Arg kNewAlarmArgs[] = {
    positional<"self_id">().required(),
    positional<"time_spec">().required(),
    option<"message_file">()
        .with_type(ValueType::kPath)
        .with_help("Optional path to a file whose contents are used as the alarm body. Takes precedence over stdin "
                   "when set. Positional message args still win over both (MSYS-safe transports, D-14)"),
    positional<"message">().trailing(),
};

inline constexpr Arg kDoctorArgs[] = {
    flag<"fix">().with_help("Auto-fix issues (clean stale perches, registry entries)"),
};

// Uses the same argument array as `live stop`, so changing it affects both commands and both
// records.
inline constexpr auto kStop = command("stop", "Stop a perch or all perches").args<kStopArgs>();
inline constexpr auto kCleanupSession = command("cleanup-session", "Clean up a session").args<kCleanupSessionArgs>();
// Only the first letter of each word is capitalised, so the record's kName must be GsdSetup;
// GSDSetup fails at its second letter.
inline constexpr auto kGsdSetup = command("gsd-setup", "Set up GSD workflow");
inline constexpr auto kReboot = command("reboot", "Reboot an agent").args<kRebootArgs>();
// Unlike `live signoff`, this form declares no message option, so the two commands need different
// records.
inline constexpr auto kSignoff = command("signoff", "Deprecated: use `live signoff` instead").args<kSignoffArgs>().hide();
inline constexpr auto kStash = command("stash", "Deprecated: use signoff instead").args<kSignoffArgs>().hide();
inline constexpr auto kSessionResume = command("session-resume", "Resume a session");
inline constexpr auto kPluginSessionStart =
    command("plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)");
inline constexpr auto kNewAlarm =
    command("new-alarm",
            "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; relocated under "
            "$KIV because the Self listener owns firing. See Phase 18.7)")
        .args<kNewAlarmArgs>();
inline constexpr auto kDoctor = command("doctor", "Run diagnostic checks on kiv/vtq health").args<kDoctorArgs>();

}  // namespace cli::grammar
