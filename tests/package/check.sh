#!/usr/bin/env bash
# Installs the built library into a scratch prefix, then configures, builds and
# runs the consumer program against it. Arguments: build dir, scratch dir.
set -euo pipefail
build_dir=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/include/BasicData.h"
test -f "$work/prefix/include/language_export.h"
test -f "$work/prefix/lib/pkgconfig/liblanguage.pc"
test -L "$work/prefix/lib/liblanguage.so"
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
      -DCMAKE_BUILD_RPATH="$work/prefix/lib" >/dev/null
cmake --build "$work/build" >/dev/null
"$work/build/consumer_cmake"
"$work/build/consumer_pkgconfig"
