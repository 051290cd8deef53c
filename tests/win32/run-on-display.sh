#!/bin/sh
# Runs a program of the Windows build under Wine on an X display of its own:
# run-on-display.sh STATE PROGRAM [ARGUMENT...]. A fresh Xvfb with xcompmgr
# (layered windows get their alpha from a compositor, as on Linux) and a Wine
# server that ends with it, so that no Wine process outlives its display:
# Wine's desktop process stays on the display of whoever started the prefix's
# server, so each run starts from a fresh copy of the prefix. STATE is as for
# run-under-wine.sh; give the programs that share one a resource lock.
set -eu
state=$1
shift
here=$(dirname "$0")
mkdir -p "$state"
display_file=$state/display
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$state/xvfb.log" 2>&1 &
xvfb=$!
compositor=
cleanup() {
  WINEPREFIX="$state/prefix" HOME="$state/home" wineserver -k >/dev/null 2>&1 || true
  [ -z "$compositor" ] || kill "$compositor" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
while [ ! -s "$display_file" ]; do
  kill -0 "$xvfb" 2>/dev/null || { cat "$state/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
DISPLAY=:$(head -n1 "$display_file")
export DISPLAY
xcompmgr >"$state/xcompmgr.log" 2>&1 &
compositor=$!
sh "$here/run-under-wine.sh" "$state" --fresh
status=0
sh "$here/run-under-wine.sh" "$state" "$@" || status=$?
exit "$status"
