#!/usr/bin/env bash
# Every ctest example of the README names the build folder (without it, run from
# the checkout's root, ctest finds no test, ends with 0 and leaves Testing/), and
# every "ctest ... -R PATTERN" example selects at least one test of the build folder.
#
#   readme_ctest_examples.sh README BUILD_FOLDER
set -euo pipefail
readme=$1
build=$2
bare=$(grep -noE "(\`|^    )ctest [^\`#]*" "$readme" | grep -vE -- "--test-dir build( |$)" || true)
if [ -n "$bare" ]; then
  printf 'FAILED: README ctest examples without --test-dir build:\n%s\n' "$bare" >&2
  exit 1
fi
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
