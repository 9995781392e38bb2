#!/usr/bin/env bash
# Runs test suites under valgrind's memcheck: any invalid access, any use of an
# uninitialised value and any leak (definite, indirect or possible) fails the run.
#
#   tools/valgrind.sh            every suite but the slow *_large and *_deep ones
#   tools/valgrind.sh trees ...  the named suites (folders of tests/)
#
# Uses the dev build (builds it first). Suites run side by side, $VALGRIND_JOBS (default
# nproc) at a time; each one's report is in build/dev/valgrind/SUITE.log.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || bash tools/bootstrap.sh test

build=build/dev
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" >/dev/null

suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
  for dir in tests/*/; do
    suite=$(basename "$dir")
    # Most multi-MiB and million-level suites take far too long under valgrind; these two
    # finish in a few seconds.
    case "$suite" in diagnostics_large | tokens_large) ;; *_large | *_deep) continue ;; esac
    [ -x "$build/tests/test_$suite" ] && suites+=("$suite")
  done
fi

# The comma-locale tests need the locale that ctest generates into the build tree.
locales="$PWD/$build/tests/locales"
if [ ! -d "$locales/de_DE.UTF-8" ] && command -v localedef >/dev/null &&
  [ -e /usr/share/i18n/locales/de_DE ]; then
  mkdir -p "$locales"
  localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 || true
fi

logs="$build/valgrind"
mkdir -p "$logs"
export LOCPATH="$locales" SUPPRESSIONS="$PWD/tools/valgrind.supp" LOGS="$logs" BUILD="$build"

run_one() {
  local suite=$1
  # valgrind computes long double with 64 bits, not the x87's 80, so the test of
  # printing values beyond the double range cannot pass under it, nor the front end's
  # test that every 64-bit integer is held exactly. The proofs of number
  # reading and literal conversion compare millions of texts with the plain way: hours
  # under memcheck, and their library paths run there already in the values suite.
  local filter='-Fraction.EighteenDigitsCutToNineAfterThePoint'
  filter+=':FrontendLiteralPrecision.EverySixtyFourBitIntegerIsExact'
  filter+=':NumberReadingDifferential.*:LiteralConversionDifferential.*'
  if valgrind -q --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
    --suppressions="$SUPPRESSIONS" "$BUILD/tests/test_$suite" --gtest_brief=1 \
    --gtest_filter="$filter" >"$LOGS/$suite.log" 2>&1; then
    echo "valgrind: $suite clean"
  else
    echo "valgrind: $suite FAILED, see $LOGS/$suite.log" >&2
    grep -m 40 -E '==[0-9]+==|FAILED|Failure' "$LOGS/$suite.log" >&2 || true
    return 1
  fi
}
export -f run_one

printf '%s\n' "${suites[@]}" | xargs -P "${VALGRIND_JOBS:-$(nproc)}" -I{} bash -c 'run_one {}'
