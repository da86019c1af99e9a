#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first a plain build,
# then (unless KVRXTN_SKIP_SANITIZE=1) a build with ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

run_suite() {
  local build=$1
  shift
  "$root/scripts/build.sh" "$build" "$@"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
}

run_suite "$root/build"
if [ "${KVRXTN_SKIP_SANITIZE:-0}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build-sanitize" -DKVRXTN_SANITIZE=ON -DKVRXTN_BENCH=OFF
fi
echo "All tests passed."
