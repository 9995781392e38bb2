#!/usr/bin/env bash
# Installs the Debian packages the build or the tests need, only those missing. Works as
# root or through sudo on a bare Debian 12 machine.
#
#   tools/bootstrap.sh build   what the library, langtool and the main job need (tools/run.sh)
#   tools/bootstrap.sh test    that, and everything the suites and checks run (tools/test.sh)
#
# Without an argument it installs what `test` does, as it did before the two sets.
set -euo pipefail

# g++, cmake, make: the build. libmbedtls-dev: SHA-1. libcli11-dev: langtool's command
# line. libtomlplusplus-dev: the langtool.toml files of langtool check. nlohmann-json3-dev:
# the messages of langtool lsp and its JSON output.
build_packages=(g++ cmake make libmbedtls-dev libcli11-dev libtomlplusplus-dev nlohmann-json3-dev)

# googletest, libgtest-dev, libgmock-dev: the suites. libbenchmark-dev: bench/. neovim:
# the editor that tests langtool lsp as its client. locales: the comma-locale tests.
# pkg-config: the package test's pkg-config consumer. build-essential, dpkg-dev,
# debhelper: dpkg-buildpackage builds the Debian packages from debian/ (the package
# test). lintian: the package test checks those packages. clang, libclang-rt-14-dev: the
# libFuzzer targets. valgrind: the leak runs. clang-format: the layout check. git: the
# source checks list the tracked files. abigail-tools: the ABI checks against
# abi/liblanguage.abi and abi/liblanguage-frontend.abi. graphviz: the langtool_formats
# test draws langtool's DOT output. groff-base: the manual page's markup check. zsh,
# fish: the langtool_completion test checks the completion scripts with the shells they
# are for.
# nodejs and npm (when no npm is on the path; a Node.js from elsewhere brings its own):
# the SARIF validator of that test (below).
test_packages=(pkg-config locales googletest libgtest-dev libgmock-dev libbenchmark-dev neovim
               build-essential dpkg-dev debhelper lintian clang libclang-rt-14-dev valgrind
               clang-format git abigail-tools graphviz groff-base zsh fish)

# The SARIF validator goes into a place of its own, where the build looks for it (the
# same path is in tools/langtool/CMakeLists.txt), so the tests find it without a network.
# BOOTSTRAP_NPM_PREFIX moves it, for the test of this script.
npm_prefix=${BOOTSTRAP_NPM_PREFIX:-/usr/local/lib/liblanguage-npm}
sarif_multitool=@microsoft/sarif-multitool@5.7.0
sarif_program=$npm_prefix/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool

usage() {
  sed -n '5,6s/^# *//p' "$0" >&2
  exit 2
}
[ $# -le 1 ] || usage
case ${1:-test} in
  build) packages=("${build_packages[@]}") with_npm=0 ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") with_npm=1 ;;
  *) usage ;;
esac

missing=()
for package in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
need_sarif=0
if [ "$with_npm" = 1 ]; then
  command -v npm >/dev/null || missing+=(nodejs npm)
  [ -x "$sarif_program" ] || need_sarif=1
fi
[ ${#missing[@]} -eq 0 ] && [ "$need_sarif" = 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "bootstrap: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "$need_sarif" = 1 ]; then
  echo "bootstrap: installing $sarif_multitool into $npm_prefix"
  "${as_root[@]}" npm install --no-audit --no-fund --prefix "$npm_prefix" "$sarif_multitool"
  # npm leaves the package's install script unrun, and that script is what makes the
  # program executable; everyone may run it, as the tests need not run as root.
  "${as_root[@]}" chmod a+x "$sarif_program"
fi
