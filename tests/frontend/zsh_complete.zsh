# Prints, one per line, the candidates zsh's completion system offers for a
# command line with the cursor at its end.
#
#   zsh -f zsh_complete.zsh <folder holding _kiv> <line> [<dump file>]
#
# A real interactive zsh runs in a pseudo-terminal (zsh/zpty) with compinit
# and the folder first in $fpath, the line is typed and TAB pressed, so the
# completion function runs inside a real completion widget with _arguments,
# _describe and _files doing their usual work. Only compadd is wrapped: it
# records the matches it adds, and a post-completion hook prints them
# between markers. The matches are added too, so that the completion
# functions see what they found (`_files -/` falls back to every file only
# where no directory matched). Markers are assembled at
# run time so that the echo of the typed setup never contains them. With a
# dump file, compinit keeps its scan of $fpath there, made by the first run
# and read by the others: most of a run's time is otherwise that scan.
emulate -L zsh
zmodload zsh/zpty || { print -u2 "zsh/zpty is not available"; exit 1 }

local folder=$1 line=$2 dump=${3:-}
local compinit_dump=-D
[[ -n $dump ]] && compinit_dump="-d ${(q)dump}"

zpty kivtest 'zsh -f -i' || { print -u2 "cannot start zsh in a pty"; exit 1 }

local -a setup=(
  'PS1= PS2= RPS1= HISTFILE='
  "fpath=(${(q)folder} \$fpath)"
  "autoload -Uz compinit && compinit -u ${compinit_dump}"
  'bindkey "^I" complete-word'
  'typeset -ga kiv_hits'
  # Calls that only collect matches (-O, -A, -D) are the completion system
  # talking to itself and pass through; the others are recorded.
  'compadd() {
     if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
     local -a hits
     builtin compadd -A hits "$@"
     kiv_hits+=("${hits[@]}")
     builtin compadd "$@"
   }'
  'kiv_report() { print -r -- "<<KIV-""BEGIN>>"; print -rl -- $kiv_hits; print -r -- "<<KIV-""END>>"; exit }'
  'comppostfuncs=(kiv_report)'
  'print -r -- "<<KIV-""READY>>"'
)
zpty -w kivtest "${(F)setup}"

# Reads until the marker shows up or the shell ends.
local output=
wait_for() {
  local chunk
  while [[ $output != *"$1"* ]]; do
    zpty -r kivtest chunk || return 1
    output+=$chunk
  done
}

wait_for '<<KIV-READY>>' || { print -u2 "zsh did not start:"; print -u2 -r -- $output; exit 1 }
output=
zpty -w -n kivtest "$line"$'\t'
wait_for '<<KIV-END>>' || { print -u2 "no completion report:"; print -u2 -r -- $output; exit 1 }
zpty -d kivtest

output=${output//$'\r'/}
output=${output#*'<<KIV-BEGIN>>'$'\n'}
output=${output%%'<<KIV-END>>'*}
print -rn -- $output
