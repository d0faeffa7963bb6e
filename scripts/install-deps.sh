#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, skipping
# those already installed. Uses sudo when not run as root. `install-deps.sh
# arm64` adds what the cross build for 64-bit ARM needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev libsqlite3-dev libbullet-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libopenal-dev libstb-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
)
# With "arm64": the cross compiler and the emulator of scripts/test-arm64.sh.
if [ "${1:-}" = arm64 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
