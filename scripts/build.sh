#!/usr/bin/env bash
# Configures the tree into build/ and builds the targets named, or all of it
# (every program, test and benchmark) when none is named.
#   bash scripts/build.sh                     # everything
#   bash scripts/build.sh sondrel qm-40       # only these and what they need
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The targets named are built as one (qm_build_targets): make builds the
# targets of its command line one after another, each on its own.
named=$(IFS=';'; echo "$*")
# QM_SHUFFLE_SEED, when set, orders the shuffled runs of the test programs.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  -DQM_BUILD_TARGETS="$named" ${QM_SHUFFLE_SEED:+-DQM_SHUFFLE_SEED="$QM_SHUFFLE_SEED"} >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target qm_build_targets)
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
