#!/usr/bin/env bash
# The manual page of langtool describes exactly the commands that `langtool --help`
# lists, gives every long option that each command's --help lists an entry of its own
# (.TP) among that command's, and names every output format. A command, option or format
# added to the tool without its description in docs/langtool.1.in fails here, and so does
# markup that groff warns of.
# Arguments: the tool, the configured manual page.
set -euo pipefail
tool=$1
page=$2

# Commands in the tool's help: the first word of each line below "Subcommands:".
help=$("$tool" --help)
tool_commands=$(awk '/^Subcommands:/ {listed = 1; next} listed && NF {print $1}' <<<"$help" | sort)
[ -n "$tool_commands" ] || { echo "check_manpage: no commands in langtool --help" >&2; exit 1; }

# Commands in the page: the first word of each entry (.TP, then the entry's line) of the
# COMMANDS section; the entries whose word starts with a dash are a command's options.
text=$(cat "$page")
page_commands=$(awk '
  /^\.SH/ { in_commands = ($2 == "COMMANDS"); next }
  in_commands && previous == ".TP" { word = $2; gsub(/"/, "", word); if (word !~ /^\\-/) print word }
  { previous = $1 }' <<<"$text" | sort)

status=0
if [ "$tool_commands" != "$page_commands" ]; then
  echo "check_manpage: commands differ (< langtool --help, > $page):" >&2
  diff <(echo "$tool_commands") <(echo "$page_commands") >&2 || true
  status=1
fi

# groff's warnings of every kind: an unknown macro, a font or escape it does not know, a
# line it cannot fill.
markup_warnings=$(groff -ww -z -man -Tutf8 "$page" 2>&1 >/dev/null)
if [ -n "$markup_warnings" ]; then
  echo "check_manpage: groff warns of $page:" >&2
  echo "$markup_warnings" >&2
  status=1
fi

# Options: every --name of a command's help but --help, as \-\-name in an entry of that
# command's list, that is the line after a .TP whose word starts with a dash, below the
# command's own entry. An option named only inside another's paragraph runs into it in
# the formatted page.
option_entries=$(awk '
  /^\.SH/ { in_commands = ($2 == "COMMANDS"); next }
  in_commands && previous == ".TP" {
    word = $2; gsub(/"/, "", word)
    if (word !~ /^\\-/) command = word
    else { line = $0; gsub(/\\/, "", line); print command ":" line }
  }
  { previous = $1 }' <<<"$text")
for command in $tool_commands; do
  command_help=$("$tool" "$command" --help)
  options=$({ grep -oE '(^|[ ,])--[a-z][a-z-]*' <<<"$command_help" || true; } | sed 's/^[ ,]//' | sort -u)
  for option in $options; do
    [ "$option" = --help ] && continue
    if ! grep -Eq -- "^$command:(.*[^a-z-])?$option([^a-z-]|\$)" <<<"$option_entries"; then
      echo "check_manpage: $command's option $option has no entry (.TP) of its own in $page" >&2
      status=1
    fi
  done
done

# Formats: each name a command's --format takes, in bold (.B or .BR NAME) in that command's
# --format item in the page, so a new output format cannot go undescribed.
for command in $tool_commands; do
  formats=$("$tool" "$command" --help | sed -n 's/^ *--format [A-Z]*:{\([^}]*\)}.*/\1/p' | tr , ' ')
  [ -n "$formats" ] || continue
  described=$(awk -v command="$command" '
    /^\.SH/ { in_commands = ($2 == "COMMANDS"); next }
    in_commands && previous == ".TP" {
      word = $2; gsub(/"/, "", word)
      if (word !~ /^\\-/) in_command = (word == command)
      in_format = in_command && $0 ~ /^\.BI \\-\\-format /
    }
    in_format && ($1 == ".B" || $1 == ".BR") { print $2 }
    { previous = $1 }' <<<"$text")
  for format in $formats; do
    if ! grep -qx -- "$format" <<<"$described"; then
      echo "check_manpage: $command's --format $format is not described in $page" >&2
      status=1
    fi
  done
done
exit $status
