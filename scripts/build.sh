#!/usr/bin/env bash
# Configures and builds the whole tree into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# QM_SHUFFLE_SEED, when set, orders the shuffled runs of the test programs.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  ${QM_SHUFFLE_SEED:+-DQM_SHUFFLE_SEED="$QM_SHUFFLE_SEED"} >/dev/null
cmake --build "$root/build" -j "$(nproc)"
