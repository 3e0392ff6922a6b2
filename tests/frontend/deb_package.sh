#!/usr/bin/env bash
# Builds the Debian packages from a build tree with cpack, unpacks them, and
# checks what a Debian user gets: a stripped kiv; completions where Debian's
# bash, zsh and fish look under /usr, each shell completing from them; the
# manual page where man finds it; the grammar as JSON that validates and
# agrees with the program; the -dev packages' headers, libraries, CMake
# packages and pkg-config files, the engine's in a package and at a version
# of its own that kiv-dev depends on; and lintian with no tag but those
# explained below.
#
#   deb_package.sh <build dir> <version> <engine version>
set -uo pipefail
build=$(realpath "$1")
version=$2
engine_version=$3
here=$(dirname "$(realpath "$0")")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

for config in CPackConfig.cmake CPackConfig-argwright.cmake; do
    if ! cpack -G DEB --config "$build/$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log"
        exit 1
    fi
done
arch=$(dpkg --print-architecture)
deb=$scratch/out/kiv_${version}_${arch}.deb
dev=$scratch/out/kiv-dev_${version}_${arch}.deb
engine=$scratch/out/libargwright-dev_${engine_version}_${arch}.deb
for package in "$deb" "$dev" "$engine"; do
    [[ -f $package ]] || { fail "no $(basename "$package"); cpack wrote: $(ls "$scratch/out")"; exit 1; }
done
root=$scratch/root
for package in "$deb" "$dev" "$engine"; do
    dpkg-deb -x "$package" "$root" || exit 1
done
# kiv-dev needs the engine's package, at this version or later.
depends=$(dpkg-deb -f "$dev" Depends)
[[ $depends == "libargwright-dev (>= $engine_version)" ]] || fail "kiv-dev depends on '$depends'"
[[ -z $(dpkg-deb -f "$deb" Depends) ]] || fail "kiv depends on '$(dpkg-deb -f "$deb" Depends)'"

# The program: stripped, and it runs.
kiv=$root/usr/bin/kiv
if readelf -S "$kiv" | grep -qE '\.debug_|\.symtab'; then
    fail "usr/bin/kiv is not stripped"
fi
[[ $("$kiv" --version) == "kiv $version" ]] || fail "usr/bin/kiv --version printed $("$kiv" --version)"

# Each file sits where the shell or man, as Debian ships them, looks under /usr.
bash_dir=$(pkg-config --variable=completionsdir bash-completion)
zsh_dirs=$(zsh -f -c 'print -l $fpath')
fish_dirs=$(HOME=$scratch fish -c 'printf "%s\n" $fish_complete_path')
[[ -f $root$bash_dir/kiv ]] || fail "no kiv in bash-completion's $bash_dir"
grep -qx /usr/share/zsh/vendor-completions <<<"$zsh_dirs" || fail "zsh does not search /usr/share/zsh/vendor-completions"
[[ -f $root/usr/share/zsh/vendor-completions/_kiv ]] || fail "no _kiv in /usr/share/zsh/vendor-completions"
grep -qx /usr/share/fish/vendor_completions.d <<<"$fish_dirs" || fail "fish does not search /usr/share/fish/vendor_completions.d"
[[ -f $root/usr/share/fish/vendor_completions.d/kiv.fish ]] || fail "no kiv.fish in /usr/share/fish/vendor_completions.d"
for doc in kiv-grammar.json kiv-grammar.schema.json kiv-commands.md changelog.gz; do
    [[ -s $root/usr/share/doc/kiv/$doc ]] || fail "no usr/share/doc/kiv/$doc"
done
# The libraries, their CMake package and pkg-config files in Debian's
# multiarch folder.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
lib=usr/lib/$multiarch
for file in usr/include/kiv/cli/cli.hpp $lib/libkiv_cli.a $lib/cmake/kiv_cli/kiv_cliConfig.cmake \
            $lib/pkgconfig/kiv_cli.pc usr/share/doc/kiv-dev/changelog.gz; do
    [[ -s $root/$file ]] || fail "kiv-dev lacks $file"
done
for file in usr/include/argwright/argwright.hpp usr/include/argwright/check/command.hpp $lib/libargwright.a \
            $lib/cmake/argwright/argwrightConfig.cmake $lib/pkgconfig/argwright.pc \
            usr/share/doc/libargwright-dev/changelog.gz; do
    [[ -s $root/$file ]] || fail "libargwright-dev lacks $file"
done
dpkg-deb -c "$engine" | grep -q 'kiv' && fail "libargwright-dev holds something of kiv's"
dpkg-deb -c "$dev" | grep -q 'argwright' && fail "kiv-dev holds something of the engine's"
compgen -G "$root/usr/lib/*.a" >/dev/null && fail "kiv-dev has libraries outside $lib"

# A program on the engine, built from the unpacked packages alone, as one
# would after installing them with apt: the pantry example, once from what
# argwright.pc says and once from the CMake package. The compiler is the
# build's own.
pantry=$here/../../examples/pantry
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
export PKG_CONFIG_PATH=$root/$lib/pkgconfig
if engine_flags=$(pkg-config --cflags --libs argwright); then
    # shellcheck disable=SC2086 # the flags are words
    "$cxx" -O1 "$pantry/main.cpp" $engine_flags -o "$scratch/pantry-pc" &&
        [[ $("$scratch/pantry-pc" add tea -n 3) == 'Add { item: "tea", count: 3'* ]] ||
        fail "pantry built with pkg-config from libargwright-dev does not run"
else
    fail "pkg-config finds no argwright in libargwright-dev"
fi
mkdir -p "$scratch/pantry-cmake"
cat >"$scratch/pantry-cmake/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(pantry_from_package LANGUAGES CXX)
find_package(argwright 0.1 CONFIG REQUIRED)
add_executable(pantry $pantry/main.cpp)
target_link_libraries(pantry PRIVATE argwright::argwright)
EOF
if cmake -S "$scratch/pantry-cmake" -B "$scratch/pantry-cmake/build" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_BUILD_TYPE=Release >"$scratch/pantry-cmake.log" 2>&1 &&
    cmake --build "$scratch/pantry-cmake/build" >>"$scratch/pantry-cmake.log" 2>&1; then
    [[ $("$scratch/pantry-cmake/build/pantry" add tea -n 3) == 'Add { item: "tea", count: 3'* ]] ||
        fail "pantry built with find_package(argwright) from libargwright-dev does not run"
else
    cat "$scratch/pantry-cmake.log"
    fail "pantry does not build with find_package(argwright) from libargwright-dev"
fi
echo "pantry from libargwright-dev: built with pkg-config and with find_package, and runs"

# The shells and man, each pointed at the unpacked /usr as they search the real one.
bash "$here/installed_shells.sh" "$root/usr" || status=1
MANPATH=$root/usr/share/man MANWIDTH=80 man -P cat kiv 2>/dev/null | grep -q '^EXAMPLES' ||
    fail "man kiv from the package shows no EXAMPLES"

# The grammar as data, from the package, against the packaged program.
python3=/usr/bin/python3
"$python3" "$here/grammar_json.py" "$root/usr/share/doc/kiv/kiv-grammar.json" \
    "$root/usr/share/doc/kiv/kiv-grammar.schema.json" "$kiv" || status=1

# Both packages carry the licence in Debian's machine-readable form.
for package in kiv kiv-dev libargwright-dev; do
    copyright=$root/usr/share/doc/$package/copyright
    grep -q '^License: Expat$' "$copyright" 2>/dev/null && grep -q '^ Permission is hereby granted' "$copyright" ||
        fail "$package: no copyright file with the licence"
done

# lintian, where installed, with no error or warning at all (the static
# program's tag is overridden in the package, with its reason).
if command -v lintian >/dev/null; then
    tags=$(lintian --tag-display-limit 0 "$deb" "$dev" "$engine" 2>/dev/null | grep -E '^[EW]:')
    if [[ -n $tags ]]; then
        fail "lintian:"
        echo "$tags"
    else
        echo "lintian: no errors or warnings"
    fi
else
    echo "lintian not installed: not run"
fi
((status == 0)) && echo "Debian packages: ok"
exit $status
