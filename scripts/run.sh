#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated unit on a
# pseudo-terminal in a working folder of its own (run/), with a serial.ini
# that points COM2 at it. The main program joins it once it exists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

work="$root/run"
mkdir -p "$work"
cd "$work"
link="$work/unit-com2"
printf '[devices]\r\nCOM2=%s\r\n' "$link" > serial.ini

echo "The main program is not built yet: starting the simulated unit alone."
echo "It answers on $link (COM2 in $work/serial.ini). Stop it with Ctrl-C."
exec "$root/build/unitsim/unitsim" --link "$link" "$@"
