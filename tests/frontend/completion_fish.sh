#!/usr/bin/env bash
# Runs the completion cases against the generated fish script in real fish,
# through `complete -C`, which answers exactly what the TAB key would offer.
#
#   completion_fish.sh <kiv.fish> <cases file>
set -uo pipefail
source "$(dirname "$0")/completion_cases.sh"

script=$(realpath "$1")
cases=$(realpath "$2")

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

echo "fish: $count cases, $failures failed"
((count > 0 && failures == 0))
