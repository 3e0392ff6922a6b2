// Hook handlers that Claude Code runs, and wrappers the tool starts for
// itself. None is meant to be typed by people, so all are hidden.
#pragma once

#include "cli/grammar/declare.hpp"

namespace cli::grammar {

// The bound record needs std::string, std::uint64_t, std::uint32_t and std::string fields in this
// order, none of them optional because each argument is required. `_psyche-wrapper a 60 2 s` gives
// period 60 and gen 2, while a gen of 4294967296 is out of range and fails to parse.
inline constexpr Arg kPsycheWrapperArgs[] = {
    positional<"self_id">().required(),
    positional<"period">().with_type(ValueType::kU64).required(),
    positional<"gen">().with_type(ValueType::kU32).required(),
    positional<"session_name">().required(),
};

// `_spine-wrapper` and `_touch-wrapper` take the same arguments.
inline constexpr Arg kWrapperArgs[] = {
    positional<"spine_id">().required(),
    positional<"touch_id">().required(),
};

// Array order is the record's field order, so the two bool fields come first. On the command line
// only the positionals depend on order: `_echo-commune U S P` sets session_uuid to U, self_id to S
// and psyche_id to P, and leaves both flags false.
inline constexpr Arg kEchoCommuneArgs[] = {
    flag<"force">()
        .with_help("Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
                   "`KIV_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
                   "unconditionally. Defaults to false so the existing Stop-hook and cadence callers stay "
                   "backward compatible"),
    flag<"forward_to_self">()
        .with_help("Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT type=\"echo_commune\" ...>` "
                   "envelope to Self's inbox in addition to the existing Psyche-bundle delivery. Defaults to false "
                   "so cadence + Stop-hook fires stay Psyche-only"),
    positional<"session_uuid">().required(),
    positional<"self_id">().required(),
    positional<"psyche_id">().required(),
};

// No arguments are declared, so the bound record must bind no fields; adding one fails to compile
// as kNoArgument.
inline constexpr auto kHookSubagentStart =
    command("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)").hide();
inline constexpr auto kHookSubagentStop =
    command("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)").hide();
inline constexpr auto kPsycheWrapper =
    command("_psyche-wrapper", "Hidden: Psyche wrapper loop (spawned by live start)").args<kPsycheWrapperArgs>().hide();
// Shares its argument array with `_touch-wrapper`, so a change there alters both commands and must
// be matched in both records.
inline constexpr auto kSpineWrapper =
    command("_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)").args<kWrapperArgs>().hide();
inline constexpr auto kTouchWrapper =
    command("_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)").args<kWrapperArgs>().hide();
inline constexpr auto kHookCheck = command("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)").hide();
inline constexpr auto kHookIdle =
    command("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)").hide();
inline constexpr auto kHookPrompt =
    command("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hide();
// The leading underscore only starts a word in the name check, so the record's kName has to be
// EchoCommune.
inline constexpr auto kEchoCommune =
    command("_echo-commune", "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)")
        .args<kEchoCommuneArgs>()
        .hide();

}  // namespace cli::grammar
