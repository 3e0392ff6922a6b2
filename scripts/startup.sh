#!/usr/bin/env bash
# Start-up cost of `kiv hook-check` (hooks run it on every tool call) against
# a C++ program that does nothing, `int main() {}` built with g++ -O2 like
# kiv. Prints the times and the ratio; the goal is a ratio of at most 1.10.
#
#   bash scripts/startup.sh [RUNS]
#
# Also measured: the empty program linked the way kiv is (C++ runtime linked
# in), and kiv with the shared C++ runtime (KIV_STATIC_CXX_RUNTIME=OFF), to
# show what linking the runtime in buys. The machine is shared: run it when
# the load average is low, and compare ratios rather than absolute times.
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

# The same program with the shared C++ runtime, for comparison.
cmake --preset bench -B build/startup-shared -DKIV_STATIC_CXX_RUNTIME=OFF >/dev/null
cmake --build build/startup-shared -j 2 --target kiv
kiv_shared=build/startup-shared/src/kiv/kiv

# RelWithDebInfo's flags, as the bench preset builds kiv.
flags=(-std=c++23 -O2 -g -DNDEBUG)
echo 'int main() {}' >"$work/empty.cpp"
g++ "${flags[@]}" "$work/empty.cpp" -o "$work/empty"
g++ "${flags[@]}" -static-libstdc++ -static-libgcc "$work/empty.cpp" -o "$work/empty-runtime-in"

"$kiv" hook-check >/dev/null

echo "== load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 50 --runs "$runs" --style basic --export-csv "$work/startup.csv" \
  -n empty "$work/empty" \
  -n kiv "$kiv hook-check" \
  -n empty-runtime-in "$work/empty-runtime-in" \
  -n kiv-shared-runtime "$kiv_shared hook-check"
echo "== load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, '
  NR > 1 { mean[$1] = $2 * 1e6; median[$1] = $4 * 1e6 }
  END {
    printf "\n%-24s %10s %10s\n", "program", "mean us", "median us"
    for (name in mean) printf "%-24s %10.1f %10.1f\n", name, mean[name], median[name]
    ratio = median["kiv"] / median["empty"]
    printf "\nkiv hook-check / empty program (medians): %.3f (goal <= 1.10: %s)\n", ratio, ratio <= 1.10 ? "met" : "missed"
    printf "kiv hook-check / empty program linked like kiv: %.3f\n", median["kiv"] / median["empty-runtime-in"]
    printf "kiv with the shared C++ runtime / empty program: %.3f\n", median["kiv-shared-runtime"] / median["empty"]
  }' "$work/startup.csv"

# Instructions from exec to exit, loader included: unlike times, these do not
# move with other users' load.
if command -v valgrind >/dev/null; then
  echo
  echo "instructions per run (callgrind, whole process):"
  for run in "$work/empty" "$kiv hook-check" "$work/empty-runtime-in" "$kiv_shared hook-check"; do
    # Word splitting of $run separates the program from its argument.
    # shellcheck disable=SC2086
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null $run 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    printf '  %-48s %12s\n' "$run" "$count"
  done
fi
