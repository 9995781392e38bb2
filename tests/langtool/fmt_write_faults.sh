#!/bin/bash
# langtool fmt -w and its output under writes that fail: a full disk, a device as the
# target, standard output on a full device and a directory the user cannot write. Each
# must exit 2 with a message and leave every file as it was, with no temporary file left.
# Usage: fmt_write_faults.sh LANGTOOL
set -u
langtool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A loose rule file whose layout is longer than a kilobyte.
loose() {
  printf '[variables]\nx\tv_x\tint32\t\n[statements]\n'
  for i in $(seq 1 200); do printf 'x=%d!\n' "$i"; done
}

# expect_kept NAME FILE ORIGINAL STATUS ERR: the status is 2, the message is there and the
# file and its directory are as they were.
expect_kept() {
  local name=$1 file=$2 original=$3 status=$4 err=$5
  [ "$status" -eq 2 ] || fail "$name: exit status $status, expected 2"
  grep -q 'langtool fmt: cannot write' "$err" || fail "$name: no message: $(cat "$err")"
  cmp -s "$file" "$original" || fail "$name: the file changed"
  [ "$(ls -A "$(dirname "$file")" | wc -l)" -eq 1 ] || fail "$name: a file was left behind: $(ls -A "$(dirname "$file")")"
}

# A full disk: writes beyond a kilobyte fail (the file size limit, its signal ignored so
# that the write reports EFBIG as a full disk reports ENOSPC).
mkdir "$work/full"
loose > "$work/full/a.rules"
loose > "$work/original"
status=0
(trap '' XFSZ; ulimit -f 1; exec "$langtool" fmt -w "$work/full/a.rules") 2> "$work/err" || status=$?
expect_kept "full disk" "$work/full/a.rules" "$work/original" "$status" "$work/err"

# A device as the target: refused unread.
status=0
"$langtool" fmt -w /dev/full 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail "/dev/full as the target: exit status $status"
grep -q 'cannot write /dev/full: not a regular file' "$work/err" || fail "/dev/full as the target: $(cat "$work/err")"

# Standard output on a full device.
status=0
"$langtool" fmt "$work/original" > /dev/full 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail "standard output on /dev/full: exit status $status"
grep -q 'cannot write standard output' "$work/err" || fail "standard output on /dev/full: $(cat "$work/err")"

# A directory the user cannot write, though the file itself could be: as root, run as an
# unprivileged user, who may write the file but not create the temporary file beside it.
mkdir "$work/locked"
loose > "$work/locked/a.rules"
chmod 755 "$work" "$work/locked"
chmod 666 "$work/locked/a.rules"
status=0
if [ "$(id -u)" -eq 0 ]; then
  if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2> /dev/null; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
      "$langtool" fmt -w "$work/locked/a.rules" 2> "$work/err" || status=$?
    expect_kept "unwritable directory" "$work/locked/a.rules" "$work/original" "$status" "$work/err"
  else
    echo "SKIP: unwritable directory: setpriv cannot run as nobody here" >&2
  fi
else
  chmod 555 "$work/locked"
  "$langtool" fmt -w "$work/locked/a.rules" 2> "$work/err" || status=$?
  chmod 755 "$work/locked"
  expect_kept "unwritable directory" "$work/locked/a.rules" "$work/original" "$status" "$work/err"
fi

[ "$failures" -eq 0 ] || exit 1
echo "fmt write faults: all kept"
