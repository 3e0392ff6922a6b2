#!/usr/bin/env bash
# Writes the seed corpus into fuzz/corpus/: the argument lists the benchmarks
# run, plus a few lists that reach the unusual paths (escaped NULs, invalid
# UTF-8, empty words, attached values). Encoding: each word ends in a NUL
# byte; 0x01 makes the next byte literal (see parse_fuzz.cpp).
set -euo pipefail
cd "$(dirname "$0")"
rm -rf corpus
mkdir corpus

lists=(
  "kiv setup testid"
  "kiv setup testid wait"
  "kiv poll myid"
  "kiv poll myid listen --setup --live --psyche"
  "kiv poll myid --session-id abc-123-uuid"
  "kiv send target from"
  "kiv send target"
  "kiv send target --reply-to myid"
  "kiv send target from --deferred"
  "kiv deliver target from"
  "kiv ring target from"
  "kiv ring target"
  "kiv ask target from"
  "kiv reply sender myid"
  "kiv list"
  "kiv doctor"
  "kiv doctor --fix"
  "kiv stop myid"
  "kiv stop --all"
  "kiv cleanup-session"
  "kiv cleanup-session sess123"
  "kiv gsd-setup"
  "kiv reboot myid"
  "kiv reboot"
  "kiv stash myid"
  "kiv stash myid has_psyche"
  "kiv session-resume"
  "kiv live start waffle"
  "kiv live start waffle --period 600"
  "kiv live stop myid"
  "kiv live stop --all"
  "kiv live list"
  "kiv live commune selfid"
  "kiv live commune"
  "kiv live amend-signoff quill extra work done"
  "kiv live pulse-wait 120"
  "kiv live list-psyches"
  "kiv live context-save selfid summary text"
  "kiv live psyche-download selfid"
  "kiv live clear-psyche selfid"
  "kiv live revive myid"
  "kiv live revive myid --period 300"
  "kiv foobar"
)
n=0
for list in "${lists[@]}"; do
  n=$((n + 1))
  # Word splitting of $list is the point here.
  # shellcheck disable=SC2086
  printf '%s\0' $list >"corpus/list-$(printf %02d $n)"
done

# printf format strings: \x00 ends a word, \x01 makes the byte after it literal.
extra=(
  'kiv\x00new-alarm\x00selfid\x00120\x00--message-file=\xff\x00hello\x00'
  'kiv\x00setup\x00a\x01\x00b\x00'
  'kiv\x00setup\x00\xc3\x28\x00'
  'kiv\x00\x00'
  'kiv\x00poll\x00me\x00--timeout=\x00'
  'kiv\x00_psyche-wrapper\x00s\x0018446744073709551615\x004294967295\x00n\x00'
  'kiv\x00live\x00signoff\x00me\x00-mbye\x00'
  'kiv\x00help\x00live\x00fork\x00'
  'kiv\x00_echo-commune\x00--force\x00--forward-to-self\x00u\x00s\x00p\x00'
  '/usr/bin/kiv\x00--version\x00'
)
for seed in "${extra[@]}"; do
  n=$((n + 1))
  # shellcheck disable=SC2059
  printf "$seed" >"corpus/list-$(printf %02d $n)"
done
echo "wrote $n seeds to fuzz/corpus"
