# Sourced by the completion tests: runs the rows of the shared cases file
# that apply to one shell.
#
#   run_cases SHELL COMPLETER CASES_FILE
#
# Rows read "shells | command line ^ | expected words" (shells: `all` or a
# comma list; `all` is bash, zsh and fish, and bash-plain, bash without
# bash-completion, runs only the rows that name it). COMPLETER is a function that prints the sorted completions of
# the line it is given, space-separated, and fails (printing why) when the
# shell could not be driven. Sets `count` and `failures`.
run_cases() {
    local shell=$1 completer=$2 cases=$3 row shells rest line expected actual
    failures=0
    count=0
    while IFS= read -r row; do
        [[ -z $row || $row == \#* ]] && continue
        shells=${row%% | *}
        rest=${row#* | }
        line=${rest%%^*}
        expected=${rest#*^ |}
        expected=${expected# }
        [[ ,${shells/#all/bash,zsh,fish}, == *,$shell,* ]] || continue
        count=$((count + 1))
        if ! actual=$("$completer" "$line"); then
            printf 'FAIL: %q: %s could not be driven:\n%s\n' "$line" "$shell" "$actual"
            failures=$((failures + 1))
        elif [[ $actual != "$expected" ]]; then
            printf 'FAIL: %q\n  expected: [%s]\n  actual:   [%s]\n' "$line" "$expected" "$actual"
            failures=$((failures + 1))
        fi
    done <"$cases"
}
