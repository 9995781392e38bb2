#!/usr/bin/env bash
# Fails when a subsystem reaches up without saying why. The subsystems, bottom to top:
# values; diagnostics and text (each on values); tokens (on text); trees (on tokens and
# values); declarations (on all of them); and the rule-file front end (src/frontend/, its
# headers in include/frontend/), a library of its own on all of the library. A source in src/<subsystem>/ and a public
# header may use its own subsystem and those below it. Two public headers serve several
# subsystems, one part each: CommonMethod.h and StringUtil.h. Their "// ---- Title ----"
# sections are mapped to subsystems below, and each use of one of their operations
# (CCommonMethod::Name, CStringUtil::Name, replace_all, the g_...Reg patterns) is
# checked against the section that declares it.
# An upward include or use is allowed when it, or the line above it, carries a comment
# "Reaches up to <subsystem>: <why>". Argument: the source tree (default: this repo).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# What each subsystem may use besides itself.
below() {
  case $1 in
    values) echo "" ;;
    diagnostics | text) echo "values" ;;
    tokens) echo "text values" ;;
    trees) echo "tokens text values" ;;
    declarations) echo "trees tokens text diagnostics values" ;;
    frontend) echo "declarations trees tokens text diagnostics values" ;;
    *) return 1 ;;
  esac
}

# The subsystem of each public header.
header_owner() {
  case $1 in
    BasicData.h | CommonMethod.h | StringUtil.h) echo values ;;
    Log.h | LogInfo.h | Version.h | ErrorCodes.h | ErrorCodes.def) echo diagnostics ;;
    Token.h | Operator.h) echo tokens ;;
    SyntaxTreeNode.h | SyntaxTreeVistor.h) echo trees ;;
    LanguageObject.h | ValueDesObject.h | FuncDesObject.h | InputTxt.h) echo declarations ;;
    language_export.h) echo any ;;  # generated export macro, used by every header
    *) return 1 ;;
  esac
}

# The subsystem of each section of the shared headers.
section_owner() {
  case $1 in
    "Literal patterns, compiled once at load time" | "Literal recognition" | "Numeric parsing" | \
      "Data types and type rules" | "Value printing" | "Literal conversion and range checks")
      echo values ;;
    "Error codes and messages") echo diagnostics ;;
    "String manipulation" | "Encodings" | "Trimming, quoting and splitting" | \
      "Byte buffers, Base64, SHA-1, byte order" | "Byte helpers at namespace level")
      echo text ;;
    "Operator codes") echo tokens ;;
    "Naming rule" | "Call binding" | "Operator type rules") echo declarations ;;
    *) return 1 ;;
  esac
}

status=0
problem() {
  echo "layering: $*" >&2
  status=1
}

allowed() {  # allowed FROM TO
  [ "$2" = any ] || [ "$1" = "$2" ] || [[ " $(below "$1") " == *" $2 "* ]]
}

# True when line $2 of file $1, or the line above it, explains the upward step.
explained() {
  local file=$1 line=$2
  grep -q '//.*Reaches up to [a-z]*:' <<<"$(sed -n "$((line > 1 ? line - 1 : 1)),${line}p" "$file")"
}

# Operation name -> subsystem, from the sections of the shared headers.
declare -A operation_owner=()
for header in include/CommonMethod.h include/StringUtil.h; do
  section=""
  while IFS= read -r text; do
    if [[ $text =~ ^[[:space:]]*//\ ----\ (.*)\ ----$ ]]; then
      section=${BASH_REMATCH[1]}
      section_owner "$section" >/dev/null ||
        problem "$header: section \"$section\" belongs to no subsystem (add it to $0)"
      continue
    fi
    [[ $text =~ ^[[:space:]]*// ]] && continue
    name=""
    if [[ $text =~ extern\ const\ std::regex\ (g_[A-Za-z0-9_]+) ]]; then
      name=${BASH_REMATCH[1]}
    elif [[ $text =~ (static|LANGUAGE_EXPORT)\ .*[^A-Za-z0-9_]([A-Za-z_][A-Za-z0-9_]*)\( ]]; then
      name=${BASH_REMATCH[2]}
    fi
    [ -n "$name" ] || continue
    if [ -z "$section" ]; then
      problem "$header: $name is declared before any \"// ---- Title ----\" section"
      continue
    fi
    owner=$(section_owner "$section" || echo unknown)
    if [ -n "${operation_owner[$name]:-}" ] && [ "${operation_owner[$name]}" != "$owner" ]; then
      problem "$header: $name is declared in sections of two subsystems"
    fi
    operation_owner[$name]=$owner
  done <"$header"
done

check_include() {  # FILE LINE FROM INCLUDED DIR
  local file=$1 line=$2 from=$3 included=$4 dir=$5 to
  if [[ $included == frontend/* ]] && { [ -f "include/$included" ] || [ "$included" = frontend/frontend_export.h ]; }; then
    to=frontend
  elif [[ $included == */* ]]; then
    to=${included%%/*}
    [ -f "src/$included" ] || { problem "$file:$line: no private header src/$included"; return; }
  elif [ -n "$dir" ] && [ -f "$dir/$included" ]; then
    to=$from
  elif to=$(header_owner "$included"); then
    :
  else
    problem "$file:$line: \"$included\" belongs to no subsystem (add it to $0)"
    return
  fi
  if ! allowed "$from" "$to" && ! explained "$file" "$line"; then
    problem "$file:$line: $from includes $included of $to, above it, without a comment" \
            "\"// Reaches up to $to: <why>\""
  fi
}

check_uses() {  # FILE FROM
  local file=$1 from=$2 line name to
  while IFS=: read -r line name; do
    name=${name#CCommonMethod::}
    name=${name#CStringUtil::}
    to=${operation_owner[$name]:-}
    if [ -z "$to" ] && [[ $name == g_* ]]; then
      continue  # a pattern of the implementation, not of the public headers
    elif [ -z "$to" ]; then
      problem "$file:$line: $name is declared in no section of CommonMethod.h or StringUtil.h"
    elif ! allowed "$from" "$to" && ! explained "$file" "$line"; then
      problem "$file:$line: $from uses $name of $to, above it, without a comment" \
              "\"// Reaches up to $to: <why>\""
    fi
  done < <(sed -e 's|//.*||' "$file" |
           grep -noE 'C(CommonMethod|StringUtil)::[A-Za-z_][A-Za-z0-9_]*|\breplace_all\b|\bg_[A-Za-z0-9_]+Reg\b' |
           sort -u)
}

check_file() {  # FILE FROM DIR
  local file=$1 from=$2 dir=$3 line included
  while IFS=: read -r line included; do
    included=${included#*\"}
    included=${included%%\"*}
    check_include "$file" "$line" "$from" "$included" "$dir"
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
}

count=0
for dir in src/*/; do
  dir=${dir%/}
  subsystem=${dir#src/}
  below "$subsystem" >/dev/null || { problem "$dir is no subsystem"; continue; }
  for file in "$dir"/*.cpp "$dir"/*.h; do
    [ -f "$file" ] || continue
    count=$((count + 1))
    check_file "$file" "$subsystem" "$dir"
    check_uses "$file" "$subsystem"
  done
done
for file in include/frontend/*.h; do
  count=$((count + 1))
  check_file "$file" frontend ""
done
for file in include/*.h; do
  count=$((count + 1))
  if ! from=$(header_owner "$(basename "$file")"); then
    problem "$file belongs to no subsystem (add it to $0)"
    continue
  fi
  check_file "$file" "$from" ""
done
[ "$status" -eq 0 ] && echo "layering: $count files keep to their subsystems"
exit "$status"
