#!/usr/bin/env bash
# Builds the library in release mode and runs its main job: the literal report of
# the example program over its default list of literals (or over the arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
exec build/release/examples/literal_report "$@"
