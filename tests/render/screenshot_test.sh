#!/bin/sh
# Takes a screenshot of the game on a virtual display and checks it.
# Usage: screenshot_test.sh GAME CHECKER level|scope|flash|complete|failed|screen|menu PNG [game options...]
# Exits 77 (skipped) where xvfb-run is not installed.
set -e
game=$1 checker=$2 kind=$3 png=$4
shift 4
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed (package xvfb); skipped"; exit 77; }
rm -f "$png"
# Each picture starts from a fresh player: no consent answer, no coins, no progress.
if [ -n "$XDG_DATA_HOME" ]; then rm -rf "$XDG_DATA_HOME/dino-sniper"; fi
xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@" --screenshot "$png"
exec "$checker" "$kind" "$png"
