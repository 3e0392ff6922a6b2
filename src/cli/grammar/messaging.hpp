// Messaging commands: register and poll a perch, send, ring, list perches.
#pragma once

#include "cli/grammar/declare.hpp"
#include "cli/grammar/shared.hpp"

namespace cli::grammar {

// A defaulted argument is always present, so mode binds to a plain std::string: `setup a` yields
// mode "listen". Wrapping the field in std::optional would fail the type check.
inline constexpr Arg kSetupArgs[] = {
    positional<"id">().required(),
    positional<"mode">().default_value("listen"),
};

// The timeout default is written as text but read as kU64, so the field holds the number 500; the
// help text repeats that figure and must change with it. pulse_interval has no default and needs
// an optional field. The dashes matter for setup: `poll a --setup` sets the flag, while `poll a
// setup` puts the word into mode.
inline constexpr Arg kPollArgs[] = {
    positional<"id">().required(),
    positional<"mode">().default_value("listen"),
    flag<"setup">(),
    flag<"live">(),
    flag<"psyche">(),
    option<"timeout">()
        .with_type(ValueType::kU64)
        .default_value("500")
        .with_help("TCP accept timeout in milliseconds (default: 500)"),
    option<"session_id">()
        .with_help("Use this session ID instead of generating one (accepts Claude Code UUID)"),
    option<"pulse_interval">()
        .with_type(ValueType::kU64)
        .with_help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no message"),
    flag<"once">()
        .with_help("Exit after delivering one event (legacy one-shot mode for Bash fallback callers). "
                   "Default behavior is stream mode (long-running, one <EVENT> line per delivery)"),
};

// target stays required even when --reply-to is given, since the option does not stand in for it.
inline constexpr Arg kSendArgs[] = {
    positional<"target">().required(),
    positional<"from">(),
    option<"reply_to">().with_help("Reply to a sender (formerly standalone reply command)"),
    flag<"deferred">()
        .with_help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"),
};
inline constexpr Alias kSendAliases[] = {{"deliver", false}};

inline constexpr Arg kRingArgs[] = {
    positional<"target">().required(),
    positional<"from">(),
};
// The about text of `ring` spells this alias out by hand, so a rename has to be made in both
// places.
inline constexpr Alias kRingAliases[] = {{"ask", false}};

inline constexpr Arg kListArgs[] = {
    flag<"online">().with_help("Show only online perches"),
};

// `reply bob` is enough: sender becomes "bob" and my_id stays an empty optional.
inline constexpr Arg kReplyArgs[] = {
    positional<"sender">().required(),
    positional<"my_id">(),
};

inline constexpr auto kSetup = command("setup", "Register a perch (listener inbox)").args<kSetupArgs>();
inline constexpr auto kPoll = command("poll", "Poll for incoming messages").args<kPollArgs>();
inline constexpr auto kSend =
    command("send", "Send a message to a target perch (fire-and-forget)").args<kSendArgs>().with_aliases(kSendAliases);
inline constexpr auto kRing =
    command("ring", "Send a message and wait for reply (alias: ask)").args<kRingArgs>().with_aliases(kRingAliases);
inline constexpr auto kList = command("list", "List active perches").args<kListArgs>();
// A single word to the name check, so the record's kName is Whoami, not WhoAmI.
inline constexpr auto kWhoami = command("whoami", "Identify which active perch belongs to this session");
inline constexpr auto kReply = command("reply", "Deprecated: use `send --reply-to` instead").args<kReplyArgs>().hide();
// Its argument array also serves `commune`, `psyche-download` and `clear-psyche` under `live`, so
// an edit there reaches those commands as well.
inline constexpr auto kListWorking = command("list-working", "List active working perches").args<kSelfIdArgs>();

}  // namespace cli::grammar
