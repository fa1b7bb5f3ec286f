#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest,
# headless and inside a private session bus: each case in a process of its
# own, and each test program whole and shuffled (QM_SHUFFLE_SEED, when set,
# gives the seed; the seed used is printed). Then builds every program and
# its tests once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs the tests there, each case in a process of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen

seed=$(sed -n 's/^QM_SHUFFLE_SEED:STRING=//p' "$root/build/CMakeCache.txt")
echo "The shuffled runs of the test programs use the seed $seed."

status=0
(cd "$root/build" && dbus-run-session -- ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables only: quicker to build, and still fast enough for the tests that wait in real time.
cmake -S "$root" -B "$root/build-asan" -DQM_SANITIZE=ON -DQM_WHOLE_PROGRAM_RUNS=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
# A fault ends the program with its report, leaks included. Fewer at once: the sanitized programs
# are slower, and the driver's tests wait on the simulated unit in real time.
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
(cd "$root/build-asan" && dbus-run-session -- ctest --output-on-failure -j "$jobs" --timeout 300) || status=1
exit $status
