#!/bin/sh
# Runs a command on a virtual X display of 1280x720; exits 77 (skipped) where
# xvfb-run is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed (package xvfb); skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
