#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated unit and the
# main program connected to it through the real driver, both in a working
# folder of their own (run/) whose serial.ini points COM2 at the unit.
#
#   bash scripts/run.sh           # on a desktop ($DISPLAY or $WAYLAND_DISPLAY)
#   bash scripts/run.sh --xvfb    # on a virtual X display of its own (Xvfb),
#                                 # with a window manager (openbox)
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
    --xvfb) xvfb=1; targets+=(window_manager_ready) ;;
    --alerts) alerts=1; targets+=(rostrel) ;;
    --qm40test) program="$root/build/testtool/qm40test"; targets[0]=qm40test ;;
    *) unit_options+=("$option") ;;
  esac
done

# Said before anything is installed or built: without a display nothing would be started.
if [ "$xvfb" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  {
    echo "There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "Run it on a virtual X display of its own instead:"
    echo "  bash scripts/run.sh --xvfb"
  } >&2
  exit 1
fi

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "${targets[@]}"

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

# The helpers (the unit, a virtual display, a session bus) run in sessions of
# their own, so that Ctrl-C in this terminal reaches the programs alone; they
# close by themselves (Sondrel stops the unit first) and the helpers are ended
# after them.
helpers=()
end_helpers() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
trap end_helpers EXIT

# Waits until FILE has a line, while the helper PID runs; says what went wrong otherwise.
wait_for_line() {
  local file="$1" pid="$2" what="$3" log="$4"
  for _ in $(seq 100); do
    [ -s "$file" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$what did not start:"; cat "$log"; exit 1
}

# Runs the readiness check COMMAND while the helper PID runs; says what went
# wrong at once if the helper ends first, without waiting for the check to give up.
wait_for_check() {
  local pid="$1" what="$2" log="$3" check
  shift 3
  "$@" &
  check=$!
  while kill -0 "$check" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do
    sleep 0.05
  done
  if kill -0 "$check" 2>/dev/null; then
    kill "$check" 2>/dev/null || true
    wait "$check" 2>/dev/null || true
  elif wait "$check" && kill -0 "$pid" 2>/dev/null; then
    return 0
  fi
  echo "$what did not start:"; cat "$log"; exit 1
}

setsid "$root/build/unitsim/unitsim" --link "$link" --log unitsim.log --power-up-stream fm "${unit_options[@]}" \
  > unitsim.out &
helpers+=("$!")
wait_for_line unitsim.out "$!" "The simulated unit" unitsim.out

echo "The simulated unit answers on $link (COM2 in $work/serial.ini); its traffic goes to $work/unitsim.log."
programs=("$program")
if [ "$alerts" -eq 1 ]; then
  echo "Starting Rostrel in $work: the driver reads the alarm limits it saves (Minimize) at its next start."
  programs=("$root/build/alertpanel/rostrel" "${programs[@]}")
fi

if [ "$xvfb" -eq 1 ]; then
  # Xvfb picks a free display and writes its number once it accepts clients.
  # Wide enough for Rostrel beside Sondrel's panels (1027 px from the left).
  rm -f xvfb.display
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> xvfb.display 2> xvfb.log &
  helpers+=("$!")
  wait_for_line xvfb.display "$!" "Xvfb" xvfb.log
  export DISPLAY=":$(head -n 1 xvfb.display)"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  # A window manager, so that every window can be raised and moved: openbox
  # with its own settings. Rostrel stands at the top right, clear of Sondrel,
  # which places itself at the top left; any other window goes to the top
  # left of the room that no window takes, not amid it. The programs start
  # once it frames windows (window_manager_ready, the check the tests under
  # openbox make too), so that it places them.
  sed -e 's|</applications>|<application title="Rostrel" type="normal"><position force="yes"><x>-0</x><y>0</y></position></application>\n&|' \
    -e 's|<center>yes</center>|<center>no</center>|' /etc/xdg/openbox/rc.xml > openbox-rc.xml
  setsid openbox --config-file "$work/openbox-rc.xml" > openbox.log 2>&1 &
  helpers+=("$!")
  wait_for_check "$!" "The window manager (openbox)" openbox.log "$root/build/platform/gui/window_manager_ready"
  echo "The programs show on the virtual X display $DISPLAY (Xvfb, 1920x1080, openbox); DISPLAY=$DISPLAY reaches it from another terminal."
fi
# The driver's alarms reach the panel over the session bus: give them one where there is none.
if [ "$alerts" -eq 1 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  rm -f bus.address
  setsid dbus-daemon --session --nofork --print-address=3 3> bus.address 2> bus.log &
  helpers+=("$!")
  wait_for_line bus.address "$!" "The session bus" bus.log
  export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 bus.address)"
fi

echo "Starting $(basename "$program") in $work. Ctrl-C stops them all."
bash "$root/scripts/run_together.sh" "${programs[@]}" &
together=$!
# A signal to this script (Ctrl-C, a closed terminal, kill) goes on to the
# programs; the helpers stay until the programs have closed.
trap 'kill -TERM "$together" 2>/dev/null || true' INT TERM HUP
while kill -0 "$together" 2>/dev/null; do
  wait "$together" || true
done
