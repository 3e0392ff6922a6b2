#!/usr/bin/env bash
# The differential test of the engine against clap 4 over random grammars:
# installs what it needs on Debian 12, builds the engine's driver and clap's
# (offline, from Debian's packaged crates), generates grammars and lines
# from a seed, runs both drivers over them in batches and compares the
# outcomes (tests/differential/compare.py, buckets in BUCKETS.md).
#
#   bash scripts/differential.sh [--seed N] [--pairs N | --minutes M] [--lines L] [--grammars-per-batch G]
#   bash scripts/differential.sh --smoke --driver PATH --work DIR    # ctest's short run
#
# Prints the figures and the buckets; exits 1 when a difference falls in no
# explained bucket, and 77 (ctest's skip) in --smoke mode when cargo or
# clap's crates are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seed=1
pairs=100000
minutes=""
lines=500
per_batch=200
smoke=0
driver=""
work=build/ci/differential
while (($#)); do
  case $1 in
    --seed) seed=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --grammars-per-batch) per_batch=$2; shift 2 ;;
    --smoke) smoke=1; shift ;;
    --driver) driver=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

have_clap() {
  [[ -x /usr/bin/cargo ]] && [[ -d /usr/share/cargo/registry ]] &&
    compgen -G "/usr/share/cargo/registry/clap-4*" >/dev/null &&
    compgen -G "/usr/share/cargo/registry/serde_json-1*" >/dev/null
}

if ((smoke)); then
  if ! have_clap; then
    echo "cargo or Debian's clap 4 and serde_json crates are missing: skipped"
    exit 77
  fi
  pairs=20000
  lines=200
  per_batch=100
else
  bash scripts/install-deps.sh cargo rustc librust-clap-dev librust-serde-json-dev nlohmann-json3-dev
  cmake --preset ci >/dev/null
  cmake --build build/ci -j2 --target kiv_differential_driver
  driver=build/ci/tests/differential/kiv_differential_driver
fi

mkdir -p "$work"
work=$(cd "$work" && pwd)
clap_dir=$work/clap
mkdir -p "$clap_dir"
cp -r "$root/tests/differential/clap/." "$clap_dir/"
(cd "$clap_dir" && CARGO_HOME="$clap_dir/.cargo-home" RUSTC=/usr/bin/rustc /usr/bin/cargo build --release --offline -q -j2)
clap=$clap_dir/target/release/clap_differential

runs=$work/runs
rm -rf "$runs"
mkdir -p "$runs"
start=$(date +%s)
batch=0
done_pairs=0
while :; do
  if [[ -n $minutes ]]; then
    (($(date +%s) - start < minutes * 60)) || break
  else
    ((done_pairs < pairs)) || break
  fi
  b=$runs/$batch
  # Each batch has a seed of its own, from the run's seed.
  python3 "$root/tests/differential/generate.py" --seed $((seed * 100000 + batch)) --grammars "$per_batch" \
    --lines "$lines" --first-index $((batch * per_batch)) --out "$b.jsonl"
  "$driver" "$b.jsonl" >"$b.engine.tsv"
  "$clap" "$b.jsonl" >"$b.clap.tsv"
  done_pairs=$((done_pairs + $(grep -vc $'\t\\*\t' "$b.engine.tsv" || true)))
  batch=$((batch + 1))
done

cat "$runs"/*.jsonl >"$work/grammars.jsonl"
cat "$runs"/*.engine.tsv >"$work/engine.tsv"
cat "$runs"/*.clap.tsv >"$work/clap.tsv"
rm -rf "$runs"
echo "seed $seed, $batch batches of $per_batch grammars, $lines lines each, $(($(date +%s) - start)) s"
python3 "$root/tests/differential/compare.py" "$work/grammars.jsonl" "$work/engine.tsv" "$work/clap.tsv" \
  --examples 1 --summary "$work/summary.txt"
