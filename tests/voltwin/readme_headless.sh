#!/usr/bin/env bash
# The README's headless way to run the voltmeter, exactly as written:
#
#   xvfb-run -a scripts/run.sh voltwin
#
# run from the source tree with the test's build folder. The test answers the
# two start-up boxes as a user does (Return on each), presses Run, waits for
# the readings to update (rows in the output file), ends Voltwin with Ctrl+Q
# and expects the recipe to end with status 0.
#
#   readme_headless.sh SOURCE_TREE BUILD_FOLDER
set -euo pipefail
root=$1
export KVRXTN_BUILD=$2
private=$(mktemp -d /tmp/kvrxtn-headless-XXXXXX)
export KVRXTN_REGISTRY=$private/registry KVRXTN_RUNTIME=$private/run
recipe=
finish() {
  [ -n "$recipe" ] && kill "$recipe" 2>/dev/null || true
  rm -rf "$private"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  cat "$private/recipe.log" >&2 || true
  exit 1
}
# Polls a command until it succeeds; fails once $1 seconds have passed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

cd "$root"
timeout 240 xvfb-run -a scripts/run.sh voltwin >"$private/recipe.log" 2>&1 &
recipe=$!

# The Voltwin that the recipe started: the one whose environment names this test's runtime folder.
voltwin=
find_voltwin() {
  for comm in /proc/[0-9]*/comm; do
    [ "$(cat "$comm" 2>/dev/null)" = Voltwin ] || continue
    local pid=${comm#/proc/}
    pid=${pid%/comm}
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "KVRXTN_RUNTIME=$KVRXTN_RUNTIME"; then
      voltwin=$pid
      return 0
    fi
  done
  return 1
}
wait_for 180 find_voltwin || fail "Voltwin did not start"
# Its display, to drive it.
eval "$(tr '\0' '\n' <"/proc/$voltwin/environ" | grep -E '^(DISPLAY|XAUTHORITY)=' | sed 's/^/export /')"
work=$(readlink "/proc/$voltwin/cwd")

box='^KVRxTN Digital Volt Meter$'
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
for answer in first second; do
  wait_for 30 visible "$box" || fail "no $answer start-up box"
  window=$(xdotool search --onlyvisible --name "$box" | head -1)
  xdotool windowactivate --sync "$window" key Return
  wait_for 30 bash -c "! xdotool search --onlyvisible --name '$box' | grep -qx '$window'" || fail "the $answer box stays"
done

wait_for 30 visible '^USB VMX VmxSetupDefault.ini - Stopped$' || fail "no main dialog"
main=$(xdotool search --onlyvisible --name '^USB VMX' | head -1)
xdotool windowactivate --sync "$main" key ctrl+r
rows() { cat "$work"/VmxData/*.asc 2>/dev/null | grep -vc '^#' || true; }
wait_for 30 bash -c "[ \$(cat '$work'/VmxData/*.asc 2>/dev/null | grep -vc '^#') -ge 3 ]" || fail "readings do not update"
# Ctrl+Q ends Voltwin, the recipe with it, and xvfb-run then takes its X server
# down, possibly while xdotool is still connected: xdotool's own status tells
# nothing about the program, the recipe's status does.
xdotool windowactivate --sync "$main" key ctrl+q || true
wait_for 60 bash -c "! kill -0 $voltwin 2>/dev/null" || fail "Voltwin does not end after Ctrl+Q"
status=0
wait "$recipe" || status=$?
recipe=
[ "$status" -eq 0 ] || fail "the recipe ended with status $status"
echo "readings updated $(rows) times; the recipe ended with status 0"
