#!/usr/bin/env bash
# Fails when BINARY depends on a shared library beyond the C and C++
# runtimes: start-up time grows with every library the loader maps, and ICU
# in particular is a maintainer tool's dependency that must not leak into the
# program.
#
#   check-links.sh BINARY [EXTRA_ALLOWED_REGEX]
#
# EXTRA_ALLOWED_REGEX admits more (the sanitizer runtimes in sanitizer builds).
set -euo pipefail
binary=$1
extra=${2:-}
allowed='^(linux-vdso\.so\.1|ld-linux-x86-64\.so\.2|libc\.so\.6|libm\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1)$'

# Direct dependencies from the dynamic section, then everything the loader
# would map, as ldd resolves it.
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
loaded=$(ldd "$binary" | awk '{print $1}' | sed 's#.*/##')

status=0
for lib in $(printf '%s\n%s\n' "$needed" "$loaded" | sort -u); do
  [[ -z $lib ]] && continue
  if [[ $lib =~ $allowed ]] || { [[ -n $extra ]] && [[ $lib =~ $extra ]]; }; then
    echo "ok: $lib"
  else
    echo "not allowed: $lib" >&2
    status=1
  fi
  if [[ $lib == libicu* ]]; then echo "ICU must not be linked into $binary" >&2; fi
done
exit $status
