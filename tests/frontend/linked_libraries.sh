#!/usr/bin/env bash
# kiv starts on every hook call, so what the loader maps is part of its cost:
# no ICU or other library may sneak in through a dependency, and a build that
# links a runtime in must not load it after all.
#
#   linked_libraries.sh PROGRAM LINKAGE
#
# LINKAGE is how the build links the program (the KIV_LINKAGE property):
#   static     no dynamic section and no program interpreter at all;
#   shared     the C library alone (libc, and libm, which glibc ships beside
#              it), and the interpreter the program names;
#   sanitizer  the above, plus the shared C++ runtime and the sanitizer
#              runtimes.
# The interpreter is read from the program itself, never named here, so the
# check holds on any machine and architecture.
set -uo pipefail
program=$1
linkage=$2

interpreter=$(readelf -l "$program" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]/\1/p')
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

if [[ $linkage == static ]]; then
  status=0
  if readelf -d "$program" | grep -q '(NEEDED)\|(DYNAMIC)'; then
    echo "FAIL: $program has a dynamic section:"
    readelf -d "$program"
    status=1
  fi
  if [[ -n $interpreter ]]; then
    echo "FAIL: $program asks for a program interpreter: $interpreter"
    status=1
  fi
  ((status == 0)) && echo "$program is fully static"
  exit $status
fi

case $linkage in
  shared) allowed='^(libc|libm)\.so\.[0-9]+$' ;;
  sanitizer) allowed='^(libc|libm|libstdc\+\+|libgcc_s|lib(a|ub|t|l|hwa)san)\.so\.[0-9]+$' ;;
  *)
    echo "usage: linked_libraries.sh PROGRAM static|shared|sanitizer" >&2
    exit 2
    ;;
esac

if [[ -z $interpreter || -z $needed ]]; then
  echo "FAIL: $program is not dynamically linked, though built as '$linkage'"
  exit 1
fi

status=0
# The direct dependencies, then everything the loader maps for them as ldd
# resolves it: "name => path (address)", the interpreter as "path (address)",
# and the kernel's vDSO as a bare name, which is no file and is skipped.
loaded=$(ldd "$program" | awk '$2 == "=>" { print $1; next } $1 ~ /\// { print $1 }')
while read -r library; do
  [[ -z $library ]] && continue
  if [[ $library == */* ]]; then
    if [[ $(readlink -f "$library") != "$(readlink -f "$interpreter")" ]]; then
      echo "FAIL: $program loads $library"
      status=1
    fi
  elif [[ $library == "${interpreter##*/}" ]]; then
    :  # some linkers also list the interpreter among the needed libraries
  elif ! [[ $library =~ $allowed ]]; then
    echo "FAIL: $program loads $library"
    [[ $library == libicu* ]] && echo "  (ICU is a maintainer tool's dependency, never the program's)"
    status=1
  fi
done < <(printf '%s\n%s\n' "$needed" "$loaded" | sort -u)
echo "$program needs:" $needed "(interpreter: $interpreter)"
exit $status
