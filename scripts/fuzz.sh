#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-fuzz/) and runs
# each for a while, at most four at once (QM_FUZZ_JOBS):
#   scripts/fuzz.sh [SECONDS_EACH [TARGET...]]    (default 300 s, every target)
# A target grows its corpus in build-fuzz/corpus/TARGET from fuzz/seeds/TARGET;
# what it finds (crash-*, leak-*, timeout-*) and its log stay in
# build-fuzz/findings/TARGET. The test command does not run this.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
shift || true
jobs="${QM_FUZZ_JOBS:-4}"

if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends clang
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$root/build-fuzz"
if ! { cmake -S "$root" -B "$root/build-fuzz" -DQM_FUZZ=ON -DQM_WHOLE_PROGRAM_RUNS=OFF -DCMAKE_CXX_COMPILER=clang++ \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" &&
       cmake --build "$root/build-fuzz" --target fuzz_targets -j "$jobs"; } >"$root/build-fuzz/build.log" 2>&1; then
  tail -n 30 "$root/build-fuzz/build.log"
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
run() {
  local target=$1 corpus="$root/build-fuzz/corpus/$1" findings="$root/build-fuzz/findings/$1"
  mkdir -p "$corpus" "$findings"
  local seeds=()
  [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
  local status=0
  "$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" ${seeds[@]+"${seeds[@]}"} >"$findings/log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/log")
  if [ "$status" -eq 0 ]; then
    echo "$target: ${seconds} s, ${runs:-?} inputs, nothing found"
  else
    echo "$target: FOUND a fault (exit $status), see $findings/"
    grep -m 3 -E "ERROR|runtime error|broken:" "$findings/log" || true
  fi
  echo "$status" >"$findings/status"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$target" &
done
wait
status=0
for target in "${targets[@]}"; do
  [ "$(cat "$root/build-fuzz/findings/$target/status")" = 0 ] || status=1
done
exit $status
