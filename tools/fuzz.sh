#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang 14, address and undefined-behaviour
# sanitizers, in build/fuzz-lf) and runs each of them for SECONDS on a working copy of
# its seed corpus, as many at once as there are processors. Prints per target the
# executions, executions per second, coverage (cov, ft), corpus size and findings, and
# fails when any target found something.
#
#   tools/fuzz.sh [-j JOBS] [-m] [-o DIR] SECONDS [TARGET...]
#
#   -j JOBS  targets run at the same time (default: nproc)
#   -m       afterwards merge (-merge=1) what each working corpus adds in coverage back
#            into fuzz/corpus/<target>, minimised; the seeds stay as they are. Edges
#            count, not hit counts (-use_counters=0): that keeps every edge the run
#            reached with a fifth of the files
#   -o DIR   where the working corpora, logs and crash files go (default
#            build/fuzz-lf/run); tools/fuzz_report.sh DIR prints the table again
#
# A target fails on any finding: a failed comparison or an exception the interface does
# not name (abort), a crash or sanitizer report, an input running longer than 1 s
# (-timeout=1), a leak (-detect_leaks=1) or more than 2 GB of memory.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
merge=0
out=build/fuzz-lf/run
while getopts "j:mo:" opt; do
  case "$opt" in
    j) jobs=$OPTARG ;;
    m) merge=1 ;;
    o) out=$OPTARG ;;
    *) sed -n '8,16p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  sed -n '8,16p' "$0" >&2
  exit 2
fi
seconds=$1
shift

if ! cxx=$(command -v clang++-14 || command -v clang++); then
  echo "fuzz.sh: needs clang++ (14) with libFuzzer (tools/bootstrap.sh test installs it)" >&2
  exit 2
fi
build=build/fuzz-lf
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DLANGUAGE_FUZZ_LIBFUZZER=ON -DLANGUAGE_SANITIZE=address,undefined \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DLANGUAGE_BUILD_TESTS=OFF -DLANGUAGE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" >/dev/null

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# The run folder is emptied first: refuse a folder that is not one (a typo in -o).
if [[ -d $out && -n $(ls -A "$out") && ! -f $out/.fuzz-run ]]; then
  echo "fuzz.sh: $out is not empty and holds no earlier run; choose another -o" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out"
touch "$out/.fuzz-run"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

run_one() {
  local t=$1 dir="$out/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [[ -d fuzz/corpus/$t ]]; then cp fuzz/corpus/"$t"/* "$dir/corpus/" 2>/dev/null || true; fi
  local rc=0
  "$build/fuzz/$t" "$dir/corpus" -max_total_time="$seconds" -timeout=1 -detect_leaks=1 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    >"$dir/log" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
}

running=0
for t in "${targets[@]}"; do
  if [[ ! -x $build/fuzz/$t ]]; then
    echo "no fuzz target $t" >&2
    exit 2
  fi
  run_one "$t" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

if [[ $merge -eq 1 ]]; then
  for t in "${targets[@]}"; do
    mkdir -p fuzz/corpus/"$t"
    "$build/fuzz/$t" -merge=1 -use_counters=0 -timeout=1 -rss_limit_mb=2048 fuzz/corpus/"$t" "$out/$t/corpus" \
      >"$out/$t/merge.log" 2>&1 || echo "merge of $t failed: see $out/$t/merge.log" >&2
  done
fi

bash tools/fuzz_report.sh "$out"
