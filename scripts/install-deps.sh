#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config ccache clang-format
  qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus-daemon dbus-bin socat
  xvfb xauth openbox poppler-utils fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 locales
  sendemail python3-aiosmtpd fonts-symbola
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
