#!/usr/bin/env bash
# Fails when a public declaration of include/*.h has no comment. Operations (every
# declaration with a parameter list), exported objects and types (class, struct, enum,
# using) are documented by a comment directly above them, by a comment on their own
# line, or as one of a group: a run of declarations without a blank line whose first
# one has the comment above it (overloads and getters of one kind). A destructor always
# needs its own comment, since it says what the object owns. Deleted operations and
# everything under private: are left out. Argument: the source tree (default: this repo).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

status=0
for header in "$root"/include/*.h; do
  awk -v file="include/$(basename "$header")" '
    function report(what) {
      printf "%s:%d: %s has no comment\n", file, start_line, what > "/dev/stderr"
      failed = 1
    }
    # Judges one complete declaration, collected in `text`.
    function judge(text,    name) {
      if (text ~ /= *delete *;/) return
      if (text ~ /^(namespace|#|}|template)/) return
      if (text ~ /^(class|struct) [A-Za-z_0-9]+ *;$/) return  # forward declaration
      operation = index(text, "(") > 0
      type = text ~ /^(class|struct|enum|using)[ (]/
      object = text ~ /(^| )extern /
      if (!operation && !type && !object) return  # data member, enumerator, brace
      if (start_commented) return
      if (text ~ /~[A-Za-z_0-9]+ *\(/) {
        report("destructor")
        return
      }
      if (start_grouped) return
      name = text
      sub(/\(.*/, "", name)
      report("\"" name "\"")
    }
    BEGIN { comment = 0; grouped = 0; hidden = 0; depth = 0; collecting = 0 }
    {
      line = $0
      sub(/^[ \t]+/, "", line)
      if (!collecting) {
        if (line == "") { comment = 0; grouped = 0; next }
        if (line ~ /^\/\//) { comment = 1; next }
        if (line ~ /^(public|protected):/) { hidden = 0; comment = 0; grouped = 0; next }
        if (line ~ /^private:/) { hidden = 1; next }
        if (line ~ /^}/) { hidden = 0; comment = 0; grouped = 0; next }
        if (line ~ /^#/) next
        if (hidden) next
        collecting = 1; text = ""; depth = 0; start_line = NR
        start_commented = comment || line ~ /\/\/ /
        start_grouped = grouped
      }
      code = line
      sub(/ *\/\/.*/, "", code)
      if (code ~ /\/\/ /) start_commented = 1
      text = (text == "" ? code : text " " code)
      opened = gsub(/\(/, "(", code); closed = gsub(/\)/, ")", code)
      depth += opened - closed
      if (depth <= 0 && code ~ /[;{]$/) {
        collecting = 0
        judge(text)
        # The next declaration joins the group of this one unless a blank line intervenes;
        # a declaration without any comment starts no group.
        grouped = start_commented || start_grouped
        comment = 0
      }
    }
    END { exit failed }
  ' "$header" || status=1
done
[ "$status" -eq 0 ] && echo "header docs: every public declaration has its comment"
exit "$status"
