#!/bin/bash
# Every rule file the project ships is laid out as fmt lays it out: the example files,
# and each block of the documentation that is a rule file (it holds a section header
# alone on a line). The explained codes' examples are left out: each is a minimal file
# made to get its code, some by a line fmt must leave as written.
# Usage: fmt_shipped.sh LANGTOOL SOURCE_DIR
set -eu
langtool=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v out="$work/doc" '
  FNR == 1 { inBlock = 0; inCodes = 0 }
  /^<!-- The sections below are `langtool explain --markdown`/ { inCodes = 1 }
  /^<!-- end of the codes -->/ { inCodes = 0 }
  inCodes { next }
  /^```/ {
    if (!inBlock) { ++n; file = out "-" n ".rules"; printf "" > file; inBlock = 1 }
    else { close(file); inBlock = 0 }
    next
  }
  inBlock { print > file }
' "$source"/docs/*.md "$source/README.md"
files=()
for block in "$work"/doc-*.rules; do
  if grep -qxE '\[(variables|constants|functions|statements)\]' "$block"; then files+=("$block"); fi
done
[ "${#files[@]}" -gt 0 ] || { echo "no rule file found in the documentation" >&2; exit 1; }
while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$source/examples" -name '*.rules' -print0)

# The sample plants a statement that does not parse, for check to report: fmt leaves it
# as written and says so, which makes --check exit 1. Nothing else may: no file may
# change and no other line may be left.
status=0
"$langtool" fmt --check "${files[@]}" > "$work/changed" 2> "$work/told" || status=$?
if [ -s "$work/changed" ]; then
  while IFS= read -r file; do "$langtool" fmt --diff "$file" || true; done < "$work/changed"
  echo "the files above are not laid out as fmt lays them out" >&2
  exit 1
fi
if grep -v ': left as written: a statement that does not parse$' "$work/told"; then
  echo "fmt --check failed otherwise than on the planted syntax faults (status $status)" >&2
  exit 1
fi
[ "$status" -le 1 ] || exit 1
echo "fmt: ${#files[@]} shipped rule files laid out"
