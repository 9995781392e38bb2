#!/usr/bin/env bash
# Builds the library and every test suite and runs them: a debug build, its suites under
# valgrind's memcheck (no leaks, no invalid accesses), a build under the address and
# undefined-behaviour sanitizers, and one under the thread sanitizer. Fails when any
# test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh test

jobs=$(nproc)
for preset in dev asan tsan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  case "$preset" in
    # The multi-MiB and million-level suites are single-threaded; the thread sanitizer
    # has nothing to find in them and would take long.
    tsan) ctest --preset "$preset" -j "$jobs" -LE '_large$|_deep$' ;;
    *) ctest --preset "$preset" -j "$jobs" ;;
  esac
  if [ "$preset" = dev ]; then
    bash tools/valgrind.sh
  fi
done
bash tools/fuzz.sh 15  # every libFuzzer target for 15 s, nproc at a time
