#!/usr/bin/env bash
# run.sh without a display starts nothing, says how to run it and fails; with
# --xvfb an openbox that dies at once is reported at once, and every window it
# starts shows whole on the screen, none covering another, under a window
# manager that can raise and move them.
#   run_script_test.sh SONDREL ROSTREL QM40TEST UNITSIM WINDOW_MANAGER_READY
set -uo pipefail
source="$(cd "$(dirname "$0")/../.." && pwd)"
root="$(mktemp -d)"
run=""
end_run() {
  if [ -n "$run" ] && kill -0 "$run" 2>/dev/null; then
    kill -TERM "$run"
    for _ in $(seq 150); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$run" 2>/dev/null
  fi
  run=""
}
trap 'end_run; rm -rf "$root"' EXIT

# The scripts under test in a tree of their own, whose install and build only
# note that they ran and whose build/ holds the programs built already.
mkdir -p "$root/scripts" "$root/build/analyzer/main" "$root/build/alertpanel" "$root/build/testtool" \
  "$root/build/unitsim" "$root/build/driver" "$root/build/platform/gui"
cp "$source/scripts/run.sh" "$source/scripts/run_together.sh" "$root/scripts/"
echo "touch '$root/installed'" > "$root/scripts/install-deps.sh"
echo "touch '$root/built'" > "$root/scripts/build.sh"
ln -s "$1" "$root/build/analyzer/main/sondrel"
ln -s "$2" "$root/build/alertpanel/rostrel"
ln -s "$3" "$root/build/testtool/qm40test"
ln -s "$4" "$root/build/unitsim/unitsim"
ln -s "$5" "$root/build/platform/gui/window_manager_ready"

status=0
fail() {
  echo "$*"
  status=1
}

output=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/run.sh" --alerts 2>&1) &&
  fail "without a display run.sh ended with status 0"
grep -qF "bash scripts/run.sh --xvfb" <<<"$output" || fail "without a display run.sh did not say what to run: $output"
for made in installed built run; do
  [ -e "$root/$made" ] && fail "without a display run.sh went on: $made"
done

# An openbox that dies at once is reported at once, with its log: the window
# manager check, which here would take 20 s to give up, is cut short.
mkdir -p "$root/fake"
cat > "$root/fake/openbox" <<'EOF'
#!/bin/sh
echo "openbox: the configuration was rejected" >&2
exit 1
EOF
cat > "$root/fake/window_manager_ready" <<EOF
#!/bin/sh
trap 'kill \$sleeper; exit 1' TERM
sleep 20 & sleeper=\$!
wait \$sleeper
touch "$root/checked"
exit 1
EOF
chmod +x "$root/fake/openbox" "$root/fake/window_manager_ready"
ln -sfn "$root/fake/window_manager_ready" "$root/build/platform/gui/window_manager_ready"
output=$(env -u DISPLAY PATH="$root/fake:$PATH" bash "$root/scripts/run.sh" --xvfb 2>&1) &&
  fail "with openbox dead run.sh ended with status 0"
grep -qF "The window manager (openbox) did not start:" <<<"$output" &&
  grep -qF "openbox: the configuration was rejected" <<<"$output" ||
  fail "run.sh did not report the dead openbox with its log: $output"
[ -e "$root/checked" ] && fail "run.sh waited for the window manager check to give up on a dead openbox"
ln -sfn "$5" "$root/build/platform/gui/window_manager_ready"

# The visible named top-level windows, one line each: x y width height title.
windows() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    echo "$X $Y $WIDTH $HEIGHT $(xdotool getwindowname "$id" 2>/dev/null)"
  done
}

# Starts run.sh with OPTIONS, waits until the windows titled TITLES show (one
# each: Sondrel's splash goes before its panels come) and checks them.
check_windows() {
  local options=($1) titles=($2) shown="" title left
  rm -rf "$root/run"
  setsid bash "$root/scripts/run.sh" "${options[@]}" > "$root/run.out" 2>&1 &
  run=$!
  for _ in $(seq 600); do
    if [ -s "$root/run/xvfb.display" ]; then
      export DISPLAY=":$(head -n 1 "$root/run/xvfb.display")"
      shown=$(windows)
      left=0
      for title in "${titles[@]}"; do
        [ "$(grep -c " $title\$" <<<"$shown")" -eq 1 ] || left=1
      done
      [ "$left" -eq 0 ] && [ "$(wc -l <<<"$shown")" -eq "${#titles[@]}" ] && break
    fi
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$left" -ne 0 ] || [ "$(wc -l <<<"$shown")" -ne "${#titles[@]}" ]; then
    fail "run.sh $1: the windows ${titles[*]} did not show alone within 60 s; shown: $shown"
    cat "$root/run.out"
    end_run
    return
  fi
  # Settled: the programs place their windows as they show them.
  sleep 2
  shown=$(windows)
  xdotool get_desktop > /dev/null 2>&1 || fail "run.sh $1: no window manager runs on $DISPLAY"
  local screen
  screen=($(xdotool getdisplaygeometry))
  local a b
  while read -r x y w h name; do
    ((x >= 0 && y >= 0 && x + w <= screen[0] && y + h <= screen[1])) ||
      fail "run.sh $1: $name at $x,$y ${w}x$h is not whole on the ${screen[0]}x${screen[1]} screen"
  done <<<"$shown"
  mapfile -t lines <<<"$shown"
  for ((a = 0; a < ${#lines[@]}; ++a)); do
    for ((b = a + 1; b < ${#lines[@]}; ++b)); do
      read -r ax ay aw ah aname <<<"${lines[a]}"
      read -r bx by bw bh bname <<<"${lines[b]}"
      ((ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay)) ||
        fail "run.sh $1: $aname ($ax,$ay ${aw}x$ah) and $bname ($bx,$by ${bw}x$bh) overlap"
    done
  done
  end_run
}

check_windows "--alerts --xvfb" "Sondrel Rostrel"
check_windows "--qm40test --alerts --xvfb" "QM40test Rostrel"
exit "$status"
