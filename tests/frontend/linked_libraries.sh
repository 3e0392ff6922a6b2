#!/usr/bin/env bash
# kiv starts on every hook call, so it loads nothing beyond the C and C++
# runtimes: no ICU or other shared library sneaks in through a dependency.
#
#   linked_libraries.sh <program> [extra allowed library prefix]...
set -uo pipefail
program=$1
shift
allowed=(libc.so libm.so libstdc++.so libgcc_s.so ld-linux "$@")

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
