#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Works as root or through sudo on a bare Debian 12 machine.
set -euo pipefail

# g++, cmake, make: the build. libmbedtls-dev: SHA-1. googletest, libgtest-dev, libgmock-dev:
# the suites. libbenchmark-dev: bench/. libcli11-dev: langtool's command line.
# nlohmann-json3-dev: the messages of langtool lsp. neovim: the editor that tests langtool lsp
# as its client. locales: the comma-locale tests. pkg-config: the package test's pkg-config consumer. build-essential,
# dpkg-dev, debhelper: dpkg-buildpackage builds the Debian packages from debian/ (the
# package test). lintian: the package test checks those packages. clang, libclang-rt-14-dev:
# the libFuzzer targets. valgrind: the leak runs. clang-format: the layout check. git: the
# source checks list the tracked files. abigail-tools: the ABI check against
# abi/liblanguage.abi.
packages=(g++ cmake make pkg-config locales libmbedtls-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev libcli11-dev nlohmann-json3-dev neovim build-essential dpkg-dev
          debhelper lintian clang libclang-rt-14-dev valgrind clang-format git abigail-tools)

missing=()
for package in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "bootstrap: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "bootstrap: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
