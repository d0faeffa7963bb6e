#!/bin/sh
# Runs a command on a virtual display where OpenGL ES stops at version 3.0 and
# offers no extension at all, as the plainest phone GPU would: Mesa's version
# override, and every extension the driver names switched off. GL_INFO first
# shows that it is so. The command then fails the test if it fails, if it logs
# a GL error or a shader that does not build, or if the game says it runs on
# anything but OpenGL ES 3.0. With --check, the checker then looks at the
# picture the command wrote.
# Usage: es30_only.sh GL_INFO [--check CHECKER KIND PNG] -- COMMAND [ARGS...]
# Exits 77 (skipped) where xvfb-run is not installed.
set -e
if [ -z "$ES30_ONLY_ON_DISPLAY" ]; then
    command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed (package xvfb); skipped"; exit 77; }
    export ES30_ONLY_ON_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
info=$1
shift
checker= kind= png=
if [ "$1" = "--check" ]; then checker=$2 kind=$3 png=$4; shift 4; fi
[ "$1" = "--" ] && shift

export MESA_GLES_VERSION_OVERRIDE=3.0
# Every extension offered is switched off but GL_OES_texture_npot: Mesa's
# switch for it also takes away textures of any size, which ES 3.0 itself
# has. (Mesa warns that some cannot be switched off; it offers them no more,
# and what they are is ES 3.0's own.)
off=
for e in $("$info" --extensions); do
    [ "$e" = GL_OES_texture_npot ] || off="$off -$e"
done
export MESA_EXTENSION_OVERRIDE="$off"
context=$("$info")
echo "$context" | head -2
echo "$context" | grep -q "^version: OpenGL ES 3\.0 " || { echo "FAIL: the context is not OpenGL ES 3.0"; exit 1; }
left=$(echo "$context" | sed -n 's/^extension: //p' | grep -v "^GL_OES_texture_npot$" | wc -l)
[ "$left" = 0 ] || { echo "FAIL: $left extensions are still offered"; exit 1; }
echo "offered: no extension but GL_OES_texture_npot"

# Each picture starts from a fresh player: no consent answer, no coins, no progress.
if [ -n "$XDG_DATA_HOME" ]; then rm -rf "$XDG_DATA_HOME/dino-sniper"; fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
[ -n "$png" ] && rm -f "$png"
status=0
"$@" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" = 0 ] || { echo "FAIL: the command exited with $status"; exit 1; }
if grep -E "GL error|does not compile|does not link|shaders did not build" "$log" >/dev/null; then
    echo "FAIL: GL errors or shaders that do not build (above)"
    exit 1
fi
if grep -q "^Dino Sniper: " "$log" && ! grep -q "^Dino Sniper: OpenGL ES 3\.0 " "$log"; then
    echo "FAIL: the game did not run on OpenGL ES 3.0"
    exit 1
fi
[ -z "$checker" ] || exec "$checker" "$kind" "$png"
