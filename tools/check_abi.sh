#!/usr/bin/env bash
# Fails when the shared library's ABI changed incompatibly against the committed baseline
# (abi/liblanguage.abi) while its SONAME stayed: a caller linked against the baseline
# would break. Additions pass, with abidiff's report. With a new SONAME the baseline is
# out of date and the check says so instead of comparing.
#
#   tools/check_abi.sh LIBRARY            compare LIBRARY with the baseline
#   tools/check_abi.sh --update LIBRARY   write LIBRARY's ABI as the new baseline
#
# The baseline is taken from the Debug build (the preset dev), the one the test command
# builds; the public headers in include/ say which types are public.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
baseline=$root/abi/liblanguage.abi
suppressions=$root/abi/suppressions.ini

update=0
if [ "${1:-}" = --update ]; then
  update=1
  shift
fi
[ $# -eq 1 ] || { sed -n '6,7p' "$0" >&2; exit 2; }
library=$1
for tool in abidw abidiff readelf; do
  command -v "$tool" >/dev/null ||
    { echo "check_abi: needs $tool (tools/bootstrap.sh installs abigail-tools)" >&2; exit 2; }
done

if [ "$update" = 1 ]; then
  abidw --headers-dir "$root/include" --drop-private-types --drop-undefined-syms \
    --no-show-locs --no-corpus-path --no-comp-dir-path --suppressions "$suppressions" \
    --out-file "$baseline" "$library"
  echo "check_abi: wrote $baseline"
  exit 0
fi

soname=$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
baseline_soname=$(sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$baseline")
if [ "$soname" != "$baseline_soname" ]; then
  echo "check_abi: the SONAME is now $soname, the baseline's $baseline_soname:" \
    "make a new baseline with tools/check_abi.sh --update" >&2
  exit 0
fi

# abidiff's status is a bit set: 1 an error of the tool, 2 a usage error, 4 a change,
# 8 a change that is certainly incompatible (a removed function). Added functions count
# as a change, so they are left out of the verdict; what remains (a removed function, a
# public type whose size, members or virtual functions changed) breaks callers. The
# baseline holds the private classes as declarations only, so their insides, which no
# caller sees, are not compared. The library's side is read whole: a public type such as
# CValue reaches callers through standard containers, which are not in include/.
status=0
abidiff --no-added-syms --suppressions "$suppressions" "$baseline" "$library" || status=$?
if [ $((status & 3)) -ne 0 ]; then
  echo "check_abi: abidiff failed (status $status)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check_abi: $soname changed incompatibly; keep the ABI or raise the SONAME" >&2
  exit 1
fi
if ! report=$(abidiff --suppressions "$suppressions" "$baseline" "$library"); then
  printf 'check_abi: additions only\n%s\n' "$report"
fi
