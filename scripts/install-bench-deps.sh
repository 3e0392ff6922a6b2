#!/usr/bin/env bash
# What scripts/bench.sh needs beyond scripts/install-deps.sh, on Debian 12:
# callgrind, the peers it measures against (CLI11's headers; clap 4's
# sources with cargo and rustc, built offline), gnuplot for the charts and
# GNU time for compiler memory. CI does not install these: the benchmark
# build finds the peers or leaves them out.
set -euo pipefail

packages=(
  python3 valgrind time gnuplot-nox
  libcli11-dev
  cargo rustc librust-clap-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
