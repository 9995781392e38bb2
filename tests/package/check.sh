#!/usr/bin/env bash
# Checks what the library installs, two ways: `cmake --install` into a scratch prefix,
# and the Debian packages that dpkg-buildpackage builds from a copy of the source tree
# (debian/), checked with lintian and unpacked with dpkg -x below a scratch root.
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
# below prefix $1, whose library directory is $1/$2; scratch builds go to $3.
build_against() {
  local prefix=$1 lib=$1/$2 out=$3
  local headers=$prefix/include/liblanguage
  test -f "$headers/BasicData.h" || fail "no headers in $headers"
  test -f "$headers/language_export.h" || fail "no export header in $headers"
  # Nothing of the library's lands straight in the shared include directory, where its
  # header names would collide with other packages'.
  local stray
  stray=$(find "$prefix/include" -mindepth 1 -maxdepth 1 ! -name liblanguage)
  [ -z "$stray" ] || fail "installed outside $headers: $stray"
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

# Copies the source tree from $1 into $2 as the work tree has it: with git, the tracked
# files and the new ones that .gitignore does not exclude (so no build tree and none of
# debhelper's leftovers); without, every file outside build/ and build-*/.
copy_source() {
  local from=$1 to=$2 list=$work/source-files
  if [ -e "$from/.git" ] && command -v git >/dev/null; then
    local file
    while IFS= read -r -d '' file; do
      # A tracked file deleted from the work tree is left out, as the work tree has it.
      if [ -e "$from/$file" ] || [ -L "$from/$file" ]; then printf '%s\0' "$file"; fi
    done < <(git -C "$from" ls-files -z --cached --others --exclude-standard) >"$list"
  else
    (cd "$from" && find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune \
                         -o ! -type d -print0) >"$list"
  fi
  mkdir -p "$to"
  tar -C "$from" --null --files-from="$list" -cf - | tar -C "$to" -xf -
}

# Paths of the files of a tree listing, comparable between cmake --install and the
# packages: below the prefix, the packages' multiarch library directory as the build's
# own, the CMake package's per-configuration file by one name, manual pages without
# debhelper's compression, and without the packages' documentation and lintian
# directories.
comparable_paths() {
  sed -E -e 's|^\./||; s|^usr/||' -e "s|^lib/$multiarch/|$libdir/|" \
         -e 's|(liblanguageTargets)-[a-z]+\.cmake$|\1-CONFIG.cmake|' \
         -e 's|^(share/man/.*)\.gz$|\1|' -e '/^share\/(doc|lintian)\//d' | sort
}

rm -rf "$work"
mkdir -p "$work"

# 1. cmake --install into a prefix.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
build_against "$work/prefix" "$libdir" "$work/install"

# 2. The Debian packages, built as Debian builds them, from a copy of the source tree, so
# nothing is written to the tree itself.
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
debs_dir=$work/debs
copy_source "$source_dir" "$debs_dir/liblanguage-$version"
log=$debs_dir/dpkg-buildpackage.log
if ! (cd "$debs_dir/liblanguage-$version" &&
      DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
  # A symbol that appeared or disappeared shows here as dpkg-gensymbols' diff against
  # debian/liblanguage4.symbols.
  tail -n 80 "$log" >&2
  fail "dpkg-buildpackage failed; its log: $log"
fi
echo "dpkg-buildpackage built the packages in $debs_dir"

deb() { echo "$debs_dir/${1}_${deb_version}_$arch.deb"; }
runtime_deb=$(deb "$runtime")
dev_deb=$(deb liblanguage-dev)
tools_deb=$(deb liblanguage-tools)
debs=("$runtime_deb" "$dev_deb" "$tools_deb")
for package in "$runtime" liblanguage-dev liblanguage-tools "$runtime-dbgsym" liblanguage-tools-dbgsym; do
  file=$(deb "$package")
  test -f "$file" || fail "dpkg-buildpackage made no $(basename "$file")"
  [ "$(dpkg-deb -f "$file" Package)" = "$package" ] || fail "$(basename "$file") is misnamed"
  [ "$(dpkg-deb -f "$file" Version)" = "$deb_version" ] ||
    fail "$package's version is $(dpkg-deb -f "$file" Version), not $deb_version: the top entry of debian/changelog follows the project's version"
done

# lintian, Debian's package checker, on every package the build made (the .changes file
# lists them): no error and no warning.
changes=$debs_dir/liblanguage_${deb_version}_$arch.changes
lintian_status=0
lintian_output=$(lintian --fail-on error,warning "$changes" 2>&1) || lintian_status=$?
[ "$lintian_status" -eq 0 ] || fail "lintian on $(basename "$changes"):
$lintian_output"
echo "lintian: no error and no warning on $(basename "$changes")"

field() { dpkg-deb -f "$1" "$2"; }
# The crypto library comes in through dpkg-shlibdeps, with the C++ runtime.
runtime_depends=$(field "$runtime_deb" Depends)
grep -Eq '(^|, )libmbedcrypto[0-9]+ \(>= ' <<<"$runtime_depends" ||
  fail "runtime package does not depend on mbed TLS's crypto library: $runtime_depends"
grep -Eq '(^|, )libstdc\+\+6 ' <<<"$runtime_depends" ||
  fail "runtime package does not depend on libstdc++6"
grep -Fqx "$runtime (= $deb_version)" <<<"$(field "$dev_deb" Depends)" ||
  fail "dev package must depend on exactly its own runtime: $(field "$dev_deb" Depends)"
# The tool's dependency on the library comes from the symbols file: the version that
# brought the symbols it uses.
grep -Eq "(^|, )$runtime \(>= $version\)(,|$)" <<<"$(field "$tools_deb" Depends)" ||
  fail "tools package must depend on its runtime from $version on: $(field "$tools_deb" Depends)"

# Programs built against the library depend on the runtime package by its SONAME, through
# the symbols file (and the shlibs file for older tools); ldconfig runs by trigger.
control=$work/runtime-control
dpkg-deb -e "$runtime_deb" "$control"
grep -Fqx "liblanguage $soversion $runtime (>= $version)" "$control/shlibs" ||
  fail "shlibs: $(cat "$control/shlibs")"
test -f "$control/symbols" || fail "runtime package has no symbols file"
symbols=$(cat "$control/symbols")
[[ $symbols == "liblanguage.so.$soversion $runtime #MINVER#"$'\n'* ]] ||
  fail "symbols file does not start with the library's SONAME and package"
grep -Fqx "activate-noawait ldconfig" "$control/triggers" ||
  fail "runtime package does not trigger ldconfig: $(cat "$control/triggers")"
if [ -f "$control/postinst" ] && grep -q ldconfig "$control/postinst"; then
  fail "runtime package runs ldconfig from its postinst"
fi

# The library lives in the runtime package only, under its SONAME; the link and
# everything else for building in the dev package. Each package has its copyright file
# and its changelog; the documentation and lintian directories are Debian's own.
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
runtime_files=$(listing "$runtime_deb" | { grep -Ev '^\./usr/share/(doc|lintian)/' || true; })
expected_runtime=$(printf '%s\n' "./usr/lib/$multiarch/liblanguage.so.$soversion" \
                                 "./usr/lib/$multiarch/liblanguage.so.$version" | sort)
[ "$runtime_files" = "$expected_runtime" ] || fail "runtime package holds: $runtime_files"
dev_files=$(listing "$dev_deb")
if grep -q 'liblanguage\.so\.' <<<"$dev_files"; then fail "dev package holds a copy of the library"; fi
for file in "${debs[@]}"; do
  package=$(field "$file" Package)
  files=$(listing "$file")
  for doc in copyright changelog.Debian.gz; do
    grep -Fqx "./usr/share/doc/$package/$doc" <<<"$files" || fail "$package has no $doc"
  done
done

# Every file that cmake --install installs is in one of the packages, where Debian puts
# it: an install rule whose files the packages leave out, or that debhelper's build
# installs differently, shows here.
installed=$(cd "$work/prefix" && find . ! -type d | comparable_paths)
packaged=$(for file in "${debs[@]}"; do listing "$file"; done | comparable_paths)
[ "$installed" = "$packaged" ] ||
  fail "installed and packaged files differ (< installed, > packaged):
$(diff <(echo "$installed") <(echo "$packaged") || true)"

root=$work/root
for file in "${debs[@]}"; do
  dpkg -x "$file" "$root"
done
lib=$root/usr/lib/$multiarch
soname=$(readelf -d "$lib/liblanguage.so.$version" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
[ "$soname" = "liblanguage.so.$soversion" ] || fail "SONAME is '$soname'"

# The library and the tool are stripped; their debugging information is in the -dbgsym
# packages, under the build IDs a debugger looks them up by.
for pair in "$runtime:$lib/liblanguage.so.$version" "liblanguage-tools:$root/usr/bin/langtool"; do
  package=${pair%%:*} binary=${pair#*:}
  sections=$(readelf -S -W "$binary")
  if grep -q '\.debug_info' <<<"$sections"; then fail "$binary is not stripped"; fi
  build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [ -n "$build_id" ] || fail "$binary has no build ID"
  grep -Fqx "./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" \
    <<<"$(listing "$(deb "$package-dbgsym")")" ||
    fail "$package-dbgsym has no debugging information for $binary"
done

# The packaged tool runs with the packaged library.
LD_LIBRARY_PATH=$lib check_loads_from "$root/usr/bin/langtool" "$lib"
LD_LIBRARY_PATH=$lib "$root/usr/bin/langtool" version >/dev/null ||
  fail "the packaged langtool does not run"

build_against "$root/usr" "lib/$multiarch" "$work/deb"
