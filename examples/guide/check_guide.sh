#!/usr/bin/env bash
# Checks that the guide shows every example as it is compiled and as it runs. In the
# guide, "<!-- example: NAME -->" before a fenced block marks the full text of
# examples/guide/NAME.cpp, and "<!-- output: NAME -->" before a fenced block the exact
# standard output of that program. Every example source must appear with its output;
# each built program guide_NAME is run and its output compared.
# Arguments: guide, example source dir, dir of the built guide_NAME programs.
set -euo pipefail
guide=$1
sources=$2
programs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes each marked block to $work/NAME.example or $work/NAME.output.
awk -v dir="$work" '
  match($0, /^<!-- (example|output): [A-Za-z0-9_]+ -->$/) {
    split($0, word, " "); kind = word[2]; sub(/:$/, "", kind)
    file = dir "/" word[3] "." kind; pending = 1; next
  }
  pending && /^```/ { pending = 0; inside = 1; printf "" > file; next }
  inside && /^```$/ { inside = 0; close(file); next }
  inside { print > file }
' "$guide"

status=0
found=0
for source in "$sources"/*.cpp; do
  name=$(basename "$source" .cpp)
  found=$((found + 1))
  if [ ! -f "$work/$name.example" ] || ! diff -u "$source" "$work/$name.example" >"$work/diff"; then
    echo "guide: examples/guide/$name.cpp is not shown as it is (<!-- example: $name -->)" >&2
    cat "$work/diff" 2>/dev/null >&2 || true
    status=1
    continue
  fi
  if [ ! -f "$work/$name.output" ]; then
    echo "guide: no output shown for $name (<!-- output: $name -->)" >&2
    status=1
    continue
  fi
  if ! "$programs/guide_$name" >"$work/$name.actual"; then
    echo "guide: guide_$name failed" >&2
    status=1
  elif ! diff -u "$work/$name.output" "$work/$name.actual" >&2; then
    echo "guide: guide_$name prints other text than the guide shows (- guide, + program)" >&2
    status=1
  fi
done
for shown in "$work"/*.example; do
  [ -e "$shown" ] || continue
  name=$(basename "$shown" .example)
  [ -f "$sources/$name.cpp" ] || { echo "guide: shows $name, which has no source" >&2; status=1; }
done
[ "$found" -gt 0 ] || { echo "guide: no example sources in $sources" >&2; status=1; }
[ "$status" -eq 0 ] && echo "guide: $found examples shown, built and run as shown"
exit "$status"
