#!/usr/bin/env bash
# Runs the completion cases against the generated zsh function in real zsh,
# through zsh_complete.zsh (an interactive zsh in a pseudo-terminal). The
# runs share one compinit dump, so only the first scans $fpath.
#
# The function asks the program, which is put first on PATH under its own
# name.
#
#   completion_zsh.sh <_kiv> <cases file> <kiv program>
set -uo pipefail
source "$(dirname "$0")/completion_cases.sh"

script=$(realpath "$1")
cases=$(realpath "$2")
PATH=$(dirname "$(realpath "$3")"):$PATH
driver=$(realpath "$(dirname "$0")/zsh_complete.zsh")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The function alone in its own folder, as it is installed.
mkdir -p "$scratch/functions" "$scratch/work/notes" "$scratch/home"
cp "$script" "$scratch/functions/_$(basename "$3")"
touch "$scratch/work/alpha.txt" "$scratch/work/beta.md" "$scratch/work/hook-file.txt"
cd "$scratch/work" || exit 1
export HOME=$scratch/home ZDOTDIR=$scratch/home

if ! zsh -n "$script"; then
    echo "FAIL: the script does not parse"
    exit 1
fi

complete_line() {
    local raw
    raw=$(timeout 30 zsh -f "$driver" "$scratch/functions" "$1" "$scratch/compdump" 2>&1) || { printf '%s\n' "$raw"; return 1; }
    printf '%s\n' "$raw" | sed -e '/^$/d' -e 's#/$##' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ *$//'
}

run_cases zsh complete_line "$cases"

echo "zsh: $count cases, $failures failed"
((count > 0 && failures == 0))
