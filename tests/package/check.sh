#!/usr/bin/env bash
# Checks what the library installs, two ways: `cmake --install` into a scratch prefix,
# and the Debian packages that cpack builds, unpacked with dpkg -x below a scratch root.
# Against each tree the consumer project (by its CMake package and by pkg-config) and the
# guide's examples are configured, built and run, so a missing or misplaced install rule
# fails here. Arguments: build dir, scratch dir, project version, library dir relative
# to the prefix (CMAKE_INSTALL_LIBDIR), source dir.
set -euo pipefail
build_dir=$1
work=$2
version=$3
libdir=$4
source_dir=$5
here=$(cd "$(dirname "$0")" && pwd)
soversion=${version%%.*}
runtime=liblanguage$soversion
deb_version=$version-1

fail() {
  echo "package check: $*" >&2
  exit 1
}

# The programs must load the library of the tree under test, not one installed on the
# machine: each is built with that tree's library directory as its run path.
check_loads_from() {
  local program=$1 lib=$2
  [[ $(ldd "$program") == *"liblanguage.so.$soversion => $lib/"* ]] ||
    fail "$program does not load liblanguage from $lib"
}

# Builds and runs the consumer and the guide's examples against the installed tree
# below prefix $1; scratch builds go to $2.
build_against() {
  local prefix=$1 out=$2 lib=$1/$libdir
  test -f "$prefix/include/BasicData.h" || fail "no headers in $prefix/include"
  test -f "$prefix/include/language_export.h" || fail "no export header in $prefix/include"
  test -f "$lib/pkgconfig/liblanguage.pc" || fail "no pkg-config file in $lib/pkgconfig"
  test -f "$lib/cmake/liblanguage/liblanguageConfig.cmake" || fail "no CMake package in $lib"
  test -L "$lib/liblanguage.so" || fail "no link liblanguage.so in $lib"
  # Only the tree under test: no system directory is searched for the package.
  export PKG_CONFIG_LIBDIR="$lib/pkgconfig"
  local package=-Dliblanguage_DIR="$lib/cmake/liblanguage" rpath=-DCMAKE_BUILD_RPATH="$lib"

  cmake -S "$here" -B "$out/consumer" "$package" "$rpath" >/dev/null
  cmake --build "$out/consumer" >/dev/null
  for program in consumer_cmake consumer_pkgconfig; do
    check_loads_from "$out/consumer/$program" "$lib"
    "$out/consumer/$program"
  done

  cmake -S "$source_dir/examples/guide" -B "$out/guide-cmake" "$package" "$rpath" >/dev/null
  cmake -S "$source_dir/examples/guide" -B "$out/guide-pkg-config" "$rpath" \
        -DGUIDE_FIND_LIBRARY=pkg-config >/dev/null
  for how in cmake pkg-config; do
    cmake --build "$out/guide-$how" >/dev/null
    bash "$source_dir/examples/guide/check_guide.sh" "$source_dir/docs/guide.md" \
         "$source_dir/examples/guide" "$out/guide-$how"
  done
  echo "built and ran the consumer and the guide examples against $prefix"
}

rm -rf "$work"
mkdir -p "$work"

# 1. cmake --install into a prefix.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
build_against "$work/prefix" "$work/install"

# 2. The Debian packages.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/debs" >/dev/null
runtime_deb=$work/debs/${runtime}_${deb_version}_amd64.deb
dev_deb=$work/debs/liblanguage-dev_${deb_version}_amd64.deb
test -f "$runtime_deb" || fail "cpack made no $(basename "$runtime_deb")"
test -f "$dev_deb" || fail "cpack made no $(basename "$dev_deb")"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$runtime_deb" Package)" = "$runtime" ] || fail "runtime package misnamed"
[ "$(field "$runtime_deb" Version)" = "$deb_version" ] || fail "runtime version is not $deb_version"
[ "$(field "$dev_deb" Version)" = "$deb_version" ] || fail "dev version is not $deb_version"
# The crypto library comes in through dpkg-shlibdeps, with the C++ runtime.
grep -Eq '(^|, )libmbedcrypto[0-9]+ \(>= ' <<<"$(field "$runtime_deb" Depends)" ||
  fail "runtime package does not depend on mbed TLS's crypto library: $(field "$runtime_deb" Depends)"
grep -Eq '(^|, )libstdc\+\+6 ' <<<"$(field "$runtime_deb" Depends)" ||
  fail "runtime package does not depend on libstdc++6"
grep -Fqx "$runtime (= $deb_version)" <<<"$(field "$dev_deb" Depends)" ||
  fail "dev package must depend on exactly its own runtime: $(field "$dev_deb" Depends)"

# Programs built against the library depend on the runtime package by its SONAME.
dpkg-deb -e "$runtime_deb" "$work/runtime-control"
grep -Fqx "liblanguage $soversion $runtime (>= $deb_version)" "$work/runtime-control/shlibs" ||
  fail "shlibs: $(cat "$work/runtime-control/shlibs" 2>/dev/null)"
grep -q ldconfig "$work/runtime-control/postinst" || fail "runtime package does not run ldconfig"

# The library lives in the runtime package only, under its SONAME; the link and
# everything else for building in the dev package.
runtime_files=$(dpkg-deb -c "$runtime_deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected_runtime=$(printf '%s\n' "./usr/$libdir/liblanguage.so.$soversion" \
                                 "./usr/$libdir/liblanguage.so.$version" | sort)
[ "$runtime_files" = "$expected_runtime" ] || fail "runtime package holds: $runtime_files"
dev_files=$(dpkg-deb -c "$dev_deb" | awk '{print $6}')
grep -q 'liblanguage\.so\.' <<<"$dev_files" &&
  fail "dev package holds a copy of the library"

# Every file that cmake --install installs is in one of the packages: an install rule
# without a packaged component would be lost from them.
tools_deb=$work/debs/liblanguage-tools_${deb_version}_amd64.deb
debs=("$runtime_deb" "$dev_deb")
if [ -f "$tools_deb" ]; then
  grep -Fq "$runtime (= $deb_version)" <<<"$(field "$tools_deb" Depends)" ||
    fail "tools package must depend on its own runtime: $(field "$tools_deb" Depends)"
  debs+=("$tools_deb")
fi
installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
packaged=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done |
           awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
[ "$installed" = "$packaged" ] ||
  fail "installed and packaged files differ (< installed, > packaged):
$(diff <(echo "$installed") <(echo "$packaged") || true)"

root=$work/root
for deb in "${debs[@]}"; do
  dpkg -x "$deb" "$root"
done
soname=$(readelf -d "$root/usr/$libdir/liblanguage.so.$version" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
[ "$soname" = "liblanguage.so.$soversion" ] || fail "SONAME is '$soname'"
build_against "$root/usr" "$work/deb"
