#!/usr/bin/env bash
# Runs the voltmeter against the simulated board: installs what is missing,
# builds the two programs, starts kvrsim in the background (real-time pace,
# default settings), opens Voltwin in a fresh working folder and stops kvrsim
# when Voltwin exits.
#
#   scripts/run-voltwin.sh [settings.ini]
#
# Without a settings file Voltwin writes and uses its default one. The working
# folder, build/voltwin-runs/<date>-at-<time>, keeps the settings file, the
# output files (VmxData/) and the logs. KVRXTN_BUILD names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVRXTN_BUILD:-$root/build}

settings=()
if [ $# -gt 0 ]; then
  settings=("$(realpath -m -- "$1")")
fi

"$root/scripts/install-deps.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Voltwin needs a graphical session (or run this script under xvfb-run -a)." >&2
  exit 1
fi
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target Voltwin kvrsim

work="$build/voltwin-runs/$(date +%Y-%m-%d-at-%H-%M-%S)"
mkdir -p "$work"
cd "$work"

"$build/sim/kvrsim" </dev/null >kvrsim.log 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q "serving" kvrsim.log && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "serving" kvrsim.log; then
  if grep -q "already served" kvrsim.log; then
    echo "Using the simulated board that is already running."
  else
    cat kvrsim.log >&2
    echo "The simulated board did not start." >&2
    exit 1
  fi
fi

echo "Voltwin runs in $work"
"$build/VMX/voltwin/Voltwin" "${settings[@]}"
