#!/bin/sh
# Runs a program of the Windows build under Wine: run-under-wine.sh STATE
# PROGRAM [ARGUMENT...]. STATE is a folder of the build tree that holds the
# tests' own Wine prefix, under a HOME of its own (never the user's):
#   template/  made once per Wine version by wineboot -i (5-10 s);
#   prefix/    a copy of it (half a second), which the tests use and which
#              run-under-wine.sh STATE --fresh replaces with a new copy.
# run-under-wine.sh STATE --template only makes the template (for tests that
# copy it into prefixes of their own).
# The prefix's wineserver and Wine's service processes are started with
# their output in a file first, since they keep the standard output of
# whoever starts them open (a pipe to ctest would then never end); the server
# ends by itself 30 s after its last program.
set -eu
state=$1
shift
mkdir -p "$state/home/Desktop"
export HOME="$state/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# Wine takes its ANSI code page from the locale: the tests run with the one of
# Traditional Chinese (950, Big5), as the players' systems do. The locale is
# made for the tests alone (Wine names its files in its character set).
export LC_ALL=zh_TW.UTF-8 LOCPATH="$state/locale"
wine_version=$(wine --version 2>/dev/null)
template=$state/template
export WINEPREFIX="$state/prefix"

start_server() {
  if WINEPREFIX="$1" wineserver -p30 >>"$state/wineserver.log" 2>&1; then
    WINEPREFIX="$1" wine wineboot >>"$state/wineserver.log" 2>&1
  fi
}

exec 9>"$state/lock"
flock 9
if [ ! -d "$LOCPATH/$LC_ALL" ]; then
  mkdir -p "$LOCPATH"
  # It reports the locale's own warnings with a failing status all the same.
  localedef -i zh_TW -f UTF-8 "$LOCPATH/$LC_ALL" >"$state/localedef.log" 2>&1 ||
    [ -d "$LOCPATH/$LC_ALL" ] || { cat "$state/localedef.log" >&2; exit 1; }
fi
if [ "$(cat "$template/.wine-version" 2>/dev/null)" != "$wine_version" ]; then
  rm -rf "$template"
  WINEPREFIX="$template" wineboot -i >"$state/wineboot.log" 2>&1
  WINEPREFIX="$template" wineserver -w
  echo "$wine_version" >"$template/.wine-version"
  rm -rf "$WINEPREFIX"
fi
if [ "${1:-}" = --template ]; then
  exit 0
fi
if [ "${1:-}" = --fresh ]; then
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
fi
if [ ! -d "$WINEPREFIX" ]; then
  cp -a "$template" "$WINEPREFIX"
fi
start_server "$WINEPREFIX"
flock -u 9
exec 9>&-
if [ "${1:-}" = --fresh ]; then
  exit 0
fi
exec wine "$@"
