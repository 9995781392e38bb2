#!/usr/bin/env bash
# The manual page check finds the faults it is there for: each case spoils a copy of the
# configured page in one way, and the check must fail on it with the matching message.
# Arguments: the tool, the configured manual page, the check script, a scratch directory.
set -euo pipefail
tool=$1
page=$2
check=$3
work=$4
mkdir -p "$work"

status=0
# Arguments: the case's name, the sed program that spoils the page, the message expected.
expect_failure() {
  local name=$1 program=$2 message=$3 spoilt=$work/$1.1 output
  sed -e "$program" "$page" >"$spoilt"
  if cmp -s "$page" "$spoilt"; then
    echo "check_manpage_faults: $name: the page has nothing to spoil" >&2
    status=1
    return
  fi
  if output=$(bash "$check" "$tool" "$spoilt" 2>&1); then
    echo "check_manpage_faults: $name: the check passed a spoilt page" >&2
    status=1
  elif ! grep -Fq -- "$message" <<<"$output"; then
    echo "check_manpage_faults: $name: expected '$message', got: $output" >&2
    status=1
  fi
}

# An option's entry whose .TP is lost runs into the paragraph above it.
expect_failure option-without-entry '/^\.TP$/{N;s/^\.TP\n\(\.B \\-\\-werror\)$/\1/}' \
  "check's option --werror has no entry (.TP) of its own"
# An option that is gone from the page.
expect_failure option-missing '/\\-\\-explain/d' "check's option --explain has no entry"
# A macro groff does not know, and an escape it does not know.
expect_failure unknown-macro 's/^\.SH ENVIRONMENT$/.SHX ENVIRONMENT/' "groff warns of"
expect_failure unknown-escape 's/^Print neither the summary/\\*[nosuch]&/' "groff warns of"
exit $status
