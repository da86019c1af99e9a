#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz and runs them:
#   scripts/fuzz.sh [target|all] [seconds per target]     (defaults: all, 60)
# Each target grows its corpus in build-fuzz/corpus/<target>, starting from the
# seeds in fuzz/seeds/<target>; a crash leaves its input in build-fuzz/crashes/<target>/
# and makes the script fail. Each target runs in build-fuzz/work/<target>, where the
# library's logs (acq/qnkvrxtn_log.cpp: QNDAT.ERR, QnKvrXtn.err, QnKvrXtnT.err) are
# links to /dev/null and its messages on standard output are dropped (-close_fd_mask=1),
# so that a long run fills no disk and libFuzzer's and the sanitizers' reports
# (standard error) stay readable. KVRXTN_FUZZ_BUILD names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${KVRXTN_FUZZ_BUILD:-$root/build-fuzz}")
which=${1:-all}
seconds=${2:-60}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DKVRXTN_FUZZ=ON -DKVRXTN_SANITIZE=ON -DKVRXTN_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

if [ "$which" = all ]; then
  mapfile -t targets < "$build/fuzz/targets.txt"
else
  grep -qx "$which" "$build/fuzz/targets.txt" || { echo "no fuzz target $which; known: $(tr '\n' ' ' < "$build/fuzz/targets.txt")" >&2; exit 2; }
  targets=("$which")
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  work=$build/work/$target
  mkdir -p "$corpus" "$crashes" "$work"
  for log in QNDAT.ERR QnKvrXtn.err QnKvrXtnT.err; do ln -sfn /dev/null "$work/$log"; done
  seeds=()
  [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
  echo "== $target for ${seconds}s"
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}")
done
