#!/bin/sh
# Takes the same picture of the game twice on a virtual display, the second
# time with the GL context destroyed and made again at frame LOSS on the way
# (as a phone drops it with the game in the background), and checks that the
# second picture looks right and that the two are the same.
# Usage: context_loss_test.sh GAME CHECKER KIND PNG_PREFIX LOSS [game options...]
# Exits 77 (skipped) where xvfb-run is not installed.
set -e
game=$1 checker=$2 kind=$3 prefix=$4 loss=$5
shift 5
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed (package xvfb); skipped"; exit 77; }
for run in kept lost; do
    rm -f "$prefix-$run.png"
    # Each picture starts from a fresh player: no consent answer, no coins, no progress.
    if [ -n "$XDG_DATA_HOME" ]; then rm -rf "$XDG_DATA_HOME/dino-sniper"; fi
    extra=
    [ "$run" = lost ] && extra="--lose-context-at $loss"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@" $extra --screenshot "$prefix-$run.png" >"$prefix-$run.log" 2>&1 ||
        { cat "$prefix-$run.log"; exit 1; }
done
grep "GL context lost and made again" "$prefix-lost.log" || { cat "$prefix-lost.log"; echo "FAIL: the context was not lost"; exit 1; }
if grep -E "GL error|cannot make them again|does not compile" "$prefix-lost.log"; then echo "FAIL: errors after the loss"; exit 1; fi
"$checker" "$kind" "$prefix-lost.png"
exec "$checker" same "$prefix-kept.png" "$prefix-lost.png"
