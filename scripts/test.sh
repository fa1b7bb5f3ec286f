#!/usr/bin/env bash
# Installs what is missing, then builds every program and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) and runs every
# test through CTest, headless and inside a private session bus: each case in
# a process of its own, and each test program whole and shuffled
# (QM_SHUFFLE_SEED, when set, gives the seed; the seed used is printed).
# A fault ends the program with its report, leaks included.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables only: quicker to build, and still fast enough for the tests that wait in real time.
cmake -S "$root" -B "$root/build-asan" -DQM_SANITIZE=ON -DQM_WHOLE_PROGRAM_RUNS=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${launcher[@]}" \
  ${QM_SHUFFLE_SEED:+-DQM_SHUFFLE_SEED="$QM_SHUFFLE_SEED"} >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"

seed=$(sed -n 's/^QM_SHUFFLE_SEED:STRING=//p' "$root/build-asan/CMakeCache.txt")
echo "The shuffled runs of the test programs use the seed $seed."
# Fewer at once on a large machine: the sanitized programs are slower, and the driver's tests wait on
# the simulated unit in real time.
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cd "$root/build-asan" && exec dbus-run-session -- ctest --output-on-failure -j "$jobs" --timeout 300
