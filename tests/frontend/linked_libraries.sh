#!/usr/bin/env bash
# kiv starts on every hook call, so it loads no shared library beyond the
# ones allowed: no ICU or other library sneaks in through a dependency, and
# a build that links the C++ runtime in does not load it after all.
#
#   linked_libraries.sh <program> <allowed library prefix>...
set -uo pipefail
program=$1
shift
allowed=("$@")

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [[ -z $needed ]]; then
    echo "FAIL: readelf found no dynamic dependencies in $program"
    exit 1
fi
status=0
while read -r library; do
    ok=false
    for prefix in "${allowed[@]}"; do
        [[ $library == "$prefix"* ]] && ok=true
    done
    if [[ $ok == false ]]; then
        echo "FAIL: $program needs $library"
        status=1
    fi
done <<<"$needed"
echo "$program needs:" $needed
exit $status
