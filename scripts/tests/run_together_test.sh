#!/usr/bin/env bash
# run_together.sh, started as run.sh starts it (a background job of a script,
# where SIGINT and SIGQUIT come ignored), gives its programs SIGINT and
# SIGQUIT at their defaults: kill -INT of a program ends it, and the others
# with it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# A program that names its process id, then becomes `sleep` under that id.
cat > "$folder/program" <<'PROGRAM'
#!/usr/bin/env bash
touch "$(dirname "$0")/pid.$$"
exec sleep 60
PROGRAM
chmod +x "$folder/program"

bash "$root/scripts/run_together.sh" "$folder/program" "$folder/program" &
together=$!
pids=()
for _ in $(seq 100); do
  mapfile -t pids < <(ls "$folder" | sed -n 's/^pid\.//p')
  sleeping=0
  for pid in "${pids[@]}"; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = sleep ] && sleeping=$((sleeping + 1))
  done
  [ "$sleeping" -eq 2 ] && break
  sleep 0.1
done
[ "${#pids[@]}" -eq 2 ] || { echo "the programs did not start"; kill -TERM "$together"; exit 1; }

status=0
for pid in "${pids[@]}"; do
  ignored=$((16#$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")))
  for signal in INT QUIT; do
    if (( ignored & (1 << ($(kill -l "$signal") - 1)) )); then
      echo "a program started with SIG$signal ignored"
      status=1
    fi
  done
done

kill -INT "${pids[0]}"
for _ in $(seq 50); do
  kill -0 "$together" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$together" 2>/dev/null; then
  echo "kill -INT of a program did not end it within 5 s"
  kill -TERM "$together"
  status=1
fi
wait "$together" || true
exit "$status"
