#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; a quick no-op when all are there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libepoxy-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
  nlohmann-json3-dev libstb-dev librecast-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
