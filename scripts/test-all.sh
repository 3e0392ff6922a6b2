#!/usr/bin/env bash
# Every test: the warnings-as-errors build with all unit, grammar, front-end
# and package tests, once with g++ and once with clang 19; the engine's tests
# against libc++ and without exceptions or RTTI; the same tests
# under AddressSanitizer, UndefinedBehaviorSanitizer and libstdc++'s
# assertions; the concurrency test under ThreadSanitizer; a differential run
# against clap over random grammars (60 s); and fuzzing runs of the argument
# parser (60 s) and of random grammars (40 s).
set -euo pipefail
cd "$(dirname "$0")/.."
# With what the differential run against clap needs (Debian's crates, offline
# cargo), and libc++ with GoogleTest's sources for the build against it.
bash scripts/install-deps.sh cargo rustc librust-clap-dev librust-serde-json-dev nlohmann-json3-dev \
  libc++-19-dev libc++abi-19-dev googletest

# A job a core, six at most: the largest units (a level of 1,000 commands,
# the large benchmark grammar) take 1.5 GB or more each to compile, three
# times that under the sanitizers, and every machine here has 24 GB.
jobs=$(nproc)
((jobs <= 6)) || jobs=6

stage_start=$SECONDS
stage() {
  echo "== $* (previous stage: $((SECONDS - stage_start)) s)"
  stage_start=$SECONDS
}

stage "build and test (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

stage "differential run against clap 4 over random grammars (60 s)"
# Fails when a difference falls in no bucket that tests/differential/BUCKETS.md explains.
bash scripts/differential.sh --seed 1 --minutes 1 --grammars-per-batch 50

stage "build and test with clang 19 (warnings are errors)"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

stage "the engine's, the examples' and the guide's tests against libc++ (clang 19), and with -fno-exceptions -fno-rtti (g++)"
# The examples are built against the build tree installed, so everything
# installed is built; the guide's programs are built and run.
portable_targets=(kiv_unit_engine_test kiv kiv_cli argwright kiv_generated_docs kiv_doc_snippets)
portable_tests='^kiv_example_|^kiv_doc_'
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx -j "$jobs" --target "${portable_targets[@]}"
build/libcxx/tests/unit/kiv_unit_engine_test --gtest_brief=1
ctest --test-dir build/libcxx -j "$jobs" -R "$portable_tests" --output-on-failure
cmake --preset no-exceptions >/dev/null
cmake --build --preset no-exceptions -j "$jobs" --target "${portable_targets[@]}"
build/no-exceptions/tests/unit/kiv_unit_engine_test --gtest_brief=1
build/no-exceptions/src/kiv/kiv poll myid --timeout 250 >/dev/null
ctest --test-dir build/no-exceptions -j "$jobs" -R "$portable_tests" --output-on-failure

stage "build and test under ASan + UBSan"
cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan -j "$jobs"
# gcc's ASan finds uses of a returned function's locals only when asked; an
# error value that kept a pointer into its parser's frame was such a bug.
ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan-ubsan -j "$jobs"

stage "concurrency test under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target kiv_unit_cli_test
unit=build/tsan/tests/unit/kiv_unit_cli_test
filter='*Concurrency*'
# A filter that matches nothing passes silently; make sure it matched.
if ! "$unit" --gtest_list_tests --gtest_filter="$filter" | grep -q '^  '; then
  echo "no test matches $filter in $unit" >&2
  exit 1
fi
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$unit" --gtest_filter="$filter"

stage "fuzz the argument parser for 60 s, random grammars for 40 s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target kiv_fuzz kiv_grammar_fuzz
# New inputs go to scratch corpora so that the checked-in seeds stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# fuzz TARGET SECONDS SEEDS [OPTION...]
fuzz() {
  local target=$1 seconds=$2 seeds=$3
  shift 3
  local log=build/fuzz/$target.log
  mkdir -p "$scratch/$target"
  if ! "build/fuzz/fuzz/$target" "$@" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$scratch/$target" "$seeds" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    echo "fuzzing $target found a failure; the input is in build/fuzz/ (crash-*, leak-*, timeout-*)" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done' "$log"
}
fuzz kiv_fuzz 60 fuzz/corpus -dict=fuzz/kiv.dict
fuzz kiv_grammar_fuzz 40 fuzz/grammar-corpus

stage "done"
echo "all stages passed in $SECONDS s"
