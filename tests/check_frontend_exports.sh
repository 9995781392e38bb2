#!/usr/bin/env bash
# The front end's shared library exports its namespace LanguageFrontend, and the standard
# templates instantiated over its types, and nothing else: no copy of the base library's
# symbols (a program would then hold two of its tables), no symbol of another library it
# was linked with, nothing from an anonymous namespace and no name that only its sources
# and private headers know. Arguments: the library, the folder of its public headers.
set -euo pipefail
library=$1
public_headers=$2
mangled=$(nm -D --defined-only "$library" | awk '{print $NF}')
symbols=$(c++filt <<<"$mangled")
status=0

# What a caller finds: the whole check, one statement, the editor's document, the pieces a
# compiler stage reads rule files with, and the record of a diagnostic.
for name in 'CheckRules' 'ExplainStatement' 'CollectRecord' 'Analyse' 'DocumentText::DocumentText' \
            'ReadRuleFile' 'Lex' 'Parse' 'SymbolTable::SymbolTable' 'LevelWord'; do
  grep -qE "^LanguageFrontend::${name}(\[abi:cxx11\])?\(" <<<"$symbols" ||
    { echo "not exported: LanguageFrontend::$name"; status=1; }
done

# By mangled prefix, as the packages' symbols file takes them: the front end's namespace
# (with its typeinfo, vtables, guard variables and local statics) and the standard
# library's templates (std:: and __gnu_cxx::).
foreign=$(grep -Ev '^_Z(GV)?Z?(T[ISV])?N?K?(16LanguageFrontend|St|9__gnu_cxx)' <<<"$mangled" || true)
if [ -n "$foreign" ]; then
  echo "exported outside the front end's namespace:"
  c++filt <<<"$foreign"
  status=1
fi

anonymous=$(grep -F '(anonymous namespace)' <<<"$symbols" || true)
if [ -n "$anonymous" ]; then
  echo "exported from an anonymous namespace:"
  echo "$anonymous"
  status=1
fi

# Every name of the namespace that an exported symbol holds, in its own name or as a
# template argument, is one the public headers spell.
known=$(cat "$public_headers"/*.h | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u)
used=$(grep -oE 'LanguageFrontend::[A-Za-z_][A-Za-z0-9_]*' <<<"$symbols" | sed 's/^LanguageFrontend:://' |
       sort -u)
private=$(comm -23 <(echo "$used") <(echo "$known"))
if [ -n "$private" ]; then
  echo "exported but not in $public_headers:" $private
  status=1
fi
exit $status
