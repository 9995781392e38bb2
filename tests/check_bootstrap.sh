#!/usr/bin/env bash
# What each set of tools/bootstrap.sh installs on a machine that has none of it: `build`
# the build's packages alone, with no test tool, no Node.js and no npm package; `test`
# those and the tests' packages, Node.js and npm, and the SARIF validator from npm. The
# machine is stood in for by stubs on a PATH of their own: dpkg-query finds no package,
# apt-get and npm record what they are asked for, and "installing" npm puts its stub in
# place. Arguments: the bootstrap script, a scratch directory.
set -euo pipefail
bootstrap=$1
work=$2
rm -rf "$work"
status=0
fail() {
  echo "check_bootstrap: $*" >&2
  status=1
}

# Runs the bootstrap with argument $1 on a fresh stub machine below $work/$1.
run_bootstrap() {
  local machine=$work/$1 tool
  mkdir -p "$machine/bin"
  for tool in env id sed chmod cat mkdir touch; do
    ln -s "$(command -v "$tool")" "$machine/bin/$tool"
  done
  cat >"$machine/bin/dpkg-query" <<'STUB'
#!/bin/bash
exit 1
STUB
  cat >"$machine/bin/sudo" <<'STUB'
#!/bin/bash
exec "$@"
STUB
  cat >"$machine/bin/apt-get" <<STUB
#!/bin/bash
echo "\$*" >>"$machine/apt-get.log"
case " \$* " in *" npm "*)
  printf '#!/bin/bash\necho "\$*" >>"%s"\nmkdir -p "%s/prefix/node_modules/@microsoft/sarif-multitool-linux"\ntouch "%s/prefix/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"\n' \
    "$machine/npm.log" "$machine" "$machine" >"$machine/bin/npm"
  chmod +x "$machine/bin/npm" ;;
esac
STUB
  chmod +x "$machine/bin/dpkg-query" "$machine/bin/sudo" "$machine/bin/apt-get"
  if ! PATH=$machine/bin BOOTSTRAP_NPM_PREFIX=$machine/prefix "$BASH" "$bootstrap" "$1" \
         >"$machine/output" 2>&1; then
    fail "bootstrap $1 failed: $(cat "$machine/output")"
  fi
}

# The packages of the apt-get install call that machine $1 saw, one a line, sorted.
installed() {
  local log=$work/$1/apt-get.log line
  [ -f "$log" ] || return 0
  while IFS= read -r line; do
    if [[ $line == "install "* ]]; then
      tr ' ' '\n' <<<"${line#install }" | { grep -v '^-' || true; }
    fi
  done <"$log" | sort
}

run_bootstrap build
run_bootstrap test
build_set=$(installed build)
test_set=$(installed test)
[ -n "$build_set" ] || fail "build installed nothing"
for package in g++ cmake make libmbedtls-dev libcli11-dev nlohmann-json3-dev; do
  grep -Fqx -- "$package" <<<"$build_set" || fail "build does not install $package"
done
for package in nodejs npm googletest libgtest-dev valgrind lintian neovim clang; do
  if grep -Fqx -- "$package" <<<"$build_set"; then fail "build installs $package"; fi
  grep -Fqx -- "$package" <<<"$test_set" || fail "test does not install $package"
done
[ ! -e "$work/build/npm.log" ] || fail "build ran npm: $(cat "$work/build/npm.log")"
# Everything build installs, test installs too.
extra=$(comm -23 <(echo "$build_set") <(echo "$test_set"))
[ -z "$extra" ] || fail "test leaves out what build installs: $extra"
grep -Fq "@microsoft/sarif-multitool@" "$work/test/npm.log" 2>/dev/null ||
  fail "test did not install the SARIF validator from npm"
exit $status
