#!/usr/bin/env bash
# Checks what the project installs, two ways: `cmake --install` into a scratch prefix,
# and the Debian packages that dpkg-buildpackage builds from a copy of the source tree
# (debian/), twice at two paths to show that they come out the same, checked with
# lintian and unpacked with dpkg -x below a scratch root.
# Against each tree the consumer project (the base library and the front end, each by its
# CMake target and by pkg-config) and the guide's examples are configured, built and run,
# so a missing or misplaced install rule fails here; the packages' autopkgtest
# (debian/tests/) runs against the unpacked packages too. Arguments: build dir, scratch dir,
# project version, library dir relative to the prefix (CMAKE_INSTALL_LIBDIR), source dir,
# the front end's library version and SONAME version.
set -euo pipefail
build_dir=$1
work=$2
version=$3
libdir=$4
source_dir=$5
frontend_version=$6
frontend_soversion=$7
here=$(cd "$(dirname "$0")" && pwd)
soversion=${version%%.*}
runtime=liblanguage$soversion
# Debian names a library's package after its SONAME.
frontend_runtime=liblanguage-frontend$frontend_soversion
deb_version=$version-1

fail() {
  echo "package check: $*" >&2
  exit 1
}

# The programs must load the libraries of the tree under test, not ones installed on the
# machine: each is built with that tree's library directory as its run path. Arguments:
# the program, that directory, and the SONAMEs it must find there.
check_loads_from() {
  local program=$1 lib=$2 loaded library
  shift 2
  loaded=$(ldd "$program")
  for library in "$@"; do
    [[ $loaded == *"$library => $lib/"* ]] || fail "$program does not load $library from $lib"
  done
}

# Builds and runs the consumer and the guide's examples against the installed tree
# below prefix $1, whose library directory is $1/$2; scratch builds go to $3. The front
# end finds the base library by its own run path, which a program's run path does not
# reach: in an installed prefix, the front end's own folder. The packages' front end has
# none, as in /usr the libraries are on the system's search path; below a scratch root
# $4, the LD_LIBRARY_PATH of the front end's programs, stands in for it. The packages'
# pkg-config files name the prefix /usr: $5, when given, is the scratch root that
# pkg-config puts before their paths.
build_against() {
  local prefix=$1 lib=$1/$2 out=$3 search_path=$4 sysroot=${5:-}
  local headers=$prefix/include/liblanguage
  test -f "$headers/BasicData.h" || fail "no headers in $headers"
  test -f "$headers/language_export.h" || fail "no export header in $headers"
  test -f "$headers/frontend/Check.h" || fail "no front-end headers in $headers/frontend"
  test -f "$headers/frontend/frontend_export.h" ||
    fail "no front-end export header in $headers/frontend"
  # Nothing of the library's lands straight in the shared include directory, where its
  # header names would collide with other packages'.
  local stray
  stray=$(find "$prefix/include" -mindepth 1 -maxdepth 1 ! -name liblanguage)
  [ -z "$stray" ] || fail "installed outside $headers: $stray"
  local name
  for name in liblanguage liblanguage-frontend; do
    test -f "$lib/pkgconfig/$name.pc" || fail "no pkg-config file $name.pc in $lib/pkgconfig"
    test -L "$lib/$name.so" || fail "no link $name.so in $lib"
  done
  test -f "$lib/cmake/liblanguage/liblanguageConfig.cmake" || fail "no CMake package in $lib"
  # Only the tree under test: no system directory is searched for the package.
  export PKG_CONFIG_LIBDIR="$lib/pkgconfig"
  if [ -n "$sysroot" ]; then export PKG_CONFIG_SYSROOT_DIR=$sysroot; fi
  local package=-Dliblanguage_DIR="$lib/cmake/liblanguage" rpath=-DCMAKE_BUILD_RPATH="$lib"

  cmake -S "$here" -B "$out/consumer" "$package" "$rpath" >/dev/null
  cmake --build "$out/consumer" >/dev/null
  for program in consumer_cmake consumer_pkgconfig; do
    check_loads_from "$out/consumer/$program" "$lib" "liblanguage.so.$soversion"
    "$out/consumer/$program"
  done
  for program in frontend_consumer_cmake frontend_consumer_pkgconfig; do
    LD_LIBRARY_PATH=$search_path check_loads_from "$out/consumer/$program" "$lib" \
      "liblanguage.so.$soversion" "liblanguage-frontend.so.$frontend_soversion"
    LD_LIBRARY_PATH=$search_path "$out/consumer/$program"
  done

  cmake -S "$source_dir/examples/guide" -B "$out/guide-cmake" "$package" "$rpath" >/dev/null
  cmake -S "$source_dir/examples/guide" -B "$out/guide-pkg-config" "$rpath" \
        -DGUIDE_FIND_LIBRARY=pkg-config >/dev/null
  for how in cmake pkg-config; do
    cmake --build "$out/guide-$how" >/dev/null
    bash "$source_dir/examples/guide/check_guide.sh" "$source_dir/docs/guide.md" \
         "$source_dir/examples/guide" "$out/guide-$how"
  done
  unset PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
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
# debhelper's compression, the -dev package's documents in the project's documentation
# folder, and without what Debian adds: each package's copyright and changelog, the
# doc-base registration and the lintian overrides.
comparable_paths() {
  sed -E -e 's|^\./||; s|^usr/||' -e "s|^lib/$multiarch/|$libdir/|" \
         -e 's|(liblanguageTargets)-[a-z]+\.cmake$|\1-CONFIG.cmake|' \
         -e 's|^(share/man/.*)\.gz$|\1|' \
         -e 's|^share/doc/liblanguage-dev/|share/doc/liblanguage/|' \
         -e '/^share\/doc\/[^/]+\/(copyright|changelog\.Debian\.gz)$/d' \
         -e '/^share\/(doc-base|lintian)\//d' | sort
}

rm -rf "$work"
mkdir -p "$work"

# 1. cmake --install into a prefix.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
build_against "$work/prefix" "$libdir" "$work/install" ""

# 2. The Debian packages, built as Debian builds them, from a copy of the source tree, so
# nothing is written to the tree itself.
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# Builds the packages from a copy of the source tree in $1/liblanguage-VERSION; they
# land in $1.
build_packages() {
  local dir=$1 log=$1/dpkg-buildpackage.log
  copy_source "$source_dir" "$dir/liblanguage-$version"
  if ! (cd "$dir/liblanguage-$version" &&
        DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
    # A symbol that appeared or disappeared shows here as dpkg-gensymbols' diff against
    # debian/liblanguage4.symbols or debian/liblanguage-frontend0.symbols.
    tail -n 80 "$log" >&2
    fail "dpkg-buildpackage failed; its log: $log"
  fi
  echo "dpkg-buildpackage built the packages in $dir"
}
debs_dir=$work/debs
build_packages "$debs_dir"

deb() { echo "$debs_dir/${1}_${deb_version}_$arch.deb"; }
runtime_deb=$(deb "$runtime")
frontend_deb=$(deb "$frontend_runtime")
dev_deb=$(deb liblanguage-dev)
tools_deb=$(deb liblanguage-tools)
debs=("$runtime_deb" "$frontend_deb" "$dev_deb" "$tools_deb")
for package in "$runtime" "$frontend_runtime" liblanguage-dev liblanguage-tools \
               "$runtime-dbgsym" "$frontend_runtime-dbgsym" liblanguage-tools-dbgsym; do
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

# The packages are reproducible: built a second time from the same source at a path of
# another length, every package file is the same to the byte. Only a second build shows
# what the build path reaches, such as a string table whose size follows it although
# the path itself was blanked. dpkg-buildpackage takes the time stamps from
# debian/changelog (SOURCE_DATE_EPOCH), and dpkg-buildflags maps the build path out of
# the debugging information.
again_dir=$work/debs-again/built-a-second-time-at-a-longer-path
build_packages "$again_dir"
first_debs=$(cd "$debs_dir" && ls -- *.deb)
[ "$first_debs" = "$(cd "$again_dir" && ls -- *.deb)" ] ||
  fail "the second build made other packages: $(cd "$again_dir" && ls -- *.deb)"
differing=()
for name in $first_debs; do
  cmp -s "$debs_dir/$name" "$again_dir/$name" || differing+=("$name")
done
if [ ${#differing[@]} -ne 0 ]; then
  mkdir -p "$work/differ/first" "$work/differ/again"
  for name in "${differing[@]}"; do
    dpkg -x "$debs_dir/$name" "$work/differ/first/$name"
    dpkg -x "$again_dir/$name" "$work/differ/again/$name"
  done
  fail "packages differ between two builds at two paths: ${differing[*]}
$(diff -rq "$work/differ/first" "$work/differ/again" || true)"
fi
echo "two builds at two paths made the same $(wc -w <<<"$first_debs") package files"

field() { dpkg-deb -f "$1" "$2"; }
# Whether the comma-separated relation list $1 holds the relation $2 (an extended regular
# expression) as one of its items.
has_relation() { grep -Eq "(^|, )$2(,|$)" <<<"$1"; }
# The crypto library comes in through dpkg-shlibdeps, with the C++ runtime.
runtime_depends=$(field "$runtime_deb" Depends)
has_relation "$runtime_depends" 'libmbedcrypto[0-9]+ \(>= [^)]*\)' ||
  fail "runtime package does not depend on mbed TLS's crypto library: $runtime_depends"
has_relation "$runtime_depends" 'libstdc\+\+6 \(>= [^)]*\)' ||
  fail "runtime package does not depend on libstdc++6"
# The front end's dependencies come from dpkg-shlibdeps too: the base library by its own
# symbols file, from the version that brought the symbols the front end uses. The front
# end calls no crypto function itself.
frontend_depends=$(field "$frontend_deb" Depends)
has_relation "$frontend_depends" "$runtime \(>= $version\)" ||
  fail "front-end package must depend on $runtime from $version on: $frontend_depends"
has_relation "$frontend_depends" 'libstdc\+\+6 \(>= [^)]*\)' ||
  fail "front-end package does not depend on libstdc++6: $frontend_depends"
if has_relation "$frontend_depends" 'libmbedcrypto[0-9]+ \(>= [^)]*\)'; then
  fail "front-end package depends on the crypto library: $frontend_depends"
fi
dev_depends=$(field "$dev_deb" Depends)
for package in "$runtime" "$frontend_runtime"; do
  has_relation "$dev_depends" "$package \(= $deb_version\)" ||
    fail "dev package must depend on exactly this version of $package: $dev_depends"
done
# The tool's dependencies on the libraries come from their symbols files: the version
# that brought the symbols it uses.
tools_depends=$(field "$tools_deb" Depends)
for package in "$runtime" "$frontend_runtime"; do
  has_relation "$tools_depends" "$package \(>= $version\)" ||
    fail "tools package must depend on $package from $version on: $tools_depends"
done

# Programs built against a library depend on its runtime package by its SONAME, through
# the symbols file (and the shlibs file for older tools); ldconfig runs by trigger.
# Arguments: the package file, the library's name and its SONAME version.
check_runtime_control() {
  local file=$1 name=$2 major=$3 package control symbols
  package=$(field "$file" Package)
  control=$work/control-$package
  dpkg-deb -e "$file" "$control"
  grep -Fqx "$name $major $package (>= $version)" "$control/shlibs" ||
    fail "$package's shlibs: $(cat "$control/shlibs")"
  test -f "$control/symbols" || fail "$package has no symbols file"
  symbols=$(cat "$control/symbols")
  [[ $symbols == "$name.so.$major $package #MINVER#"$'\n'* ]] ||
    fail "$package's symbols file does not start with the library's SONAME and package"
  grep -Fqx "activate-noawait ldconfig" "$control/triggers" ||
    fail "$package does not trigger ldconfig: $(cat "$control/triggers")"
  if [ -f "$control/postinst" ] && grep -q ldconfig "$control/postinst"; then
    fail "$package runs ldconfig from its postinst"
  fi
}
check_runtime_control "$runtime_deb" liblanguage "$soversion"
check_runtime_control "$frontend_deb" liblanguage-frontend "$frontend_soversion"
# The installed symbols files list the symbols by their mangled names. The front end's
# are its own namespace's; the base library's stay in the base library's file, so that a
# program that uses them depends on liblanguage4 for them.
frontend_symbols=$(cat "$work/control-$frontend_runtime/symbols")
grep -Eq '^ _ZN16LanguageFrontend10CheckRules' <<<"$frontend_symbols" ||
  fail "the front end's symbols file does not list CheckRules"
if grep -Eq '^ _Z(T[ISV])?N?K?10LanugageV4' <<<"$frontend_symbols"; then
  fail "the front end's symbols file lists symbols of the base library"
fi

# Each library lives in its runtime package only, under its SONAME; the links and
# everything else for building in the dev package. Each package has its copyright file
# and its changelog; the documentation and lintian directories are Debian's own.
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
library_files() { listing "$1" | { grep -Ev '^\./usr/share/(doc|lintian)/' || true; }; }
runtime_files=$(library_files "$runtime_deb")
expected_runtime=$(printf '%s\n' "./usr/lib/$multiarch/liblanguage.so.$soversion" \
                                 "./usr/lib/$multiarch/liblanguage.so.$version" | sort)
[ "$runtime_files" = "$expected_runtime" ] || fail "runtime package holds: $runtime_files"
frontend_files=$(library_files "$frontend_deb")
expected_frontend=$(printf '%s\n' \
  "./usr/lib/$multiarch/liblanguage-frontend.so.$frontend_soversion" \
  "./usr/lib/$multiarch/liblanguage-frontend.so.$frontend_version" | sort)
[ "$frontend_files" = "$expected_frontend" ] || fail "front-end package holds: $frontend_files"
dev_files=$(listing "$dev_deb")
if grep -Eq 'liblanguage(-frontend)?\.so\.' <<<"$dev_files"; then
  fail "dev package holds a copy of a library"
fi
grep -Fqx "./usr/include/liblanguage/frontend/Check.h" <<<"$dev_files" ||
  fail "dev package holds no front-end headers"
# Each shell finds langtool's completion where it looks for a command's own.
tools_files=$(listing "$tools_deb")
for script in bash-completion/completions/langtool zsh/vendor-completions/_langtool \
              fish/vendor_completions.d/langtool.fish; do
  grep -Fqx "./usr/share/$script" <<<"$tools_files" || fail "tools package has no $script"
done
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
soname_of() { readelf -d "$1" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p'; }
soname=$(soname_of "$lib/liblanguage.so.$version")
[ "$soname" = "liblanguage.so.$soversion" ] || fail "SONAME is '$soname'"
soname=$(soname_of "$lib/liblanguage-frontend.so.$frontend_version")
[ "$soname" = "liblanguage-frontend.so.$frontend_soversion" ] ||
  fail "the front end's SONAME is '$soname'"

# The libraries and the tool are stripped; their debugging information is in the -dbgsym
# packages, under the build IDs a debugger looks them up by.
for pair in "$runtime:$lib/liblanguage.so.$version" \
            "$frontend_runtime:$lib/liblanguage-frontend.so.$frontend_version" \
            "liblanguage-tools:$root/usr/bin/langtool"; do
  package=${pair%%:*} binary=${pair#*:}
  sections=$(readelf -S -W "$binary")
  if grep -q '\.debug_info' <<<"$sections"; then fail "$binary is not stripped"; fi
  build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [ -n "$build_id" ] || fail "$binary has no build ID"
  grep -Fqx "./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" \
    <<<"$(listing "$(deb "$package-dbgsym")")" ||
    fail "$package-dbgsym has no debugging information for $binary"
done

# The packaged tool runs with the packaged libraries.
LD_LIBRARY_PATH=$lib check_loads_from "$root/usr/bin/langtool" "$lib" \
  "liblanguage.so.$soversion" "liblanguage-frontend.so.$frontend_soversion"
LD_LIBRARY_PATH=$lib "$root/usr/bin/langtool" version >/dev/null ||
  fail "the packaged langtool does not run"

# The packaged pkg-config files name the prefix /usr, and pkg-config then drops the
# system's library directory from the flags (the relocatable files of cmake --install
# make it -L/usr/lib/MULTIARCH/pkgconfig/../../../lib/MULTIARCH, which it keeps).
for name in liblanguage liblanguage-frontend; do
  grep -Fqx "prefix=/usr" "$lib/pkgconfig/$name.pc" ||
    fail "$name.pc does not say prefix=/usr: $(head -n 1 "$lib/pkgconfig/$name.pc")"
done
packaged_libs=$(PKG_CONFIG_LIBDIR=$lib/pkgconfig pkg-config --libs liblanguage)
[[ $packaged_libs =~ ^-llanguage\ *$ ]] || fail "pkg-config --libs liblanguage: $packaged_libs"
grep -Eqx 'prefix=\$\{pcfiledir\}/\.\.(/\.\.)*' "$work/prefix/$libdir/pkgconfig/liblanguage.pc" ||
  fail "the installed liblanguage.pc does not find its prefix from its place"

# The documents that the manual page names are where it says: the -dev package's, and
# the rule-file page that the tools package holds for SARIF's links.
page=$root/usr/share/man/man1/langtool.1.gz
named_docs=$(zcat "$page" | grep -oE '/usr/share/doc/[^ ]+\.md' | sort -u)
[ -n "$named_docs" ] || fail "the manual page names no installed document"
held_docs=$(listing "$dev_deb"; listing "$tools_deb")
for doc in $named_docs; do
  grep -Fqx ".$doc" <<<"$held_docs" || fail "the manual page names $doc, which no package holds"
done
for doc in guide architecture rule-file editor; do
  test -f "$root/usr/share/doc/liblanguage-dev/$doc.md" || fail "the -dev package has no $doc.md"
done

# The libraries the packages ship, built with optimisation, keep the ABI of the
# baselines (the suites compare the Debug build with them). The build tree still holds
# them with their debugging information.
package_build=$debs_dir/liblanguage-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/src
bash "$source_dir/tools/check_abi.sh" "$package_build/liblanguage.so.$version" >/dev/null ||
  fail "the packaged liblanguage's ABI differs from abi/liblanguage.abi (tools/check_abi.sh)"
bash "$source_dir/tools/check_abi.sh" \
  "$package_build/frontend/liblanguage-frontend.so.$frontend_version" >/dev/null ||
  fail "the packaged front end's ABI differs from abi/liblanguage-frontend.abi (tools/check_abi.sh)"
echo "the packaged libraries keep the ABI of abi/"

build_against "$root/usr" "lib/$multiarch" "$work/deb" "$lib" "$root"

# The packages' own test (debian/tests/control), run from the packages' copy of the
# source as autopkgtest runs it, against the unpacked packages instead of installed ones.
# Every test that the control file names by script is there and may be run.
packaged_source=$debs_dir/liblanguage-$version
test -f "$packaged_source/debian/tests/control" || fail "the source has no debian/tests/control"
for name in $(sed -n 's/^Tests: *//p' "$packaged_source/debian/tests/control"); do
  test -x "$packaged_source/debian/tests/$name" || fail "debian/tests/$name is missing or not executable"
done
autopkgtest_tmp=$work/autopkgtest
mkdir -p "$autopkgtest_tmp"
(cd "$packaged_source" &&
  AUTOPKGTEST_TMP=$autopkgtest_tmp CMAKE_PREFIX_PATH=$root/usr \
  PKG_CONFIG_LIBDIR=$lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root LD_LIBRARY_PATH=$lib \
  sh debian/tests/consumer) >"$autopkgtest_tmp.log" 2>&1 ||
  fail "debian/tests/consumer failed against the unpacked packages: $(tail -n 30 "$autopkgtest_tmp.log")"
echo "debian/tests/consumer passed against the unpacked packages"
