#!/usr/bin/env bash
# The completion scripts of `langtool completion bash|zsh|fish` are valid for their
# shell and complete every command of `langtool --help`, every option of each command's
# --help, and the listed values of the options and arguments that take one of a set
# ({a,b,c} in the help). bash and fish are asked for completions as a user's key press
# would; zsh, which completes only in an interactive shell, is read for its argument
# entries. A shell that is not installed is skipped with a word (tools/bootstrap.sh
# installs them).
# Arguments: the tool.
set -euo pipefail
tool=$1
status=0
fail() {
  echo "check_completion: $*" >&2
  status=1
}

help=$("$tool" --help)
commands=$(awk '/^Subcommands:/ {listed = 1; next} listed && NF {print $1}' <<<"$help" | sort)
[ -n "$commands" ] || { echo "check_completion: no commands in langtool --help" >&2; exit 1; }
# The options of a command's --help: -x and --name words at the start of an entry.
options_of() {
  "$tool" "$1" --help | awk '/^Options:/ {listed = 1; next} /^[A-Z]/ {listed = 0}
    listed && $1 ~ /^-/ {n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i]}' |
    sort -u
}
# "OPTION-OR-ARGUMENT VALUE..." for each entry of a command's help that lists its values.
choices_of() {
  "$tool" "$1" --help | sed -n 's/^ *\([^ ]*\) [A-Z]*:{\([^}]*\)}.*/\1 \2/p' |
    sed 's/^[^ ,]*,//' | tr ',' ' '
}
sorted_words() { tr ' ' '\n' | sed '/^$/d' | sort -u; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shell in bash zsh fish; do
  "$tool" completion "$shell" >"$work/$shell" || fail "completion $shell failed"
  if ! command -v "$shell" >/dev/null; then
    echo "check_completion: $shell is not installed; its script is not checked" >&2
    continue
  fi
  "$shell" -n "$work/$shell" || fail "the $shell script is not valid $shell"
done

# bash: what the function offers for the words typed so far.
bash_offers() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           _langtool; printf "%s\n" "${COMPREPLY[@]}"' bash "$work/bash" "$@" | sort -u
}
# fish: its own completion of a command line.
fish_offers() {
  fish -c 'source $argv[1]; complete -C $argv[2]' "$work/fish" "$1" | cut -f1 | sort -u
}
# zsh: the lines of one command's block of the script.
zsh_block() { awk -v name="        $1)" '$0 == name {inside = 1; next}
                                         inside && /^          ;;/ {exit} inside' "$work/zsh"; }

expect_words() {  # SHELL WHAT EXPECTED OFFERED
  local missing
  missing=$(comm -23 <(echo "$3") <(echo "$4"))
  [ -z "$missing" ] || fail "$1 does not offer, for $2: $(echo $missing)"
}

if command -v bash >/dev/null; then
  expect_words bash "the command" "$commands" "$(bash_offers langtool '')"
  for command in $commands; do
    expect_words bash "$command -" "$(options_of "$command")" "$(bash_offers langtool "$command" -)"
    while read -r option values; do
      [ -n "$option" ] || continue
      words=(langtool "$command")
      [[ $option == -* ]] && words+=("$option")
      expect_words bash "$command $option" "$(sorted_words <<<"$values")" \
        "$(bash_offers "${words[@]}" '')"
    done <<<"$(choices_of "$command")"
  done
  # A PATH or FILE argument completes file names.
  touch "$work/sample.rules"
  expect_words bash "check's files" "$work/sample.rules" "$(bash_offers langtool check "$work/sam")"
fi

if command -v fish >/dev/null; then
  expect_words fish "the command" "$commands" "$(fish_offers 'langtool ')"
  for command in $commands; do
    expect_words fish "$command -" "$(options_of "$command")" "$(fish_offers "langtool $command -")"
    while read -r option values; do
      [ -n "$option" ] || continue
      line="langtool $command "
      [[ $option == -* ]] && line+="$option "
      expect_words fish "$command $option" "$(sorted_words <<<"$values")" "$(fish_offers "$line")"
    done <<<"$(choices_of "$command")"
  done
fi

if command -v zsh >/dev/null; then
  for command in $commands; do
    grep -Fq "'$command:" "$work/zsh" || fail "zsh does not list the command $command"
    block=$(zsh_block "$command")
    for option in $(options_of "$command"); do
      grep -Fq "'$option[" <<<"$block" || fail "zsh does not offer $command $option"
    done
    while read -r option values; do
      [ -n "$option" ] || continue
      grep -Fq ":($values)'" <<<"$block" || fail "zsh does not offer the values of $command $option"
    done <<<"$(choices_of "$command")"
  done
fi
exit "$status"
