#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest,
# headless and inside a private session bus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- ctest --output-on-failure -j "$(nproc)" --timeout 300
