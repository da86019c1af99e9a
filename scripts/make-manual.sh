#!/usr/bin/env bash
# Makes the user manual PDF from its text source with groff (-ms macros):
#   scripts/make-manual.sh [source.md [output.pdf]]
# The source is a small subset of Markdown: "# " title, "## " and "### "
# headings, paragraphs, "- " items, four-blank-indented examples, **bold**
# and `code`. An output that would differ only in its dates is left as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source=${1:-"$root/data/Docs/KVR4TN User Manual.md"}
output=${2:-"${source%.md}.pdf"}

to_ms() {
    awk '
    function inline(s) {
        gsub(/\\/, "\\e", s)
        while (match(s, /\*\*[^*]+\*\*/)) s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 2, RLENGTH - 4) "\\fP" substr(s, RSTART + RLENGTH)
        while (match(s, /`[^`]+`/)) s = substr(s, 1, RSTART - 1) "\\f(CW" substr(s, RSTART + 1, RLENGTH - 2) "\\fP" substr(s, RSTART + RLENGTH)
        if (s ~ /^[.\047]/) s = "\\&" s
        return s
    }
    function close_example() { if (example) { print ".DE"; example = 0 } }
    BEGIN { print ".nr PS 11"; print ".nr VS 14"; print ".ds CH"; print ".ds CF - \\\\n% -" }
    /^# /   { close_example(); print ".TL"; print inline(substr($0, 3)); print ".AU"; print "KVRxTN acquisition software"; next }
    /^## /  { close_example(); print ".NH 1"; print inline(substr($0, 4)); next }
    /^### / { close_example(); print ".NH 2"; print inline(substr($0, 5)); next }
    /^    / { if (!example) { print ".DS L"; print ".ft CW"; print ".ps 8"; example = 1 }
              line = substr($0, 5); gsub(/\\/, "\\e", line); print "\\&" line; next }
    /^- /   { close_example(); print ".IP \\(bu 2"; print inline(substr($0, 3)); next }
    /^$/    { close_example(); paragraph = 1; next }
    /^  /   { print inline(substr($0, 3)); next }
            { if (paragraph) { print ".PP"; paragraph = 0 } print inline($0) }
    END { close_example() }
    ' "$1"
}

# The PDF with its creation and change dates left out.
undated() {
    LC_ALL=C sed -E 's/\(D:[0-9]{14}[^)]*\)/(D:)/g' "$1"
}

to_ms "$source" | groff -ms -Tpdf -dpaper=a4 -P-pa4 > "$output.tmp"
if [ -f "$output" ] && cmp -s <(undated "$output") <(undated "$output.tmp"); then
    rm "$output.tmp"
    echo "$output is up to date (only its dates would change)"
else
    mv "$output.tmp" "$output"
    echo "Wrote $output"
fi
