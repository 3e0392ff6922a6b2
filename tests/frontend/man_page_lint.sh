#!/usr/bin/env bash
# The installed-to-be manual page must format without a single warning, in
# groff (what man(1) uses here) and in mandoc's stricter linter down to its
# style notes.
#
#   man_page_lint.sh <kiv.1>
set -uo pipefail
page=$1
status=0

groff_output=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [[ $? -ne 0 || -n $groff_output ]]; then
    echo "FAIL: groff -man -Tutf8 -ww -z:"
    echo "$groff_output"
    status=1
fi

if command -v mandoc >/dev/null; then
    mandoc_output=$(mandoc -Tlint -W style "$page" 2>&1)
    if [[ $? -ne 0 || -n $mandoc_output ]]; then
        echo "FAIL: mandoc -Tlint -W style:"
        echo "$mandoc_output"
        status=1
    fi
else
    echo "mandoc not installed: only groff checked"
fi

# What a reader sees: the sections, and no hidden command.
text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION COMMANDS "LIVE COMMANDS" "EXIT STATUS" COMPLETION "COMPLETE=fish kiv | source" \
               "COMPLETE=fish kiv > ~/.config/fish/completions/kiv.fish" ENVIRONMENT NO_COLOR CLICOLOR_FORCE \
               EXAMPLES "SEE ALSO" "kiv live start"; do
    if ! grep -q "$section" <<<"$text"; then
        echo "FAIL: the formatted page lacks '$section'"
        status=1
    fi
done
for hidden in hook-check _psyche-wrapper _echo-commune "kiv reply"; do
    if grep -q -- "$hidden" <<<"$text"; then
        echo "FAIL: the formatted page mentions the hidden '$hidden'"
        status=1
    fi
done
# Nothing hyphenated at a line end, even on a narrow page: words, names and
# paths must be copied whole.
narrow=$(groff -man -Tutf8 -rLL=40n -P-cbou "$page" 2>/dev/null)
if hyphenated=$(grep -E '[[:alpha:]](-|‐)$' <<<"$narrow"); then
    echo "FAIL: words hyphenated at line ends:"
    echo "$hyphenated"
    status=1
fi
exit $status
