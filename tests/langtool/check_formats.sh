#!/usr/bin/env bash
# The machine-read formats of langtool, read by the programs that consume them: the SARIF
# log must pass the SARIF multitool's validation, by its default rules and by the rules
# of GitHub's code scanning, without an error or a warning, and the DOT graphs must be
# drawn by Graphviz without a complaint, the trees whole, whatever the statements' length.
# Arguments: the tool, the source tree, the SARIF multitool, Graphviz's dot.
set -euo pipefail
tool=$1
source=$2
multitool=$3
dot=$4
fail() { echo "check_formats: $*" >&2; exit 1; }
[ -x "$multitool" ] || fail "no SARIF multitool at '$multitool' (tools/bootstrap.sh test installs it)"
[ -x "$dot" ] || fail "no Graphviz dot at '$dot' (tools/bootstrap.sh test installs graphviz)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/rules/sub" "$work/odd name"
cp "$source/examples/rules/sample.rules" "$work/rules/sample.rules"
printf '[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 1 !\n' >"$work/rules/sub/clean.rules"
printf '[variables]\nx\tv_x\tint8\t{p = 1, p = 2}\n[statements]\nx = "q\\"uote" !\n' \
  >"$work/odd name/quote%.rules"

# Counts how often $2 occurs in $1.
occurrences() {
  local stripped=${1//"$2"/}
  echo $(((${#1} - ${#stripped}) / ${#2}))
}

# SARIF: one run for every file, the unreadable one a notification.
status=0
"$tool" check -q --format sarif "$work/rules" "$work/odd name" "$work/missing.rules" \
  >"$work/log.sarif" || status=$?
[ "$status" -eq 2 ] || fail "check --format sarif exited with $status, not 2"
json=$("$tool" check -q --format json "$work/rules" "$work/odd name" || true)
log=$(cat "$work/log.sarif")
results=$(occurrences "$log" '"ruleId":')
lines=$(occurrences "$json" $'\n')
[ "$results" -eq $((lines + 1)) ] || fail "$results SARIF results for $((lines + 1)) JSON lines"
[ "$(occurrences "$log" '"runs":[{')" -eq 1 ] || fail "not one run"
[[ $log == *'"toolExecutionNotifications":[{"level":"error"'* ]] || fail "no notification"
export DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1 DOTNET_CLI_TELEMETRY_OPTOUT=1
# The multitool runs its arguments through a shell: the list of rule kinds is quoted for it.
# It exits with 0 whatever it finds, so its findings are read from what it prints.
validate() {
  "$multitool" validate --rule-kind '"Sarif;Gh"' "$1" -o "$work/validation.sarif" \
    --log ForceOverwrite 2>&1
}
validation=$(validate "$work/log.sarif") || fail "the multitool failed: $validation"
[[ $validation == *"Analysis completed successfully"* ]] || fail "no validation: $validation"
if [[ $validation == *": error "* || $validation == *": warning "* ]]; then
  fail "the SARIF log is not valid: $validation"
fi
# Every code's rule: the examples of `langtool explain` as files, one log for them all.
mkdir -p "$work/examples"
"$tool" explain --markdown | awk -v dir="$work/examples" '
  /^### / { code = $2 }
  /^```$/ { inside = !inside; next }
  inside { print > (dir "/" code ".rules") }'
"$tool" check -q --format sarif "$work/examples" >"$work/examples.sarif" || true
examples_log=$(cat "$work/examples.sarif")
for file in "$work"/examples/*.rules; do
  code=$(basename "$file" .rules)
  [[ $examples_log == *"{\"id\":\"$code\",\"name\":"* ]] || fail "no rule $code in the log of the examples"
done
validation=$(validate "$work/examples.sarif") || fail "the multitool failed: $validation"
[[ $validation == *"Analysis completed successfully"* ]] || fail "no validation: $validation"
if [[ $validation == *": error "* || $validation == *": warning "* ]]; then
  fail "the SARIF log of the examples is not valid: $validation"
fi
# A log of clean files only, with no rule and no result, is valid too.
"$tool" check -q --format sarif "$work/rules/sub" >"$work/clean.sarif"
validation=$(validate "$work/clean.sarif") || fail "the multitool failed: $validation"
if [[ $validation == *": error "* || $validation == *": warning "* ]]; then
  fail "the SARIF log of a clean file is not valid: $validation"
fi

# The validator itself must be able to fail: a log with a wrong type is refused, and one
# whose rules do not explain themselves fails GitHub's rules.
printf '{"version":"2.1.0","runs":[{"tool":{"driver":{"name":1}}}]}' >"$work/bad.sarif"
refused=$(validate "$work/bad.sarif" || true)
[[ $refused == *": error "* ]] || fail "the validator accepts a broken log: $refused"
printf '%s' '{"version":"2.1.0","runs":[{"tool":{"driver":{"name":"t","rules":[{"id":"1"}]}},"results":[]}]}' \
  >"$work/bare.sarif"
refused=$(validate "$work/bare.sarif" || true)
[[ $refused == *"error GH"* ]] || fail "the validator runs no GitHub rules: $refused"

# DOT: one statement's tree, then every statement of the sample (one is not parsed).
"$tool" expr --format dot 'x > 1 && (y == "a b" || z) ? x = f(y, 1) : x = 0 !' >"$work/expr.dot"
drawn=$("$dot" -Tsvg "$work/expr.dot" 2>&1 >"$work/expr.svg") || fail "dot: $drawn"
[ -z "$drawn" ] || fail "dot complains about expr's graph: $drawn"
graph=$(cat "$work/expr.dot")
svg=$(cat "$work/expr.svg")
nodes=$(occurrences "$graph" ' [label=')
edges=$(occurrences "$graph" ' -> ')
[ "$nodes" -eq 19 ] || fail "$nodes nodes in expr's graph, not 19"
[ "$edges" -eq $((nodes - 1)) ] || fail "$edges edges for $nodes nodes: not a tree"
[ "$(occurrences "$svg" 'class="node"')" -eq "$nodes" ] || fail "dot drew other nodes"
[ "$(occurrences "$svg" 'class="edge"')" -eq "$edges" ] || fail "dot drew other edges"

status=0
"$tool" check -q --explain --format dot "$work/rules" "$work/odd name" >"$work/check.dot" ||
  status=$?
[ "$status" -eq 1 ] || fail "check --explain --format dot exited with $status, not 1"
drawn=$("$dot" -Tsvg "$work/check.dot" 2>&1 >"$work/check.svg") || fail "dot: $drawn"
[ -z "$drawn" ] || fail "dot complains about check's graphs: $drawn"
svg=$(cat "$work/check.svg")
# One graph per file, one cluster per statement: the sample's 10, one each for the others.
[ "$(occurrences "$svg" 'class="graph"')" -eq 3 ] || fail "not one graph per file"
[ "$(occurrences "$svg" 'class="cluster"')" -eq 12 ] || fail "not one cluster per statement"

# A statement of 10^5 characters and a string literal as long are drawn, their labels cut.
long=$(head -c 100000 /dev/zero | tr '\0' a)
printf 'x = %s + "%s" !\n' "$long" "$long" | "$tool" expr --format dot - >"$work/long.dot"
drawn=$("$dot" -Tsvg "$work/long.dot" 2>&1 >"$work/long.svg") || fail "dot: $drawn"
[ -z "$drawn" ] || fail "dot complains about the graph of a long statement: $drawn"
[ "$(occurrences "$(cat "$work/long.svg")" 'class="node"')" -eq 5 ] ||
  fail "dot drew other nodes for the long statement"

# A file that cannot be read is a comment between the graphs, which dot reads past.
status=0
"$tool" check -q --explain --format dot "$work/rules/sub" "$work/missing.rules" "$work/odd name" \
  >"$work/unreadable.dot" || status=$?
[ "$status" -eq 2 ] || fail "check --format dot of an unreadable file exited with $status, not 2"
graph=$(cat "$work/unreadable.dot")
[[ $graph == *$'}\n// '*'missing.rules:1:1: error: 7090 '*$'\ndigraph '* ]] ||
  fail "the unreadable file is not a comment between the graphs: $graph"
drawn=$("$dot" -Tsvg "$work/unreadable.dot" 2>&1 >"$work/unreadable.svg") || fail "dot: $drawn"
[ -z "$drawn" ] || fail "dot complains about the comment of an unreadable file: $drawn"
[ "$(occurrences "$(cat "$work/unreadable.svg")" 'class="graph"')" -eq 2 ] ||
  fail "not one graph per readable file"
