#!/usr/bin/env bash
# Checks a shared library's export surface: the defined dynamic symbols are
# exactly the names of the export list, and the library carries a SONAME.
#   check_symbols.sh <library> <exports list> <count>
set -euo pipefail
library=$1
exports=$2
count=$3
want=$(grep -E '^[A-Za-z_]' "$exports" | sed 's/@.*//' | LC_ALL=C sort)
[ "$(wc -l <<<"$want")" -eq "$count" ] || { echo "$exports lists $(wc -l <<<"$want") names, not $count"; exit 1; }
have=$(nm -D --defined-only "$library" | awk '{print $NF}' | LC_ALL=C sort)
if [ "$want" != "$have" ]; then
  echo "exports of $library differ from $exports (< wanted, > exported):"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi
grep -q '(SONAME)' <<<"$(readelf -d "$library")" || { echo "$library has no SONAME"; exit 1; }
echo "$library exports exactly the $count names of $(basename "$exports")"
