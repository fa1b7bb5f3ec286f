#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated unit and the
# main program connected to it through the real driver, both in a working
# folder of their own (run/) whose serial.ini points COM2 at the unit.
#
#   bash scripts/run.sh           # on a desktop ($DISPLAY or $WAYLAND_DISPLAY)
#   bash scripts/run.sh --xvfb    # on a virtual X display, through xvfb-run
#   bash scripts/run.sh --alerts  # also the alert panel, in the same folder, so
#                                 # the driver reads the limits the panel saves
#   bash scripts/run.sh --qm40test   # the bench test tool in place of Sondrel
#
# Other options go to the simulated unit (see unitsim/README.md), for
# example --version 1.5 or --overmodulation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

xvfb=0
alerts=0
program="$root/build/analyzer/main/sondrel"
# Only what runs is built: the program, the driver and the simulated unit.
targets=(sondrel qm-40 unitsim)
unit_options=()
for option in "$@"; do
  case "$option" in
    --xvfb) xvfb=1 ;;
    --alerts) alerts=1; targets+=(rostrel) ;;
    --qm40test) program="$root/build/testtool/qm40test"; targets[0]=qm40test ;;
    *) unit_options+=("$option") ;;
  esac
done

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "${targets[@]}"

if [ "$xvfb" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Run it on a virtual X display instead:"
  echo "  bash scripts/run.sh --xvfb"
  echo "or, to look at it, under a virtual display you can screenshot:"
  echo "  xvfb-run -a -s '-screen 0 1280x800x24' bash scripts/run.sh"
  exit 0
fi

# The driver reads its calibration beside itself: give it the simulated unit's
# (field codes are twice the level in dBuV), unless one is there already.
calibration="$root/build/driver/qm-40.ini"
if [ ! -e "$calibration" ]; then
  awk 'BEGIN { split("Campo Campo17 CampoAM", t, " ");
               for (k = 1; k <= 3; k++) { printf "[%s]\r\n", t[k]; for (i = 0; i < 256; i++) printf "%d=%g\r\n", i, i / 2 } }' \
    > "$calibration"
fi

work="$root/run"
mkdir -p "$work"
cd "$work"
link="$work/unit-com2"
printf '[devices]\r\nCOM2=%s\r\n' "$link" > serial.ini

"$root/build/unitsim/unitsim" --link "$link" --log unitsim.log --power-up-stream fm "${unit_options[@]}" \
  > unitsim.out &
unit=$!
trap 'kill "$unit" 2>/dev/null || true; wait "$unit" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$link" ] && break
  kill -0 "$unit" 2>/dev/null || { echo "The simulated unit did not start:"; cat unitsim.out; exit 1; }
  sleep 0.1
done

echo "The simulated unit answers on $link (COM2 in $work/serial.ini); its traffic goes to $work/unitsim.log."
programs=("$program")
if [ "$alerts" -eq 1 ]; then
  echo "Starting Rostrel in $work: the driver reads the alarm limits it saves (Minimize) at its next start."
  programs=("$root/build/alertpanel/rostrel" "${programs[@]}")
fi
echo "Starting $(basename "$program") in $work. Ctrl-C stops them all."
# Every program after the first runs in the background; the last one holds the terminal.
launch='for p in "${@:1:$#-1}"; do "$p" & done; "${@: -1}"; status=$?; kill $(jobs -p) 2>/dev/null; exit $status'
# The driver's alarms reach the panel over the session bus: give them one where there is none.
bus=()
if [ "$alerts" -eq 1 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then bus=(dbus-run-session --); fi
if [ "$xvfb" -eq 1 ]; then
  xvfb-run -a -s "-screen 0 1280x800x24" "${bus[@]}" bash -c "$launch" launch "${programs[@]}"
else
  "${bus[@]}" bash -c "$launch" launch "${programs[@]}"
fi
