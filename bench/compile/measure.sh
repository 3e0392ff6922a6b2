#!/usr/bin/env bash
# The cost of building a small tool, pantry's command line, with argwright and
# with the peers Debian packages: CLI11, cxxopts and Boost.Program_options.
# Each program parses the same lines to the same printed line (checked first),
# then is compiled at -O2 under g++ 12 and clang 19:
#   - the time and peak memory of compiling its one translation unit (the
#     least of three runs), beside an empty program's;
#   - the size of the program, stripped, linked dynamically and statically.
# argwright's library is compiled once per compiler from its sources with the
# same flags, as a project would build it; it is not counted in the times.
#
#   bench/compile/measure.sh [OUT.tsv]    (to stdout by default)
#
# Each row: compiler, program, compile user s, compile wall s, compile peak
# KB, stripped size linked dynamically and statically in bytes.
# bench/large/report.py turns the rows into the table and the goals of
# bench/RESULTS.md.
#
# Needs libcli11-dev, libcxxopts-dev, libboost-program-options-dev, clang-19
# and GNU time (scripts/install-bench-deps.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-/dev/stdout}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compilers=(g++ clang++-19)
programs=(empty argwright cli11 cxxopts boost)
flags=(-std=c++23 -O2)

source_of() { [[ $1 == empty ]] && echo "$here/empty.cpp" || echo "$here/pantry_$1.cpp"; }
includes_of() { [[ $1 == argwright ]] && echo "-I$root/src -I$root/examples/pantry" || true; }

# libargwright.a for one compiler, from the sources its CMakeLists.txt lists.
engine_library() {
  local cxx=$1 dir=$work/engine-$2
  mkdir -p "$dir"
  local sources
  sources=$(sed -n '/^add_library(argwright STATIC/,/^)/p' "$root/src/argwright/CMakeLists.txt" | grep '\.cpp$')
  local objects=()
  for s in $sources; do
    local o=$dir/$(echo "$s" | tr / _).o
    "$cxx" "${flags[@]}" -ffunction-sections -fdata-sections -I"$root/src" -c "$root/src/argwright/$s" -o "$o"
    objects+=("$o")
  done
  ar rcs "$dir/libargwright.a" "${objects[@]}"
  echo "$dir/libargwright.a"
}

libs_of() {
  case $1 in
    argwright) echo "$2" ;;
    boost) echo "-lboost_program_options" ;;
    *) ;;
  esac
}

# The lines every program must read alike: its output, or a failure (the
# peers' exit statuses differ: CLI11 gives one per kind of error).
check() {
  local program=$1 line expected got
  while IFS='|' read -r line expected; do
    # shellcheck disable=SC2086 # the line is words
    if [[ $expected == fails ]]; then
      got=fails
      "$program" $line >/dev/null 2>&1 && got="status 0"
    else
      got=$("$program" $line 2>&1) || got="status:$?: $got"
    fi
    if [[ $got != "$expected" ]]; then
      echo "$(basename "$program") $line: expected '$expected', got '$got'" >&2
      return 1
    fi
  done <<'LINES'
add tea -n 3|verbose=0 quiet=0 dir=- add item=tea count=3 shelf=-
-v -C /tmp add tea --shelf top|verbose=1 quiet=0 dir=/tmp add item=tea count=1 shelf=top
-q list -a -l 5|verbose=0 quiet=1 dir=- list all=1 limit=5
ls|verbose=0 quiet=0 dir=- list all=0 limit=-
shelf move tea top|verbose=0 quiet=0 dir=- move item=tea shelf=top
sh label set top Teas|verbose=0 quiet=0 dir=- label-set shelf=top text=Teas
shelf label clear top|verbose=0 quiet=0 dir=- label-clear shelf=top
exec ls x -la|verbose=0 quiet=0 dir=- exec program=ls args=x,-la
run ls|verbose=0 quiet=0 dir=- exec program=ls args=
add|fails
frobnicate|fails
list -l many|fails
LINES
}

{
  for cxx in "${compilers[@]}"; do
    tag=${cxx%%+*}
    engine=$(engine_library "$cxx" "$tag")
    for p in "${programs[@]}"; do
      src=$(source_of "$p")
      # shellcheck disable=SC2046 # include flags are words
      best=""
      for _ in 1 2 3; do
        /usr/bin/time -f '%U %e %M' -o "$work/time" "$cxx" "${flags[@]}" $(includes_of "$p") -c "$src" -o "$work/$p.o"
        read -r user wall kb <"$work/time"
        if [[ -z $best ]] || awk -v a="$user" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
          best="$user $wall $kb"
        fi
      done
      read -r user wall kb <<<"$best"
      # shellcheck disable=SC2046
      "$cxx" "$work/$p.o" $(libs_of "$p" "$engine") -Wl,--gc-sections -o "$work/$p-dynamic"
      # shellcheck disable=SC2046
      "$cxx" -static "$work/$p.o" $(libs_of "$p" "$engine") -Wl,--gc-sections -o "$work/$p-static"
      strip "$work/$p-dynamic" "$work/$p-static"
      [[ $p == empty ]] || check "$work/$p-dynamic"
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$("$cxx" --version | head -1 | sed 's/ (.*) / /')" "$p" "$user" "$wall" \
        "$kb" "$(stat -c %s "$work/$p-dynamic")" "$(stat -c %s "$work/$p-static")"
    done
  done
} >"$out"
