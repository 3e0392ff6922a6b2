#!/usr/bin/env bash
# After an install to PREFIX: bash, zsh and fish, each started the way it
# finds that prefix's files, complete `kiv li<TAB>`, and man finds the page.
# Under /usr/local no set-up is needed: bash-completion searches
# /usr/local/share, Debian's zsh /usr/local/share/zsh/site-functions, and
# man the share/man beside each bin folder on PATH; fish searches the
# folders of XDG_DATA_DIRS, which desktop sessions set.
#
#   installed_shells.sh <prefix>
set -uo pipefail
prefix=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
expected="list list-working live"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# No user configuration of any shell.
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data ZDOTDIR=$scratch
export PATH=$prefix/bin:$PATH
status=0

check() {
    if [[ $2 == "$expected" ]]; then
        echo "$1: kiv li<TAB> offers $2"
    else
        echo "FAIL: $1 completed 'kiv li' as [$2], expected [$expected]"
        status=1
    fi
}

words() { LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'; }

# bash-completion loads a command's completion on first use from
# <dir>/bash-completion/completions for each folder of XDG_DATA_DIRS.
check bash "$(XDG_DATA_DIRS=$prefix/share bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion kiv || exit 1
    COMP_WORDS=(kiv li) COMP_CWORD=1 COMP_LINE="kiv li" COMP_POINT=6
    fn=$(complete -p kiv | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    "$fn" kiv li kiv
    printf "%s\n" "${COMPREPLY[@]}"' | words)"

# zsh: compinit autoloads _kiv from the site-functions folder on fpath.
# Under /usr the install puts it in vendor-completions, where Debian's zsh looks.
zsh_dir=$prefix/share/zsh/site-functions
[[ -d $prefix/share/zsh/vendor-completions ]] && zsh_dir=$prefix/share/zsh/vendor-completions
check zsh "$(zsh -f "$here/zsh_complete.zsh" "$zsh_dir" "kiv li" | sed '/^$/d' | words)"

# fish, with its system configuration as an interactive shell has it.
check fish "$(XDG_DATA_DIRS=$prefix/share fish -c 'complete -C "kiv li"' | cut -f1 | words)"

# The loading commands the manual page gives for other prefixes.
check "bash (source <(COMPLETE=bash kiv))" "$(bash --norc --noprofile -c '
    source <(COMPLETE=bash kiv)
    COMP_WORDS=(kiv li) COMP_CWORD=1
    _kiv kiv li kiv
    printf "%s\n" "${COMPREPLY[@]}"' | words)"
check "fish (COMPLETE=fish kiv | source)" "$(fish -N -c 'COMPLETE=fish kiv | source; complete -C "kiv li"' | cut -f1 | words)"

page=$(MANPATH=$prefix/share/man man -w kiv 2>&1)
if [[ $page != "$prefix/share/man/man1/kiv.1.gz" ]]; then
    echo "FAIL: man -w kiv with MANPATH=$prefix/share/man gave [$page]"
    status=1
elif ! MANPATH=$prefix/share/man MANWIDTH=80 man -P cat kiv 2>/dev/null | grep -q 'COMPLETION'; then
    echo "FAIL: man kiv does not show the page"
    status=1
else
    echo "man: finds $page"
fi
exit $status
