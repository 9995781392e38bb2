#!/usr/bin/env bash
# Builds the libraries and langtool in release mode (the preset main: no suites, no
# benchmarks, so it needs only the build's packages) and runs the main job: langtool checks
# the sample rule file examples/rules/sample.rules and explains each statement. The
# sample holds faults on purpose, so its expected exit status 1 counts as success here.
# With arguments, runs langtool with them instead (e.g. tools/run.sh check my.rules) and
# passes its exit status on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh build
cmake --preset main >/dev/null
cmake --build --preset main -j "$(nproc)" >/dev/null
tool=build/main/tools/langtool/langtool
if [ $# -gt 0 ]; then
  exec "$tool" "$@"
fi
status=0
"$tool" check --explain examples/rules/sample.rules || status=$?
[ "$status" -le 1 ] || exit "$status"
