#!/usr/bin/env bash
# Fails when a shared library's ABI changed incompatibly against its committed baseline
# while its SONAME stayed: a caller linked against the baseline would break. Additions
# pass, with abidiff's report. With a new SONAME the check fails until the baseline is
# written anew (--update), so that a raised SONAME is a decision recorded in abi/ and the
# check goes on guarding the new one.
#
#   tools/check_abi.sh [OPTIONS] LIBRARY            compare LIBRARY with its baseline
#   tools/check_abi.sh --update [OPTIONS] LIBRARY   write LIBRARY's ABI as the new baseline
#
#   --baseline FILE     the baseline (default abi/NAME.abi, NAME the library's file name
#                       up to ".so": abi/liblanguage.abi, abi/liblanguage-frontend.abi)
#   --headers-dir DIR   a folder of the library's public headers, which say which types
#                       are public; repeatable. For liblanguage the default is include/;
#                       any other library names its own to be updated.
#
# The baselines are taken from the Debug build (the preset dev), the one the test command
# builds; the tests compare both that build and the optimised one that the Debian
# packages ship with them. The front end's public headers are include/frontend and the build's
# include/frontend, which holds its generated export header: with include/ its corpus
# would count the base library's types as its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suppressions=$root/abi/suppressions.ini

usage() { sed -n '7,14p' "$0" >&2; exit 2; }
update=0
baseline=
headers_dirs=()
while [ $# -gt 0 ]; do
  case $1 in
    --update) update=1; shift ;;
    --baseline) [ $# -ge 2 ] || usage; baseline=$2; shift 2 ;;
    --headers-dir) [ $# -ge 2 ] || usage; headers_dirs+=("$2"); shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || usage
library=$1
name=$(basename "$library")
name=${name%%.so*}
[ -n "$baseline" ] || baseline=$root/abi/$name.abi
if [ ${#headers_dirs[@]} -eq 0 ] && [ "$name" = liblanguage ]; then
  headers_dirs=("$root/include")
fi
for tool in abidw abidiff readelf; do
  command -v "$tool" >/dev/null ||
    { echo "check_abi: needs $tool (tools/bootstrap.sh test installs abigail-tools)" >&2; exit 2; }
done

if [ "$update" = 1 ]; then
  [ ${#headers_dirs[@]} -gt 0 ] ||
    { echo "check_abi: name the public headers of $name with --headers-dir" >&2; exit 2; }
  headers_options=()
  for dir in "${headers_dirs[@]}"; do
    [ -d "$dir" ] || { echo "check_abi: no headers folder $dir" >&2; exit 2; }
    headers_options+=(--headers-dir "$dir")
  done
  abidw "${headers_options[@]}" --drop-private-types --drop-undefined-syms \
    --no-show-locs --no-corpus-path --no-comp-dir-path --suppressions "$suppressions" \
    --out-file "$baseline" "$library"
  echo "check_abi: wrote $baseline"
  exit 0
fi

[ -f "$baseline" ] ||
  { echo "check_abi: no baseline $baseline: write it with tools/check_abi.sh --update" >&2; exit 1; }
soname=$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
baseline_soname=$(sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$baseline")
if [ "$soname" != "$baseline_soname" ]; then
  echo "check_abi: the SONAME is now $soname, the baseline's $baseline_soname:" \
    "make a new baseline with tools/check_abi.sh --update" >&2
  exit 1
fi

# abidiff's status is a bit set: 1 an error of the tool, 2 a usage error, 4 a change,
# 8 a change that is certainly incompatible (a removed function). Added functions count
# as a change, so they are left out of the verdict; what remains (a removed function, a
# public type whose size, members or virtual functions changed) breaks callers. The
# baseline holds the private classes as declarations only, so their insides, which no
# caller sees, are not compared. The library's side is read whole: a public type such as
# CValue reaches callers through standard containers, which are not in the headers.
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
