#!/usr/bin/env bash
# The launcher beside a kvrsim that is already running: a run that would give
# kvrsim options (KVRSIM_OPTIONS, or Trimwin's known inputs) is refused with
# status 1 and a message, starts no program and leaves that kvrsim serving.
#
#   launcher_running_kvrsim.sh SOURCE_TREE BUILD_FOLDER
set -euo pipefail
root=$1
export KVRXTN_BUILD=$2
private=$(mktemp -d /tmp/kvrxtn-launcher-XXXXXX)
export KVRXTN_REGISTRY=$private/registry KVRXTN_RUNTIME=$private/run
sim=
finish() {
  if [ -n "$sim" ]; then
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -rf "$private"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$KVRXTN_BUILD/sim/kvrsim" </dev/null >"$private/kvrsim.log" 2>&1 &
sim=$!
deadline=$((SECONDS + 30))
until grep -q serving "$private/kvrsim.log"; do
  [ "$SECONDS" -lt "$deadline" ] && kill -0 "$sim" 2>/dev/null || fail "kvrsim did not start: $(cat "$private/kvrsim.log")"
  sleep 0.1
done

cd "$root"
for run in "trimwin" "voltwin --inputs 1048576,-2097152,0,524288"; do
  read -r program options <<<"$run"
  status=0
  KVRSIM_OPTIONS=$options timeout 120 xvfb-run -a scripts/run.sh "$program" </dev/null >"$private/run.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$run: status $status, not 1: $(cat "$private/run.log")"
  grep -q "already running.*would not take" "$private/run.log" || fail "$run: no refusal: $(cat "$private/run.log")"
  ! grep -q " runs in " "$private/run.log" || fail "$run: the program started: $(cat "$private/run.log")"
  kill -0 "$sim" || fail "$run: the running kvrsim ended"
  echo "$run: refused"
done
