#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Works as root or through sudo on a bare Debian 12 machine.
set -euo pipefail

# g++, cmake, make: the build. libmbedtls-dev: SHA-1. googletest, libgtest-dev, libgmock-dev:
# the suites. libbenchmark-dev: bench/. libcli11-dev: langtool's command line.
# libtomlplusplus-dev: the langtool.toml files of langtool check.
# nlohmann-json3-dev: the messages of langtool lsp. neovim: the editor that tests langtool
# lsp as its client. locales: the comma-locale tests. pkg-config: the package test's
# pkg-config consumer. build-essential,
# dpkg-dev, debhelper: dpkg-buildpackage builds the Debian packages from debian/ (the
# package test). lintian: the package test checks those packages. clang, libclang-rt-14-dev:
# the libFuzzer targets. valgrind: the leak runs. clang-format: the layout check. git: the
# source checks list the tracked files. abigail-tools: the ABI checks against
# abi/liblanguage.abi and abi/liblanguage-frontend.abi. graphviz: the langtool_formats
# test draws langtool's DOT output. zsh, fish: the langtool_completion test checks the
# completion scripts with the shells they are for.
# nodejs and npm (when no npm is on the path; a Node.js from elsewhere brings its own):
# the SARIF validator of that test (below).
packages=(g++ cmake make pkg-config locales libmbedtls-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev libcli11-dev libtomlplusplus-dev nlohmann-json3-dev neovim
          build-essential dpkg-dev debhelper lintian clang libclang-rt-14-dev valgrind
          clang-format git abigail-tools graphviz zsh fish)

# The SARIF validator goes into a place of its own, where the build looks for it (the
# same path is in tools/langtool/CMakeLists.txt), so the tests find it without a network.
npm_prefix=/usr/local/lib/liblanguage-npm
sarif_multitool=@microsoft/sarif-multitool@5.7.0
sarif_program=$npm_prefix/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool

missing=()
for package in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$package")
  fi
done
command -v npm >/dev/null || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && [ -x "$sarif_program" ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "bootstrap: need root or sudo to install: ${missing[*]} $sarif_multitool" >&2; exit 1; }
  as_root=(sudo)
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ! -x "$sarif_program" ]; then
  echo "bootstrap: installing $sarif_multitool into $npm_prefix"
  "${as_root[@]}" npm install --no-audit --no-fund --prefix "$npm_prefix" "$sarif_multitool"
  # npm leaves the package's install script unrun, and that script is what makes the
  # program executable; everyone may run it, as the tests need not run as root.
  "${as_root[@]}" chmod a+x "$sarif_program"
fi
