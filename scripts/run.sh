#!/bin/sh
# Installs what is missing, builds, and runs the launcher against the demo platform site.
#
# The site (wgqb-demosite) runs on 127.0.0.1 on a free port. The launcher's data folder is
# $BUILD_DIR/demo/data (XDG_DATA_HOME), with a lander.ini that points SiteBase, DownloadBase and
# ForumPageUrl at the site, so the player's own settings are never touched. The site stops when
# the launcher ends. Without a display (no DISPLAY) the launcher runs on a virtual display, and a
# screenshot is saved once the login page is shown.
#
# WGQB_DEMO_OFFER_UPDATE=1.0.0.5 ./scripts/run.sh makes the site offer that version as an update:
# the real installer of this build, packed as that version and signed with a demo key. Confirmed,
# it installs the launcher into the demo data folder and starts it from there; the site then
# stays up until that launcher ends too.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

./scripts/install-deps.sh
./scripts/build.sh

BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) ;;
  *) BUILD_DIR="$ROOT/$BUILD_DIR" ;;
esac
BIN="$BUILD_DIR/bin"
DEMO="$BUILD_DIR/demo"
mkdir -p "$DEMO"

SITE_PID=""
LAUNCHER_PID=""
XVFB_PID=""
WM_PID=""
COMPOSITOR_PID=""

stop_process() {
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}

cleanup() {
  stop_process "$LAUNCHER_PID"
  stop_process "$SITE_PID"
  stop_process "$COMPOSITOR_PID"
  stop_process "$WM_PID"
  stop_process "$XVFB_PID"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $2 seconds for the file $1 to have content.
wait_for_file() {
  tries=0
  while [ ! -s "$1" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt $(($2 * 10)) ]; then
      return 1
    fi
    sleep 0.1
  done
}

# Signed updates: a demo key pair made once, and the demo installer's signature
# as the version the site offers (a packed installer names it in its header).
# The demo key is sealed with a fixed passphrase, given on standard input so
# that the tool never prompts.
KEY_DIR="$DEMO/keys"
DEMO_PASSPHRASE=wgqb-demo
if [ ! -s "$KEY_DIR/update.key" ]; then
  mkdir -p "$KEY_DIR"
  rm -f "$KEY_DIR/update.key"
  echo "$DEMO_PASSPHRASE" |
    "$BIN/wgqb-sign" keygen "$KEY_DIR/update.key" >"$KEY_DIR/lander-lines.txt" 2>/dev/null
fi
PUBLIC_KEY=$(sed -n 's/^UpdatePublicKey=//p' "$KEY_DIR/lander-lines.txt")
INSTALLER="$BIN/demosite/Setup_XLWG.exe"
if [ -n "${WGQB_DEMO_OFFER_UPDATE:-}" ]; then
  INSTALLER="$DEMO/Setup_XLWG-$WGQB_DEMO_OFFER_UPDATE"
  sh tools/installer/make-setup.sh "$BIN" assets/icons "$WGQB_DEMO_OFFER_UPDATE" "$INSTALLER"
fi
OFFERED_VERSION=${WGQB_DEMO_OFFER_UPDATE:-1.0.0.0}
SIGNATURE=$(echo "$DEMO_PASSPHRASE" |
  "$BIN/wgqb-sign" sign "$KEY_DIR/update.key" "$INSTALLER" "$OFFERED_VERSION" 2>/dev/null |
  sed -n 's/^signature=//p')

# The demo platform site.
rm -f "$DEMO/site.port"
set -- --port 0 --port-file "$DEMO/site.port" --log "$DEMO/site.log" \
  --installer "$INSTALLER" --signature "$SIGNATURE"
if [ -n "${WGQB_DEMO_OFFER_UPDATE:-}" ]; then
  set -- "$@" --offer-update "$WGQB_DEMO_OFFER_UPDATE"
fi
# WGQB_DEMO_INSTALLER_RATE=BYTES_PER_SECOND slows the installer download, to watch its progress.
[ -z "${WGQB_DEMO_INSTALLER_RATE:-}" ] || set -- "$@" --installer-rate "$WGQB_DEMO_INSTALLER_RATE"
: >"$DEMO/site.log"
"$BIN/wgqb-demosite" "$@" >/dev/null &
SITE_PID=$!
if ! wait_for_file "$DEMO/site.port" 10; then
  echo "run.sh: the demo site did not start" >&2
  exit 1
fi
SITE="http://127.0.0.1:$(cat "$DEMO/site.port")"
echo "Demo platform site: $SITE (request log: $DEMO/site.log)"

# The demo data folder and its lander.ini; other sections written by the launcher are kept.
# The session start entry, the menu entries and the desktop shortcut of an installed update
# stay inside the demo folder too.
export XDG_DATA_HOME="$DEMO/data"
export XDG_CACHE_HOME="$DEMO/cache"
export XDG_CONFIG_HOME="$DEMO/config"
mkdir -p "$XDG_CONFIG_HOME" "$DEMO/desktop"
printf 'XDG_DESKTOP_DIR="%s"\n' "$DEMO/desktop" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# Applications installed for the player stay visible to the desktop's URL handler; they are
# listed last, so nothing the launcher creates for all users goes there.
export XDG_DATA_DIRS="${XDG_DATA_DIRS:-/usr/local/share:/usr/share}:${HOME:-/root}/.local/share"
DATA_DIR="$XDG_DATA_HOME/星樂/wgqb"
mkdir -p "$DATA_DIR"
LANDER="$DATA_DIR/lander.ini"
{
  printf '[Common]\n'
  printf 'SiteBase=%s\n' "$SITE"
  printf 'DownloadBase=%s\n' "$SITE"
  printf 'ForumPageUrl=%s/forum/forumdisplay.php?fid=96\n' "$SITE"
  printf 'UpdatePublicKey=%s\n' "$PUBLIC_KEY"
  printf 'PopupFeedUrl=%s/popup/feed.xml\n' "$SITE"
  if [ -f "$LANDER" ]; then
    awk '/^[ \t]*\[/ { keep = ($0 !~ /^[ \t]*\[[Cc][Oo][Mm][Mm][Oo][Nn]\]/) } keep' "$LANDER"
  fi
} >"$LANDER.new"
mv "$LANDER.new" "$LANDER"
echo "Demo data folder: $DATA_DIR"

# The process of the launcher that an update installed into the data folder, if one runs.
installed_launcher_pid() {
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$DATA_DIR/wgqb" ]; then
      pid=${exe#/proc/}
      echo "${pid%/exe}"
      return
    fi
  done
}

# After an update the installer starts the installed launcher a moment after this one ended.
wait_for_installed_launcher() {
  [ -n "${WGQB_DEMO_OFFER_UPDATE:-}" ] || return 0
  tries=0
  while [ -z "$(installed_launcher_pid)" ] && [ "$tries" -lt 300 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  installed=$(installed_launcher_pid)
  [ -n "$installed" ] || return 0
  echo "The update installed the launcher in $DATA_DIR and started it; waiting for it to end."
  while kill -0 "$installed" 2>/dev/null; do
    sleep 1
  done
}

if [ -n "${DISPLAY:-}" ]; then
  "$BIN/wgqb" &
  LAUNCHER_PID=$!
  status=0
  wait "$LAUNCHER_PID" || status=$?
  LAUNCHER_PID=""
  echo "The launcher ended (exit code $status)."
  wait_for_installed_launcher
  exit "$status"
fi

echo "No display: DISPLAY is not set. Running the launcher on a virtual display" \
  "(Xvfb with openbox and xcompmgr) and saving a screenshot once the login page is shown."
rm -f "$DEMO/xvfb.display"
# A scaled session (GDK_SCALE=2) gets a display as many times the size, as a high-density screen.
SCALE=${GDK_SCALE:-1}
Xvfb -displayfd 3 -screen 0 "$((1280 * SCALE))x$((800 * SCALE))x24" -nolisten tcp \
  3>"$DEMO/xvfb.display" >/dev/null 2>&1 &
XVFB_PID=$!
if ! wait_for_file "$DEMO/xvfb.display" 10; then
  echo "run.sh: the virtual display did not start" >&2
  exit 1
fi
DISPLAY=":$(cat "$DEMO/xvfb.display")"
export DISPLAY
openbox >/dev/null 2>&1 &
WM_PID=$!
xcompmgr >/dev/null 2>&1 &
COMPOSITOR_PID=$!
sleep 1

"$BIN/wgqb" >"$DEMO/launcher.log" 2>&1 &
LAUNCHER_PID=$!

SCREENSHOT="$DEMO/screenshot.png"
rm -f "$SCREENSHOT"
shown=""
tries=0
while [ "$tries" -lt 600 ]; do
  if ! kill -0 "$LAUNCHER_PID" 2>/dev/null; then
    break
  fi
  if grep -q '^GET /wg/launcher/[^ ]* 200' "$DEMO/site.log" &&
    xdotool search --name '星樂霧港奇兵錄' >/dev/null 2>&1; then
    shown=yes
    break
  fi
  tries=$((tries + 1))
  sleep 0.1
done

if [ -z "$shown" ]; then
  status=0
  if ! kill -0 "$LAUNCHER_PID" 2>/dev/null; then
    wait "$LAUNCHER_PID" || status=$?
    LAUNCHER_PID=""
    echo "The launcher ended (exit code $status) before it showed the login page;" \
      "its output is in $DEMO/launcher.log."
  else
    echo "The login page was not shown within 60 seconds; see $DEMO/launcher.log."
  fi
  exit 1
fi

# Give the engine a moment to paint the page before the picture is taken.
sleep 3
import -window root "$SCREENSHOT"
echo "The launcher showed the login page. Screenshot: $SCREENSHOT"

# The demo feed's first announcement comes about five seconds after the start.
ANNOUNCEMENT="$DEMO/announcement.png"
rm -f "$ANNOUNCEMENT"
tries=0
while [ "$tries" -lt 300 ] && kill -0 "$LAUNCHER_PID" 2>/dev/null; do
  if xdotool search --onlyvisible --name '拓路公告' >/dev/null 2>&1; then
    sleep 1
    import -window root "$ANNOUNCEMENT"
    echo "The launcher showed an announcement. Screenshot: $ANNOUNCEMENT"
    break
  fi
  tries=$((tries + 1))
  sleep 0.1
done
