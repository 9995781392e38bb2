#!/usr/bin/env bash
# Fails when a tracked C++ file (sources, headers, and the .def list of error codes) is
# not laid out as .clang-format says, with Debian's clang-format 14 (another version may
# lay out the same code differently).
# Argument: the source tree (default: this repo).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

formatter=$(command -v clang-format-14 || command -v clang-format) || {
  echo "check_format: needs clang-format 14 (tools/bootstrap.sh test installs it)" >&2
  exit 2
}
if [ -e .git ] && command -v git >/dev/null; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' '*.def')
else
  mapfile -t files < <(find . -path ./build -prune -o \
                         \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \) -print)
fi
"$formatter" --dry-run -Werror "${files[@]}"
