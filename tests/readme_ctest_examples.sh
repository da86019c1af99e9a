#!/usr/bin/env bash
# Every "ctest ... -R PATTERN" example of the README selects at least one test
# of the build folder.
#
#   readme_ctest_examples.sh README BUILD_FOLDER
set -euo pipefail
readme=$1
build=$2
count=0
while IFS= read -r pattern; do
  pattern=${pattern#\'}
  pattern=${pattern%\'}
  selected=$(ctest --test-dir "$build" -N -R "$pattern" | sed -n 's/^Total Tests: //p')
  if [ "${selected:-0}" -eq 0 ]; then
    echo "FAILED: the README's ctest -R '$pattern' selects no test" >&2
    exit 1
  fi
  echo "ctest -R '$pattern': $selected tests"
  count=$((count + 1))
done < <(grep -oE "ctest [^\`#]*-R ('[^']*'|[^ \`]+)" "$readme" | sed -E "s/.* -R //")
[ "$count" -gt 0 ] || { echo "FAILED: no ctest -R example found in $readme" >&2; exit 1; }
