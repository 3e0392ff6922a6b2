#!/usr/bin/env bash
# Runs the completion cases against the generated bash script in real bash,
# with bash-completion loaded as it is on an installed system, then the
# bash-plain rows without it. The script asks the program, which is put
# first on PATH under its own name.
#
#   completion_bash.sh <kiv.bash> <cases file> <kiv program>
set -uo pipefail
source "$(dirname "$0")/completion_cases.sh"

script=$(realpath "$1")
cases=$(realpath "$2")
PATH=$(dirname "$(realpath "$3")"):$PATH
name=$(basename "$3")
bash_completion=${BASH_COMPLETION_SCRIPT:-/usr/share/bash-completion/bash_completion}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/notes"
touch "$scratch/alpha.txt" "$scratch/beta.md" "$scratch/hook-file.txt"
cd "$scratch" || exit 1

# bash_completion reads unset variables and returns non-zero here and there;
# it is loaded the way an interactive shell loads it.
# shellcheck source=/dev/null
source "$bash_completion" || { echo "cannot load $bash_completion"; exit 1; }
# shellcheck source=/dev/null
source "$script" || { echo "cannot load $script"; exit 1; }

# Splits LINE the way readline does for completion: at blanks, with `=`
# (one of COMP_WORDBREAKS) a word of its own, and an empty last word when
# the line ends in a blank.
split_line() {
    local line=$1 word
    COMP_WORDS=()
    for word in $line; do
        while [[ $word == *=* ]]; do
            [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
            COMP_WORDS+=("=")
            word=${word#*=}
        done
        [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    if [[ $line == *" " || $line == *= ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}

# Prints the sorted candidates for LINE, the cursor at its end.
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    split_line "$line"
    COMPREPLY=()
    local fn
    fn=$(complete -p "$name" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$fn" "$name" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    printf '%s\n' "${COMPREPLY[@]}" | sed 's#/$##' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'
}

run_cases bash complete_line "$cases"
total=$count failed=$failures

# Sourced without bash-completion the script still completes, and rejoins
# what readline splits at `=`.
complete_plain() {
    split_line "$1"
    bash --norc --noprofile -c '
        source "$1"; shift
        COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
        _${COMP_WORDS[0]//-/_}
        printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "${COMP_WORDS[@]}" |
        sed 's#/$##' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'
}

run_cases bash-plain complete_plain "$cases"
count=$((total + count)) failures=$((failed + failures))

echo "bash: $count cases, $failures failed"
((count > 0 && failures == 0))
