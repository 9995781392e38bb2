#!/usr/bin/env bash
# The shared library exports its API and nothing else: the nine public literal
# patterns are visible, the private one and the operator spellings are not.
set -euo pipefail
library=$1
symbols=$(nm -D --defined-only -C "$library")
status=0
for name in g_emptyReg g_OXNumberWithOutOXReg g_IntegerReg g_FloatReg g_UnsignedIntegerReg \
            g_UnsignedFloatReg g_StringReg g_BooleanReg g_EmptyReg; do
  grep -qE "LanugageV4::${name}(\[abi:cxx11\])?$" <<<"$symbols" || { echo "not exported: $name"; status=1; }
done
for pattern in 'g_OXNumberReg' 'OperatorDefine::' 'Private\b'; do
  if grep -E "$pattern" <<<"$symbols"; then echo "exported but private: $pattern"; status=1; fi
done
exit $status
