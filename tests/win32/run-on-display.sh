#!/bin/sh
# Runs a program of the Windows build under Wine on an X display of its own:
# run-on-display.sh STATE PROGRAM [ARGUMENT...]. Windows need a display under
# Wine. Wine's desktop process stays on the display of whoever started the
# prefix's server, so the program gets a prefix of its own (a fresh copy, as
# run-under-wine.sh makes them) whose server starts and ends with the display.
set -eu
here=$(dirname "$0")
state=$1
shift
mkdir -p "$state"
rm -f "$state/display"
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$state/display" 2>"$state/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
until [ -s "$state/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { cat "$state/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$state/display")
export DISPLAY
sh "$here/run-under-wine.sh" "$state" --fresh
status=0
sh "$here/run-under-wine.sh" "$state" "$@" || status=$?
WINEPREFIX="$state/prefix" wineserver -k >/dev/null 2>&1 || true
exit "$status"
