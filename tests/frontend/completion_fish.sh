#!/usr/bin/env bash
# Runs the completion cases against the generated fish script in real fish,
# through `complete -C`, which answers exactly what the TAB key would offer.
# The script asks the program, which is put first on PATH under its own
# name.
#
#   completion_fish.sh <kiv.fish> <cases file> <kiv program>
set -uo pipefail
source "$(dirname "$0")/completion_cases.sh"

script=$(realpath "$1")
cases=$(realpath "$2")
PATH=$(dirname "$(realpath "$3")"):$PATH

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/work/notes" "$scratch/home"
touch "$scratch/work/alpha.txt" "$scratch/work/beta.md" "$scratch/work/hook-file.txt"
cd "$scratch/work" || exit 1
# No user configuration, and no completions from anywhere but the script.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home XDG_DATA_HOME=$scratch/home

if ! fish -N -c "source '$script'" 2>"$scratch/errors" || [[ -s $scratch/errors ]]; then
    echo "FAIL: the script does not load cleanly:"
    cat "$scratch/errors"
    exit 1
fi

# fish answers with the whole current token, so `--message-file=al`
# yields `--message-file=alpha.txt`; the cases list the value alone.
complete_line() {
    local line=$1 current prefix=
    current=${line##* }
    [[ $current == --*=* ]] && prefix=${current%%=*}=
    fish -N -c 'source $argv[1]; complete -C $argv[2]' "$script" "$line" 2>&1 |
        cut -f1 | sed -e "s#^${prefix}##" -e 's#/$##' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'
}

run_cases fish complete_line "$cases"

# fish shows each candidate's description after a tab (kiv's descriptions).
if [[ $(basename "$3") == kiv ]]; then
    for expected in $'live\tLive agent subcommands' $'--reply-to\tReply to a sender (formerly standalone reply command)' \
                    $'help\tPrint this message or the help of the given subcommand(s)' $'start\tStart a live agent'; do
        count=$((count + 1))
        line="kiv "
        [[ $expected == --* ]] && line="kiv deliver --"
        [[ $expected == start* ]] && line="kiv help live "
        if ! fish -N -c 'source $argv[1]; complete -C $argv[2]' "$script" "$line" | grep -xF -- "$expected" >/dev/null; then
            printf 'FAIL: %q lacks the description line %q\n' "$line" "$expected"
            failures=$((failures + 1))
        fi
    done
fi

echo "fish: $count cases, $failures failed"
((count > 0 && failures == 0))
