#!/usr/bin/env bash
# Builds the library and every test suite, runs them, then does the same under the
# address and undefined-behaviour sanitizers. Fails when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh

jobs=$(nproc)
for preset in dev asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
bash tools/fuzz.sh 15  # every libFuzzer target for 15 s, nproc at a time
