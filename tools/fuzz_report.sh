#!/usr/bin/env bash
# Prints the table of one tools/fuzz.sh run from its folder (default build/fuzz-lf/run):
# per target the executions, executions per second, cov and ft, the corpus size and
# the findings (files libFuzzer wrote for a crash, leak, timeout or memory excess), then
# the totals. Markdown, so that it can go into docs/reliability.md as it is. Exits
# non-zero when a target has a finding or ended with a non-zero status.
set -euo pipefail
out=${1:-build/fuzz-lf/run}

printf '| Target | Executions | Exec/s | cov | ft | Corpus | Findings |\n'
printf '|---|---:|---:|---:|---:|---:|---|\n'
total=0
bad=0
for dir in "$out"/*/; do
  dir=${dir%/}
  log=$dir/log
  [[ -f $log ]] || continue
  t=$(basename "$dir")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  # The last status line: "#N  DONE  cov: C ft: F corp: K/SIZE ..."
  status=$(grep -E '^#[0-9]+' "$log" | grep ' cov: ' | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$status")
  if [[ -z $runs ]]; then runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$status"); fi
  findings=""
  for f in "$dir"/artifacts/*; do
    [[ -e $f ]] && findings+="${findings:+, }$(basename "$f")"
  done
  if [[ ! -f $dir/rc ]]; then
    findings+="${findings:+, }still running"
  elif [[ $(cat "$dir/rc") != 0 && -z $findings ]]; then
    findings="exit status $(cat "$dir/rc"), see $log"
  fi
  [[ -n $findings ]] && bad=1
  total=$((total + ${runs:-0}))
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}" "${findings:-none}"
done
printf '| **all** | **%s** | | | | | |\n' "$total"
exit "$bad"
