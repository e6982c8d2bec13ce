#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test, fuzz
# and benchmark. Runs apt-get as root (through sudo when not root).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreeimage-dev
  qt6-base-dev qt6-tools-dev libqt6opengl6-dev
  qt6-image-formats-plugins qt6-multimedia-dev
  xvfb xdotool imagemagick x11-utils
  clang libclang-rt-14-dev clang-format
  python3 python3-pil
  zlib1g-dev libtiff-dev libpng-dev
  icnsutils icoutils
)
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
