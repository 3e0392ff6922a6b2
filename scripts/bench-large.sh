#!/usr/bin/env bash
# The large-grammar part of scripts/bench.sh: a generated grammar the size
# of a large real tool (bench/large/gen_grammar.py) against the peers CLI11
# and clap 4, its growth curves, compile cost and program sizes. Writes the
# figures to build/bench/large-results and its section of bench/RESULTS.md
# to the file named by its first argument.
#
#   bash scripts/bench-large.sh SECTION.md
#
# Needs what scripts/install-bench-deps.sh installs; a peer or tool that is
# missing is left out of the figures and named in the section.
set -euo pipefail
cd "$(dirname "$0")/.."
section=$1
build=build/bench
out=$build/large-results
rm -rf "$out"
mkdir -p "$out"

cmake --preset bench -DKIV_BENCH_GROWTH=ON >/dev/null
targets=(kiv_large kiv_large_run kiv kiv_shared_libc kiv_profile kiv_grammar_data)
grep -q '^kiv_peer_cli11:' <(cmake --build --preset bench --target help 2>/dev/null | sed 's/ .*//') &&
  targets+=(kiv_peer_cli11 kiv_peer_cli11_kiv)
cmake --build --preset bench -j "$(($(nproc) < 6 ? $(nproc) : 6))" --target "${targets[@]}"
large=$build/bench/kiv_large
cli11=$build/bench/kiv_peer_cli11
cli11_kiv=$build/bench/kiv_peer_cli11_kiv
[[ -x $cli11 ]] || cli11=""
[[ -x $cli11_kiv ]] || cli11_kiv=""

# clap 4, from Debian's packaged crates, offline.
clap=""
clap_kiv=""
if command -v /usr/bin/cargo >/dev/null && [[ -d /usr/share/cargo/registry ]] && ls /usr/share/cargo/registry | grep -q '^clap-4'; then
  mkdir -p build/clap
  cp -r bench/clap/. build/clap/
  python3 bench/large/gen_grammar.py --shape large --name large --clap build/clap/src/grammar.rs
  if (cd build/clap && CARGO_HOME="$PWD/.cargo-home" RUSTC=/usr/bin/rustc /usr/bin/cargo build --release --offline -q); then
    clap=build/clap/target/release/clap_peer
  fi
  # kiv's own grammar, from its declared tables.
  mkdir -p build/clap-kiv
  cp -r bench/clap/. build/clap-kiv/
  "$build/bench/kiv_grammar_data" >build/clap-kiv/kiv-grammar-all.json
  python3 bench/large/gen_kiv_peers.py --json build/clap-kiv/kiv-grammar-all.json --cases bench/cases.hpp \
    --kiv "$build/src/kiv/kiv" --clap build/clap-kiv/src/grammar.rs
  if (cd build/clap-kiv && CARGO_HOME="$PWD/.cargo-home" RUSTC=/usr/bin/rustc /usr/bin/cargo build --release --offline -q); then
    clap_kiv=build/clap-kiv/target/release/clap_peer
  fi
fi

echo "== checking the lines"
"$large" check | tee "$out/check.txt"
[[ -z $cli11 ]] || "$cli11" check | tee -a "$out/check.txt"
[[ -z $clap ]] || "$clap" check | tee -a "$out/check.txt"
echo "== checking kiv's lines in the peers"
: >"$out/kiv_check.txt"
[[ -z $cli11_kiv ]] || "$cli11_kiv" check | tee -a "$out/kiv_check.txt"
[[ -z $clap_kiv ]] || "$clap_kiv" check | tee -a "$out/kiv_check.txt"

"$large" shapes >"$out/shapes.tsv"
"$large" lines >"$out/lines.tsv"
"$large" allocs >"$out/allocs.tsv"
[[ -z $cli11 ]] || "$cli11" allocs >"$out/cli11_allocs.tsv"
[[ -z $clap ]] || "$clap" allocs >"$out/clap_allocs.tsv"

echo "== times (the machine's load moves them; instruction counts below do not)"
cat /proc/loadavg >"$out/load_before.txt"
"$large" bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
  --benchmark_format=json >"$out/kiv_time.json"
[[ -z $cli11 ]] || "$cli11" bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.05 --benchmark_format=json >"$out/cli11_time.json"
[[ -z $clap ]] || "$clap" time >"$out/clap_time.tsv"
cat /proc/loadavg >"$out/load_after.txt"

# Instructions per call inside the functions matching $1: two runs of a
# fixed workload, N and 2N calls, so that one-off costs cancel.
collected() {
  local pattern=$1
  shift
  valgrind --tool=callgrind --toggle-collect="$pattern" --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
per_call() {  # per_call PATTERN N COMMAND-WITH-N-AS-@N@...
  local pattern=$1 n=$2 few many
  shift 2
  few=$(collected "$pattern" "${@/@N@/$n}")
  many=$(collected "$pattern" "${@/@N@/$((2 * n))}")
  echo $(((many - few) / n))
}

echo "== callgrind: the engine on every line of every grammar"
while IFS=$'\t' read -r grammar index _ _; do
  echo -e "$grammar\t$index\t$(per_call "kiv_large::$grammar::parse_line*" 500 "$large" profile "$grammar" @N@ "$index")"
done <"$out/lines.tsv" >"$out/instr.tsv"
count=$(awk -F'\t' '$1 == "large"' "$out/lines.tsv" | wc -l)
for ((i = 0; i < count; ++i)); do
  echo -e "$i\t$(per_call '*copy_floor*' 500 "$large" floor @N@ "$i")"
done >"$out/floor.tsv"
if [[ -n $cli11 ]]; then
  echo "== callgrind: CLI11"
  for ((i = 0; i < count; ++i)); do
    echo -e "$i\t$(per_call 'kiv_peer::parse_fresh*' 10 "$cli11" profile fresh @N@ "$i")\t$(per_call 'kiv_peer::parse_built*' 100 "$cli11" profile built @N@ "$i")"
  done >"$out/cli11_instr.tsv"
fi
if [[ -n $clap ]]; then
  echo "== callgrind: clap"
  for ((i = 0; i < count; ++i)); do
    echo -e "$i\t$(per_call '*parse_fresh*' 10 "$clap" profile fresh @N@ "$i")\t$(per_call '*parse_built*' 100 "$clap" profile built @N@ "$i")"
  done >"$out/clap_instr.tsv"
fi

# kiv's own grammar: the engine (cli::parse_args, as scripts/bench.sh
# counts it) and the peers on the argument lists of bench/cases.hpp.
echo "== callgrind: kiv's grammar, the engine and the peers"
kiv_cases=$(grep -c '^    "kiv' bench/cases.hpp)
for ((i = 0; i < kiv_cases; ++i)); do
  line=$(grep -o '^    "kiv[^"]*"' bench/cases.hpp | sed -n "$((i + 1))p" | tr -d '"' | sed 's/^ *//')
  engine=$(per_call 'cli::parse_args*' 1000 "$build/bench/kiv_profile" @N@ "$i")
  c11="-\t-"
  [[ -z $cli11_kiv ]] || c11="$(per_call 'kiv_peer::parse_fresh*' 10 "$cli11_kiv" profile fresh @N@ "$i")\t$(per_call 'kiv_peer::parse_built*' 100 "$cli11_kiv" profile built @N@ "$i")"
  cl="-\t-"
  [[ -z $clap_kiv ]] || cl="$(per_call '*parse_fresh*' 10 "$clap_kiv" profile fresh @N@ "$i")\t$(per_call '*parse_built*' 100 "$clap_kiv" profile built @N@ "$i")"
  echo -e "$i\t$line\t$engine\t$c11\t$cl"
done >"$out/kiv_instr.tsv"
[[ -z $cli11_kiv ]] || "$cli11_kiv" allocs >"$out/cli11_kiv_allocs.tsv"
[[ -z $clap_kiv ]] || "$clap_kiv" allocs >"$out/clap_kiv_allocs.tsv"

echo "== a small tool beside the peers: compile cost and size"
bash bench/compile/measure.sh "$out/small_tool.tsv"

echo "== compile time and memory"
# The large grammar's file as the build compiles it, under GNU time.
compile_command=$(python3 -c '
import json, sys
for e in json.load(open(sys.argv[1])):
    if e["file"].endswith("/large/large.cpp"):
        print(e["command"]); break' "$build/compile_commands.json")
measure_compile() {  # measure_compile LABEL COMMAND...
  local label=$1 log
  shift
  log=$(mktemp)
  if timeout 900 /usr/bin/time -v "$@" >/dev/null 2>"$log"; then
    echo -e "$label\t$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")\t$(sed -n 's/.*User time (seconds): //p' "$log")\t$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")"
  else
    local why
    why=$(grep -m1 -E 'error:' "$log" | sed 's/.*error: //' | cut -c1-140)
    ! grep -q 'maximum step limit' "$log" || why="$why (the constant evaluation's step limit, -fconstexpr-steps)"
    echo -e "$label\tfailed after $(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log"): $why\t$(sed -n 's/.*User time (seconds): //p' "$log")\t$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")"
  fi
  rm -f "$log"
}
generated=$build/bench/large
# One level of many commands, in two forms: the declarations alone (their
# checks and sub-command table, what any program declaring such a level
# compiles, parsed into matches) and with records bound as well. A record
# variant cannot have that many alternatives with g++ 12: libstdc++'s
# std::variant nests its storage one template level per alternative, and
# two levels of instantiation per alternative pass -ftemplate-depth=900 near
# 450 alternatives (see bench/large/PROFILE.md).
commas() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
widths=(1000 2000 4000)
[[ -z ${NO_HUGE:-} ]] || widths=(1000 2000)
for n in "${widths[@]}"; do
  python3 bench/large/gen_grammar.py --shape "flat:$n" --name "flat$n" --tables-cpp "$generated/flat${n}_tables.cpp"
done
python3 bench/large/gen_grammar.py --shape flat:1000 --name flat1000 --cpp "$generated/flat1000.cpp"
# kiv's side: the file that declares its grammar and binds its records, and
# a program that only includes cli/cli.hpp and parses, as a user of the
# library compiles it.
kiv_grammar_command=$(python3 -c '
import json, sys
for e in json.load(open(sys.argv[1])):
    if e["file"].endswith("/src/cli/parse.cpp"):
        print(e["command"]); break' "$build/compile_commands.json")
consumer=$generated/cli_consumer.cpp
printf '%s\n' '#include "cli/cli.hpp"' \
  'int main(int argc, char** argv) { return cli::parse_args(argc, argv).has_value() ? 0 : 1; }' >"$consumer"
{
  # shellcheck disable=SC2086
  measure_compile "g++ 12, large grammar (211 commands)" $compile_command -o /dev/null
  # shellcheck disable=SC2086
  measure_compile "g++ 12, kiv's grammar and records (src/cli/parse.cpp)" $kiv_grammar_command -o /dev/null
  # shellcheck disable=SC2086
  measure_compile "g++ 12, a program that includes cli/cli.hpp and parses" \
    ${compile_command//$PWD\/$build\/bench\/large\/large.cpp/$PWD/$consumer} -o /dev/null
  for n in "${widths[@]}"; do
    # shellcheck disable=SC2086
    measure_compile "g++ 12, one level of $(commas "$n") commands, declarations" \
      ${compile_command//large\/large.cpp/large\/flat${n}_tables.cpp} -o /dev/null
  done
  # shellcheck disable=SC2086
  measure_compile "g++ 12, one level of 1,000 commands, with records" \
    ${compile_command//large\/large.cpp/large\/flat1000.cpp} -o /dev/null
  # clang 19 takes minutes per file on a loaded machine: KIV_BENCH_CLANG=1 asks for it.
  if [[ -n ${KIV_BENCH_CLANG:-} ]] && command -v clang++-19 >/dev/null; then
    clang_command="clang++-19 ${compile_command#* }"
    # shellcheck disable=SC2086
    measure_compile "clang 19, large grammar (211 commands)" $clang_command -o /dev/null
    # shellcheck disable=SC2086
    measure_compile "clang 19, kiv's grammar and records (src/cli/parse.cpp)" \
      clang++-19 ${kiv_grammar_command#* } -o /dev/null
    # shellcheck disable=SC2086
    measure_compile "clang 19, a program that includes cli/cli.hpp and parses" \
      ${clang_command//$PWD\/$build\/bench\/large\/large.cpp/$PWD/$consumer} -o /dev/null
    for n in "${widths[@]}"; do
      # shellcheck disable=SC2086
      measure_compile "clang 19, one level of $(commas "$n") commands, declarations" \
        ${clang_command//large\/large.cpp/large\/flat${n}_tables.cpp} -o /dev/null
    done
  fi
} >"$out/compile.tsv"

echo "== stripped sizes"
stripped_size() {
  local copy
  copy=$(mktemp)
  strip -o "$copy" "$1"
  stat -c %s "$copy"
  rm -f "$copy"
}
{
  echo -e "kiv (the kiv program, fully static: the C library included)\t$(stripped_size "$build/src/kiv/kiv")"
  echo -e "kiv_shared_libc (the kiv program against the shared C library, as the Rust programs link)\t$(stripped_size "$build/bench/kiv_shared_libc")"
  echo -e "kiv_large_run (the large grammar, whole program)\t$(stripped_size "$build/bench/kiv_large_run")"
  [[ -z $clap ]] || echo -e "clap_peer (the large grammar in clap 4, with its measuring code)\t$(stripped_size "$clap")"
  [[ -z $clap_kiv ]] || echo -e "clap_peer for kiv's grammar (clap 4, with its measuring code)\t$(stripped_size "$clap_kiv")"
} >"$out/sizes.tsv"
file "$build/src/kiv/kiv" "$build/bench/kiv_shared_libc" "$build/bench/kiv_large_run" ${clap:+"$clap"} ${clap_kiv:+"$clap_kiv"} | sed 's/, BuildID[^,]*//' >"$out/linkage.txt"

python3 bench/large/report.py "$out" bench/charts >"$section"
echo "== wrote $section"
