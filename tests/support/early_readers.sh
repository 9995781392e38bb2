#!/usr/bin/env bash
# Pipelines for the test of tools/check_pipelines.sh: each line marked "caught" must be
# reported (a pipeline by its last line), and no other. Never run.
set -euo pipefail
ldd /bin/true | grep -q libc  # caught
ldd /bin/true | grep -Fqx libc || echo missing  # caught
dpkg-query -W bash | awk '{print $2}' | grep -m 1 bash  # caught
ls / | head -1  # caught
ls / | sed -n '1p;q'  # caught
ls / | awk '/usr/ {exit 0}'  # caught
ls / \
  | grep -l usr  # caught
ls / |
  head -n 2  # caught
grep -q libc <<<"$(ldd /bin/true)"
[[ $(ldd /bin/true) == *libc* ]] || echo missing
ls / | grep usr | sort
ls / | sed 's/q/x/'
ls / | awk '{print $1}'
true || grep -q never /dev/null
grep -m 40 -E 'x' /dev/null || true
# ls / | grep -q in a comment is not code
