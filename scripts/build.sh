#!/usr/bin/env bash
# Configures the tree into build/ and builds the targets named, or all of it
# (every program, test and benchmark) when none is named.
#   bash scripts/build.sh                     # everything
#   bash scripts/build.sh sondrel qm-40       # only these and what they need
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# QM_SHUFFLE_SEED, when set, orders the shuffled runs of the test programs.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  ${QM_SHUFFLE_SEED:+-DQM_SHUFFLE_SEED="$QM_SHUFFLE_SEED"} >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
