#!/usr/bin/env bash
# The main job's build (the preset main, which tools/run.sh builds after installing only
# the build's packages) configures without any package that only the tests install: a
# find_package of the suites', the benchmarks' or pkg-config's outside their options
# fails here instead of on a bare machine. Arguments: source dir, scratch dir.
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
disabled=()
for package in GTest benchmark PkgConfig Python3; do
  disabled+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
if ! output=$(cd "$source_dir" && cmake --preset main -B "$work" "${disabled[@]}" 2>&1); then
  echo "check_main_preset: the preset main needs a package of the tests:" >&2
  echo "$output" >&2
  exit 1
fi
