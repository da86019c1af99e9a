#!/usr/bin/env bash
# Checks a Windows DLL's export and import tables: it names itself <name>.dll,
# exports exactly the decorated standard-call names _<name>@<bytes> of the
# export list, and imports only the operating system's own libraries.
#   check_dll.sh <objdump> <dll> <exports list> <count>
set -euo pipefail
objdump=$1
dll=$2
exports=$3
count=$4
table=$("$objdump" -p "$dll")
name=$(basename "$dll")
grep -Eq "^Name[[:space:]]+[0-9a-f]+ $name\$" <<<"$table" || { echo "$dll does not name itself $name"; exit 1; }
want=$(grep -E '^[A-Za-z_]' "$exports" | sed 's/^/_/' | LC_ALL=C sort)
[ "$(wc -l <<<"$want")" -eq "$count" ] || { echo "$exports lists $(wc -l <<<"$want") names, not $count"; exit 1; }
have=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | LC_ALL=C sort)
if [ "$want" != "$have" ]; then
  echo "exports of $dll differ from $exports (< wanted, > exported):"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table")
for import in $imports; do
  case "${import,,}" in
    kernel32.dll | msvcrt.dll | advapi32.dll | ntdll.dll) ;;
    *) echo "$dll imports $import, which is not a system library"; exit 1 ;;
  esac
done
echo "$dll exports exactly the $count decorated names of $(basename "$exports"); imports: ${imports//$'\n'/ }"
