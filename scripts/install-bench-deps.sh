#!/usr/bin/env bash
# What scripts/bench.sh needs beyond scripts/install-deps.sh, on Debian 12:
# callgrind, the peers it measures against (CLI11's headers; clap 4's
# sources with cargo and rustc, built offline; cxxopts and
# Boost.Program_options for the small tool's compile cost), gnuplot for the
# charts and GNU time for compiler memory. CI does not install these: the benchmark
# build finds the peers or leaves them out.
set -euo pipefail

bash "$(dirname "$0")/install-deps.sh" \
  python3 valgrind time gnuplot-nox \
  libcli11-dev libcxxopts-dev libboost-program-options-dev \
  cargo rustc librust-clap-dev
