#!/usr/bin/env bash
# Rewrites the section "Every code explained" of docs/rule-file.md from langtool's table of
# code explanations (`langtool explain --markdown`), after an entry was added or changed.
# Usage: tools/update_code_docs.sh [LANGTOOL] (default: build/dev/tools/langtool/langtool).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/dev/tools/langtool/langtool}
page=docs/rule-file.md
open='them equal to the table the tool explains codes from. -->'
close='<!-- end of the codes -->'
# Through the environment, as awk -v would read the backslashes of the entries as escapes.
export ENTRIES OPEN_MARK CLOSE_MARK
ENTRIES=$("$tool" explain --markdown)
OPEN_MARK=$open
CLOSE_MARK=$close
awk '
  $0 == ENVIRON["CLOSE_MARK"] { print ENVIRON["ENTRIES"]; print ""; skipping = 0 }
  !skipping { print }
  index($0, ENVIRON["OPEN_MARK"]) > 0 { print ""; skipping = 1 }
' "$page" > "$page.new"
mv "$page.new" "$page"
