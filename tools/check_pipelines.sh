#!/usr/bin/env bash
# Fails when a shell script pipes into a reader that may stop before its producer ends:
# grep -q, -m, -l or -L, head, sed with a q command, awk with exit. Under pipefail the
# producer that writes after the reader has gone dies of SIGPIPE, and the pipeline then
# fails although the reader found what it wanted: a verdict that depends on timing.
# Such a match is written on the producer's whole output instead (a variable, a here-
# string, [[ ... == *...* ]]). The rule holds in every script, pipefail or not: most of
# ours set it, and a pipeline that is safe only without it is one edit from flaking.
# Arguments: the scripts to check (default: every tracked shell script of this repo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then
  cd "$root"
  # The fixture of this check holds the bad shapes on purpose; its own test runs it.
  fixture=tests/support/early_readers.sh
  if [ -e .git ] && command -v git >/dev/null; then
    mapfile -t scripts < <(git ls-files '*.sh' .ci/run ":!$fixture")
  else
    mapfile -t scripts < <(find . -name '*.sh' -not -path './build/*' -not -path "./$fixture" \
                             -o -path ./.ci/run)
  fi
fi

# A logical line joins the physical lines continued by a backslash or a trailing | or &&,
# and is reported by its last line. Comments are dropped first, so a comment may show the
# bad shape.
awk '
  function reader_stops_early(stage,    words, n, i) {
    sub(/^[ \t(]+/, "", stage)
    n = split(stage, words, /[ \t]+/)
    if (words[1] == "command" || words[1] == "exec") { for (i = 1; i < n; i++) words[i] = words[i + 1]; n-- }
    if (words[1] == "head") return 1
    if (words[1] ~ /^[ef]?grep$/) {
      for (i = 2; i <= n; i++) {
        if (words[i] ~ /^-[A-Za-z]*[qmlL]/) return 1
        if (words[i] ~ /^--(quiet|silent|max-count|files-with)/) return 1
      }
      return 0
    }
    if (words[1] == "awk" && stage ~ /(^|[^A-Za-z_])exit([^A-Za-z_]|$)/) return 1
    if (words[1] == "sed" && stage ~ /[0-9$\/};{ '\''"][qQ][0-9]*([;} '\''"]|$)/) return 1
    return 0
  }
  function check(text, where,    parts, n, i) {
    gsub(/\|\|/, "\001", text)
    n = split(text, parts, /\|&?/)
    for (i = 2; i <= n; i++) {
      if (reader_stops_early(parts[i])) {
        printf "%s: the pipeline ends in a reader that may stop early:%s\n", where, parts[i]
        found = 1
      }
    }
  }
  FNR == 1 { pending = "" }
  {
    line = $0
    sub(/(^|[ \t])#.*$/, "", line)
    if (line ~ /\\[ \t]*$/) { sub(/\\[ \t]*$/, "", line); pending = pending " " line; next }
    pending = pending " " line
    if (line ~ /(\||&&)[ \t]*$/) next
    check(pending, FILENAME ":" FNR)
    pending = ""
  }
  END { exit found }
' "${scripts[@]}"
