#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then the same suites built
# for 64-bit ARM under qemu-user (scripts/test-arm64.sh; DINO_ARM64=0 skips them).
# Among the tests, every benchmark program runs each of its benchmarks once,
# briefly (label "bench"), so a benchmark that crashes or reports an error
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
if [ "${DINO_ARM64:-1}" != 0 ]; then
  scripts/test-arm64.sh
fi
