#!/usr/bin/env bash
# Start-up cost of `kiv hook-check` (hooks run it on every tool call) against
# a C++ program that does nothing, `int main() {}` built with g++ -O2 like
# kiv and linked the default (dynamic) way. Prints the times and the ratio;
# the goal is a ratio of at most 1.00.
#
#   bash scripts/startup.sh [RUNS]
#
# RUNS (default 1000) runs of each program, split over ROUNDS (default 5).
#
# Also measured: the empty program linked fully static like kiv, and kiv
# linked against the shared C library (KIV_STATIC_PROGRAM=OFF), to show what
# the static link buys. The machine is shared: run it when the load average
# is low, and compare ratios rather than absolute times.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

runs=${1:-1000}
work=build/startup
mkdir -p "$work"

cmake --preset bench >/dev/null
if ! cmake --build --preset bench -j 2 --target kiv; then
  echo "startup.sh: cannot build the kiv target (src/kiv)" >&2
  exit 1
fi
kiv=build/bench/src/kiv/kiv

# The same program linked against the shared C library, for comparison.
cmake --preset bench -B build/startup-shared -DKIV_STATIC_PROGRAM=OFF >/dev/null
cmake --build build/startup-shared -j 2 --target kiv
kiv_shared=build/startup-shared/src/kiv/kiv

# RelWithDebInfo's flags, as the bench preset builds kiv.
flags=(-std=c++23 -O2 -g -DNDEBUG)
echo 'int main() {}' >"$work/empty.cpp"
g++ "${flags[@]}" "$work/empty.cpp" -o "$work/empty"
g++ "${flags[@]}" -static "$work/empty.cpp" -o "$work/empty-static"

"$kiv" hook-check >/dev/null

# Several rounds, each timing all four programs in turn: a burst of other
# users' load then skews one round rather than one program, and the median
# of the per-round ratios stays put.
rounds=${ROUNDS:-5}
per_round=$(((runs + rounds - 1) / rounds))
echo "== load average: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$work"/startup-*.csv "$work/hyperfine-warnings.txt"
for ((round = 1; round <= rounds; round++)); do
  hyperfine -N --warmup 50 --runs "$per_round" --style none --export-csv "$work/startup-$round.csv" \
    -n empty "$work/empty" \
    -n kiv "$kiv hook-check" \
    -n empty-static "$work/empty-static" \
    -n kiv-shared "$kiv_shared hook-check" 2>>"$work/hyperfine-warnings.txt"
done
echo "== load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, -v rounds="$rounds" -v per_round="$per_round" '
  function median_of(values, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  FNR == 1 { round++ ; next }
  { median[round, $1] = $4 * 1e6; names[$1] = 1 }
  END {
    printf "\n%d rounds of %d runs per program; medians in us per round\n", rounds, per_round
    printf "%-20s", "program"; for (r = 1; r <= rounds; r++) printf " %8d", r; printf "\n"
    for (name in names) {
      printf "%-20s", name
      for (r = 1; r <= rounds; r++) printf " %8.1f", median[r, name]
      printf "\n"
    }
    for (r = 1; r <= rounds; r++) {
      a[r] = median[r, "kiv"] / median[r, "empty"]
      b[r] = median[r, "kiv"] / median[r, "empty-static"]
      c[r] = median[r, "kiv-shared"] / median[r, "empty"]
    }
    ratio = median_of(a, rounds)
    printf "\nkiv hook-check / empty program, median of the rounds: %.3f (goal <= 1.00: %s)\n", ratio, ratio <= 1.00 ? "met" : "missed"
    printf "kiv hook-check / empty program linked static like kiv: %.3f\n", median_of(b, rounds)
    printf "kiv linked against the shared C library / empty program: %.3f\n", median_of(c, rounds)
  }' "$work"/startup-*.csv

# Instructions from exec to exit, loader included: unlike times, these do not
# move with other users' load.
if command -v valgrind >/dev/null; then
  echo
  echo "instructions per run (callgrind, whole process):"
  for run in "$work/empty" "$kiv hook-check" "$work/empty-static" "$kiv_shared hook-check"; do
    # Word splitting of $run separates the program from its argument.
    # shellcheck disable=SC2086
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null $run 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    printf '  %-48s %12s\n' "$run" "$count"
  done
fi
