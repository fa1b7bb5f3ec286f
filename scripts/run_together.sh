#!/usr/bin/env bash
# Runs programs together and ends them together:
#   run_together.sh PROGRAM...
# Ctrl-C, a closed terminal or a kill of this script reaches every program as
# SIGTERM, which each takes as its own close (Sondrel switches off, stopping
# the unit); a second Ctrl-C adds nothing. When one program ends, the others
# are closed the same way. The exit status is that of the first to end.
set -uo pipefail

pids=()
for program in "$@"; do
  # A script's background job starts with SIGINT and SIGQUIT ignored, and a
  # program keeps a signal ignored at its start (as for nohup): give them
  # back their defaults, as a program started from a terminal has them, so
  # that Ctrl-C and kill -INT reach it.
  env --default-signal=INT,QUIT "$program" &
  pids+=("$!")
done

stop() { kill -TERM "${pids[@]}" 2>/dev/null; }
trap stop INT TERM HUP

wait -n "${pids[@]}"
status=$?
stop
# A signal ends a wait early: wait until every program has closed.
while [ -n "$(jobs -pr)" ]; do
  wait
done
exit "$status"
