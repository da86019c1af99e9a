#!/usr/bin/env bash
# Runs one of the programs against the simulated board: installs what is
# missing, builds the program and kvrsim, starts kvrsim in the background
# (real-time pace), opens the program in a fresh working folder and stops
# kvrsim when the program exits.
#
#   scripts/run.sh PROGRAM [program arguments...]
#
#   voltwin [settings.ini]   the voltmeter
#   trimwin [settings.ini]   the calibration program; the board starts with
#                            known inputs (1, -2, 3 and 0.5 V at the default slope)
#   plotwin [file.asc]       the data viewer; needs no board. Without a file it
#                            opens a generated demo scan of five minutes at 500
#                            samples per second ("Rawtext-500-Data.asc", the file
#                            it opens by default from its working folder)
#   gpstune                  the GPS sensor editor against the simulated GPS
#                            sensor (gpssim) on COM5, with a registry store and a
#                            fresh profile ("Port" 5) in the working folder;
#                            GPSSIM_OPTIONS adds options of gpssim
#
# KVRSIM_OPTIONS adds options of kvrsim (for example "--inputs 1048576,2097152");
# see build/sim/kvrsim --help. While the program runs, lines typed here (or
# written into the working folder's kvrsim.console) go to kvrsim's console,
# for example "inputs 2097152,0,0,0" to apply another known input. A kvrsim
# already running is used as it is, without that console; with options (those
# of KVRSIM_OPTIONS, or trimwin's known inputs) the script refuses it. The working
# folder, build/<program>-runs/<date>-at-<time>, keeps the settings, output
# files and logs. KVRXTN_BUILD names another build folder. Without a window
# manager on the display (a bare xvfb-run), openbox is started for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVRXTN_BUILD:-$root/build}

usage() {
  echo "usage: scripts/run.sh voltwin|trimwin [settings.ini] | plotwin [file.asc] | gpstune" >&2
  exit 2
}
[ $# -ge 1 ] || usage
program=$1
shift

# One case per program: its target, its path in the build folder, the other
# targets it needs and the simulator options it starts with.
sim_options=()
needs=(kvrsim)
case "$program" in
  voltwin)
    target=Voltwin
    path=VMX/voltwin/Voltwin
    ;;
  trimwin)
    target=Trimwin
    path=VMX/Calibrate/trimwin/Trimwin
    sim_options=(--inputs 1048576,-2097152,3145728,524288)
    ;;
  plotwin)
    target=Plotwin
    path=Utilities/View/plotwin/Plotwin
    needs=(scangen)
    ;;
  gpstune)
    target=Gpstune
    path=gpstune/app/Gpstune
    needs=(gpssim)
    ;;
  *)
    usage
    ;;
esac
read -r -a extra_options <<<"${KVRSIM_OPTIONS:-}"

# A file named on the command line, as an absolute path (the program runs elsewhere).
arguments=()
for argument in "$@"; do
  arguments+=("$(realpath -m -- "$argument")")
done

"$root/scripts/install-deps.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "$target needs a graphical session (or run this script under xvfb-run -a)." >&2
  exit 1
fi
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target" "${needs[@]}"

work="$build/$program-runs/$(date +%Y-%m-%d-at-%H-%M-%S)"
mkdir -p "$work"
cd "$work"

children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# A bare X server has no window manager: boxes would sit undecorated at 0,0
# and no key would reach them. openbox runs its start-up command once it
# manages windows (a window mapped before that is never shown), and GTK keeps
# its settings in memory, as no desktop session is there to store them.
if [ -n "${DISPLAY:-}" ] && ! xdotool get_num_desktops >/dev/null 2>&1; then
  openbox --startup "touch $(printf %q "$work/openbox.ready")" >openbox.log 2>&1 &
  children+=($!)
  for _ in $(seq 600); do
    [ -e openbox.ready ] && break
    sleep 0.1
  done
  export GSETTINGS_BACKEND=memory
fi

if [ "$program" = plotwin ]; then
  if [ ${#arguments[@]} -eq 0 ]; then
    "$build/Utilities/View/scangen/scangen" --seconds 300 --amplitude 10000 Rawtext-500-Data.asc
  fi
  echo "$target runs in $work"
  "$build/$path" "${arguments[@]}" || exit $?
  exit 0
fi

if [ "$program" = gpstune ]; then
  export KVRXTN_REGISTRY="$work/registry" GPSTUNE_PROFILE="$work/Gpstune.INI"
  printf '[Communications]\r\nPort=5\r\n' >Gpstune.INI
  read -r -a gpssim_options <<<"${GPSSIM_OPTIONS:-}"
  # gpssim reads its console from a FIFO that this script holds open.
  mkfifo gpssim.console
  exec 3<>gpssim.console
  "$build/sim/gps/gpssim" --port COM5 --log gpssim.log "${gpssim_options[@]}" <&3 >gpssim.out 2>&1 &
  children=($! "${children[@]}")
  for _ in $(seq 50); do
    grep -q "COM5 is" gpssim.out && break
    sleep 0.1
  done
  if ! grep -q "COM5 is" gpssim.out; then
    cat gpssim.out >&2
    echo "The simulated GPS sensor did not start." >&2
    exit 1
  fi
  echo "$target runs in $work (the simulated sensor on COM5; its lines in gpssim.log)"
  set +e
  "$build/$path"
  status=$?
  set -e
  exit $status
fi

# kvrsim reads its console from a FIFO that this script holds open.
mkfifo kvrsim.console
exec 3<>kvrsim.console
"$build/sim/kvrsim" "${sim_options[@]}" "${extra_options[@]}" <&3 >kvrsim.log 2>&1 &
children=($! "${children[@]}")
sim=${children[0]}
for _ in $(seq 50); do
  grep -q "serving" kvrsim.log && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.1
done
# A kvrsim started elsewhere serves the board as it is: it takes none of this
# run's options, and its console is its own terminal.
reused=0
if ! grep -q "serving" kvrsim.log; then
  if ! grep -q "already served" kvrsim.log; then
    cat kvrsim.log >&2
    echo "The simulated board did not start." >&2
    exit 1
  fi
  exec 3>&-
  rm kvrsim.console
  options=("${sim_options[@]}" "${extra_options[@]}")
  if [ ${#options[@]} -gt 0 ]; then
    echo "A simulated board is already running (a kvrsim started elsewhere), and it would not take" \
      "this run's options (${options[*]}). End it (quit or Ctrl-C in its terminal) and start again." >&2
    exit 1
  fi
  reused=1
  echo "Using the simulated board that is already running: type console commands into its own terminal" \
    "(lines typed here do not reach it, and this run has no kvrsim.console)."
fi

echo "$target runs in $work"
if [ -t 0 ] && [ $reused = 0 ]; then
  exec 4<&0
  echo "Lines typed here go to the simulated board (kvrsim.log has its answers), e.g. inputs 2097152,0,0,0"
  cat <&4 >&3 &
  children+=($!)
fi
set +e
"$build/$path" "${arguments[@]}"
status=$?
set -e
exit $status
