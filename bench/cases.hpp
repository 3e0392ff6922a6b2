// The argument lists the parse benchmarks run: one per shape of command line
// that callers send in practice (plain positionals, flags, options with
// values, aliases, nested `live` commands, trailing lists), plus one unknown
// command so that the error path is measured beside the happy ones.
#pragma once

#include <array>
#include <string_view>

namespace kiv_bench {

inline constexpr std::array<std::string_view, 43> kCases = {
    "kiv setup testid",
    "kiv setup testid wait",
    "kiv poll myid",
    "kiv poll myid listen --setup --live --psyche",
    "kiv poll myid --session-id abc-123-uuid",
    "kiv send target from",
    "kiv send target",
    "kiv send target --reply-to myid",
    "kiv send target from --deferred",
    "kiv deliver target from",
    "kiv ring target from",
    "kiv ring target",
    "kiv ask target from",
    "kiv reply sender myid",
    "kiv list",
    "kiv doctor",
    "kiv doctor --fix",
    "kiv stop myid",
    "kiv stop --all",
    "kiv cleanup-session",
    "kiv cleanup-session sess123",
    "kiv gsd-setup",
    "kiv reboot myid",
    "kiv reboot",
    "kiv stash myid",
    "kiv stash myid has_psyche",
    "kiv session-resume",
    "kiv live start waffle",
    "kiv live start waffle --period 600",
    "kiv live stop myid",
    "kiv live stop --all",
    "kiv live list",
    "kiv live commune selfid",
    "kiv live commune",
    "kiv live amend-signoff quill extra work done",
    "kiv live pulse-wait 120",
    "kiv live list-psyches",
    "kiv live context-save selfid summary text",
    "kiv live psyche-download selfid",
    "kiv live clear-psyche selfid",
    "kiv live revive myid",
    "kiv live revive myid --period 300",
    "kiv foobar",
};

}  // namespace kiv_bench
