#!/usr/bin/env bash
# The ABI check fails, and says how to go on, when the library's SONAME is not its
# baseline's: a raised SONAME must come with a baseline written on purpose, or the
# check would guard nothing from then on. Arguments: the library, its baseline, a
# scratch directory.
set -euo pipefail
library=$1
baseline=$2
work=$3
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
stale=$work/$(basename "$baseline")
# The baseline as it was before a raise of the SONAME: one major version lower.
soname=$(sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$baseline")
major=${soname##*.so.}
older=${soname%.so.*}.so.$((major - 1))
sed "1s/ soname='$soname'/ soname='$older'/" "$baseline" >"$stale"
if cmp -s "$baseline" "$stale"; then
  echo "check_abi_soname: no SONAME to change in $baseline" >&2
  exit 1
fi
status=0
output=$(bash "$root/tools/check_abi.sh" --baseline "$stale" "$library" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
  echo "check_abi_soname: check_abi.sh exited with $status on a stale SONAME: $output" >&2
  exit 1
fi
grep -Fq "make a new baseline with tools/check_abi.sh --update" <<<"$output" ||
  { echo "check_abi_soname: unexpected message: $output" >&2; exit 1; }
