#!/usr/bin/env bash
# Builds and runs the benchmarks and writes bench/RESULTS.md: the machine,
# the Google Benchmark summary (medians of repeated runs) and, when valgrind
# is available, callgrind instruction counts per parse, which unlike times do
# not move with the load other users put on the machine.
#
#   bash scripts/bench.sh [BENCHMARK_FLAGS...]
#
# Then scripts/bench-large.sh measures a generated grammar the size of a large
# tool against CLI11 and clap 4 (NO_LARGE=1 skips it).
#
# REPETITIONS (default 5) sets --benchmark_repetitions, interleaved at random
# so that a burst of load spreads over many benchmarks instead of one; NO_CALLGRIND=1 skips
# the instruction counts. Extra arguments go to kiv_bench (for example
# --benchmark_filter=parse_all); RESULTS.md is written only for a full run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/install-bench-deps.sh

build=build/bench
results=bench/RESULTS.md
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(($(nproc) < 6 ? $(nproc) : 6))" --target kiv_bench kiv_profile kiv_kinds_profile

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== load average before: $load_before"
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$build/bench/kiv_bench" --benchmark_repetitions="${REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@" 2>&1 | tee "$output"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== load average after: $load_after"

# Instructions inside parse_args per call: the difference between two runs of
# the fixed workload cancels the one-off cost of the first call.
instruction_table() {
  local cases line i few many
  echo "## Instructions per parse (callgrind)"
  echo
  echo "Instructions executed inside \`cli::parse_args\` per call (span overload), from \`kiv_profile\` under"
  echo "\`valgrind --tool=callgrind --toggle-collect='cli::parse_args*'\`."
  echo
  echo "| argument list | instructions |"
  echo "|---|---:|"
  mapfile -t cases < <(grep -o '^    "kiv[^"]*"' bench/cases.hpp | tr -d '"' | sed 's/^ *//')
  for i in "${!cases[@]}"; do
    few=$(collected 1000 "$i")
    many=$(collected 2000 "$i")
    echo "| \`${cases[$i]}\` | $(((many - few) / 1000)) |"
  done
}
# Instructions callgrind counts inside FUNCTION while PROGRAM runs with ARGS.
#   instructions_in FUNCTION PROGRAM ARGS...
instructions_in() {
  local function=$1 program=$2
  shift 2
  valgrind --tool=callgrind --toggle-collect="$function" --callgrind-out-file=/dev/null \
    "$program" "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
collected() { instructions_in 'cli::parse_args*' "$build/bench/kiv_profile" "$1" "$2"; }

# What each kind of argument costs the engine's parse: every line of
# kiv_kinds_profile, and its difference from the same grammar's line that
# uses no kind (the second) or, for that line, from the plain grammar's.
# Lines of a command of 300 options ("300 options: ...") go to a table of
# their own, the table of long names against the search without it.
kinds_table() {
  local i what words few many count base=0 plain=0 wide="" 
  echo "## The cost of each kind of argument (callgrind)"
  echo
  echo "Instructions per call of the engine's parse (\`kinds_bench::parse_line\`, \`bench/kinds_profile.cpp\`)"
  echo "against \`tool [--quiet] run [OPTIONS] <FILE>\`: the plain grammar declares only what kiv's uses, the"
  echo "other every kind beside it."
  echo
  echo "| line | words | instructions | added |"
  echo "|---|---|---:|---:|"
  while IFS=$'\t' read -r i what words; do
    few=$(kinds_collected 1000 "$i")
    many=$(kinds_collected 2000 "$i")
    count=$(((many - few) / 1000))
    if [[ $what == "300 options: "* ]]; then
      wide+="| ${what#300 options: } | \`$words\` | $count |"$'\n'
      continue
    fi
    if ((i == 0)); then
      plain=$count
      echo "| $what | \`$words\` | $count | |"
    elif ((i == 1)); then
      base=$count
      echo "| $what | \`$words\` | $count | $((count - plain)) over the plain grammar |"
    else
      echo "| $what | \`$words\` | $count | $((count - base)) |"
    fi
  done < <("$build/bench/kiv_kinds_profile" list)
  if [[ -n $wide ]]; then
    echo
    echo "A command of 300 options, as curl has on one level, finding the one given: through the table of long names"
    echo "its constant array gets, and searched one by one in a copy of the command without that table (as for a"
    echo "grammar built at run time). Most of each figure is opening the command's 300 slots, a 19 KB copy that"
    echo "callgrind counts a byte at a time (\`rep movsb\`); the lookup is the difference between the lines."
    echo
    echo "| option given, found by | words | instructions |"
    echo "|---|---|---:|"
    printf '%s' "$wide"
  fi
}
kinds_collected() { instructions_in 'kinds_bench::parse_line*' "$build/bench/kiv_kinds_profile" "$1" "$2"; }

if (($# > 0)); then
  echo "(a filtered run: $results left as it was)"
  exit 0
fi

instructions=""
kinds=""
if [[ -z ${NO_CALLGRIND:-} ]]; then
  if ! command -v valgrind >/dev/null; then
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends valgrind
  fi
  echo "== callgrind instruction counts"
  instructions=$(instruction_table)
  kinds=$(kinds_table)
fi

large_section=""
if [[ -z ${NO_LARGE:-} ]]; then
  large_section=$(mktemp)
  bash scripts/bench-large.sh "$large_section"
fi

{
  echo "# Benchmark results"
  echo
  echo "Produced by \`bash scripts/bench.sh\` on $(date -u +%Y-%m-%d) at commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)."
  echo
  echo "| | |"
  echo "|---|---|"
  echo "| CPU | $(lscpu | sed -n 's/^Model name: *//p' | head -1) |"
  echo "| cores | $(nproc) ($(lscpu | sed -n 's/^Thread(s) per core: *//p') thread(s) per core) |"
  echo "| memory | $(free -g | awk '/^Mem:/ {print $2}') GiB |"
  echo "| compiler | $(g++ --version | head -1) |"
  echo "| build | preset \`bench\`: RelWithDebInfo (-O2 -g) |"
  echo "| Google Benchmark | $(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null) (Debian's build calls itself DEBUG; the timed loop is inlined from its header, so no figure depends on it) |"
  echo "| as the benchmark saw it | $(sed -n 's/^Run on (\(.*\))$/\1/p' "$output" | head -1) |"
  echo "| load average (1/5/15 min) | before: $load_before; after: $load_after |"
  echo "| repetitions | ${REPETITIONS:-5}, interleaved at random, medians shown |"
  echo
  echo "The machine is shared and was loaded by other builds while these figures were taken (see the load"
  echo "averages): wall times move with that load, instruction counts (callgrind) do not and are the figures to"
  echo "compare."
  echo
  sed -n '/^## Parse, per argument list/,$p' "$output"
  if [[ -n $instructions ]]; then
    echo
    echo "$instructions"
  fi
  if [[ -n $kinds ]]; then
    echo
    echo "$kinds"
  fi
  if [[ -n $large_section ]]; then
    echo
    cat "$large_section"
    rm -f "$large_section"
  fi
  # Where the time goes, written by hand from profiles.
  if [[ -f bench/PROFILE.md ]]; then
    echo
    cat bench/PROFILE.md
  fi
} >"$results"
echo "== wrote $results (commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown))"
