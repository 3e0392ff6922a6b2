#!/usr/bin/env bash
# The main job: install what is missing, build, and run the cli_parse cases.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target cli_parse
./build/ci/tests/cli_parse/cli_parse "$@"
