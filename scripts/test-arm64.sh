#!/usr/bin/env bash
# Cross-builds the engine, the game and the test suites for 64-bit ARM (the
# phone's processor) with Debian's aarch64-linux-gnu compiler, and runs the
# test suites under qemu-user. The screenshot tests need a display and a GPU:
# they stay with the host's run of scripts/test.sh.
#
# The arm64 libraries are Debian's own packages, downloaded with apt-get into a
# private package cache and unpacked into build/arm64-sysroot/root: nothing is
# installed for arm64 on this machine and no host package changes. Only the
# cross compiler and the emulator are installed (scripts/install-deps.sh arm64).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh arm64
jobs=${DINO_JOBS:-$(nproc)}

# Every library the project links, as arm64 -dev packages, with all they need.
arm64_packages=(
  libglm-dev libsqlite3-dev libbullet-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libopenal-dev libstb-dev
)

folder=$PWD/build/arm64-sysroot
root=$folder/root
stamp=$root/.dino-packages
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "${arm64_packages[*]}" ]; then
  echo "Unpacking Debian's arm64 libraries into $root"
  cache=$folder/apt
  mkdir -p "$cache/lists/partial" "$cache/archives/partial"
  : > "$cache/status"
  # An empty package database makes apt fetch the whole closure of dependencies.
  apt_private=(
    -o APT::Architecture=arm64 -o APT::Architectures::=arm64
    -o Dir::State::Lists="$cache/lists" -o Dir::State::status="$cache/status"
    -o Dir::Cache="$cache" -o Dir::Cache::archives="$cache/archives"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o APT::Install-Recommends=false -o APT::Sandbox::User=root -o Debug::NoLocking=1
  )
  apt-get "${apt_private[@]}" -qq update
  apt-get "${apt_private[@]}" -qq -y --download-only install "${arm64_packages[@]}" >/dev/null
  rm -rf "$root"
  mkdir -p "$root"
  for deb in "$cache"/archives/*.deb; do
    dpkg-deb -x "$deb" "$root"
  done
  # Links such as libm.so -> /lib/aarch64-linux-gnu/libm.so.6 must stay inside the folder.
  find "$root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
  done
  echo "${arm64_packages[*]}" > "$stamp"
fi

cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"
