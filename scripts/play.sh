#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts the game.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dino_sniper
exec build/release/app/dino_sniper "$@"
