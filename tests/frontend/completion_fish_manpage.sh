#!/usr/bin/env bash
# fish turns the manual pages on MANPATH into completions of its own
# (fish_update_completions, which fish also runs on its first start) and
# loads them beside any script sourced by hand. With kiv's page on MANPATH
# and those completions generated, each way of installing kiv's script must
# complete `kiv poll --` with poll's options alone, as the program answers.
#
#   completion_fish_manpage.sh <kiv.fish> <kiv.1> <kiv program>
set -uo pipefail
script=$(realpath "$1")
page=$(realpath "$2")
program=$(realpath "$3")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/man/man1" "$scratch/home" "$scratch/config/fish" "$scratch/data"
ln -s "$program" "$scratch/bin/kiv"
cp "$page" "$scratch/man/man1/kiv.1"
# A control page: kiv's page under another name, without the line that
# turns fish's page parser away. Its completions must be generated, or this
# test would pass without fish having read the pages at all.
grep -v 'builtin\.1' "$page" >"$scratch/man/man1/kivcontrol.1"

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export MANPATH=$scratch/man PATH=$scratch/bin:/usr/bin:/bin
unset XDG_DATA_DIRS
status=0
fail() { echo "FAIL: $*"; status=1; }

fish -c fish_update_completions >/dev/null 2>&1
generated=$XDG_DATA_HOME/fish/generated_completions
[[ -s $generated/kivcontrol.fish ]] || fail "fish_update_completions generated nothing from the control page"
[[ -e $generated/kiv.fish ]] && fail "fish generated completions from kiv's page:" && head -5 "$generated/kiv.fish"

words() { cut -f1 | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'; }
expected=$(COMPLETE=fish kiv -- kiv poll -- | tail -n +2 | words)
[[ $expected == *--timeout* && $expected != *--deferred* ]] || fail "the program's own answer looks wrong: $expected"

check() {
    local how=$1 got=$2
    if [[ $got == "$expected" ]]; then
        echo "fish ($how): kiv poll --<TAB> offers poll's options only"
    else
        fail "fish ($how) offers [$got], expected [$expected]"
    fi
}

# The package's place: vendor_completions.d under /usr, here through
# XDG_DATA_DIRS, which fish searches the same way.
mkdir -p "$scratch/share/fish/vendor_completions.d"
cp "$script" "$scratch/share/fish/vendor_completions.d/kiv.fish"
check "vendor_completions.d" "$(XDG_DATA_DIRS=$scratch/share fish -c 'complete -C "kiv poll --"' | words)"

# A /usr/local install on Debian: fish does not search there; the manual
# page tells fish users to write the script to their completions folder.
COMPLETE=fish kiv >"$XDG_CONFIG_HOME/fish/completions.tmp"
mkdir -p "$XDG_CONFIG_HOME/fish/completions"
mv "$XDG_CONFIG_HOME/fish/completions.tmp" "$XDG_CONFIG_HOME/fish/completions/kiv.fish"
check "~/.config/fish/completions" "$(fish -c 'complete -C "kiv poll --"' | words)"
rm "$XDG_CONFIG_HOME/fish/completions/kiv.fish"

# Loaded by hand from config.fish, as the README shows.
echo 'COMPLETE=fish kiv | source' >"$XDG_CONFIG_HOME/fish/config.fish"
check "COMPLETE=fish kiv | source in config.fish" "$(fish -c 'complete -C "kiv poll --"' | words)"

exit $status
