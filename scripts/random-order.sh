#!/usr/bin/env bash
# The random-order runs for longer than the test command gives them: each
# program pressed in a seeded random order for the given time (or number of
# steps), headless, in a private session bus. A failure prints its seed,
# the shortest steps found that repeat it and every step taken, and leaves
# the step lists (and the folder the failing trial started from) in the
# folder this is run from.
#
#   bash scripts/random-order.sh                      # 10 minutes a program, a new seed
#   bash scripts/random-order.sh --minutes 60 --seed 1234
#   bash scripts/random-order.sh --steps 5000 --only Sondrel
#   bash scripts/random-order.sh --replay random-order-sondrel-1234-shortest.steps --only SondrelOnHardware15
#
# --only takes part of a case's name: SondrelOnHardware15, SondrelOnHardware17,
# Qm40testOnHardware15, Qm40testOnHardware17, Rostrel, Beltower. The programs must be built (scripts/build.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

minutes=10
steps=0
seed=""
only=""
replay=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --steps) steps="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --replay) replay="$(realpath "$2")"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

seconds=$((minutes * 60))
# Steps without a time limit: time enough for them at about ten a second.
[ "$steps" -gt 0 ] && seconds=$((steps / 5 + 60))
export QT_QPA_PLATFORM=offscreen
export QM_RANDOM_ORDER_SECONDS="$seconds"
export QM_RANDOM_ORDER_STEPS="$steps"
export QM_RANDOM_ORDER_SHRINK_SECONDS=600
[ -n "$seed" ] && export QM_RANDOM_ORDER_SEED="$seed"
[ -n "$replay" ] && export QM_RANDOM_ORDER_REPLAY="$replay"

export QM_RANDOM_ORDER_FOLDER="$PWD"
cd "$root/build"
dbus-run-session -- ctest -R "RandomOrder\\..*${only}" --output-on-failure --timeout $((seconds + 1200))
