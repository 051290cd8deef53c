#!/bin/sh
# Installs every Debian package the build, the tests and the launcher need,
# skipping what is already there. Safe to run again. With --fuzz it also
# installs what scripts/fuzz.sh needs (clang with libFuzzer and the
# sanitizers' symbolizer), which the normal build does not. With --bench it
# also installs chromium, the browser wgqb-bench-launcher compares the
# launcher with; neither the launcher nor its tests need it.
#
# The Windows build (scripts/build-windows.sh) needs the 64-bit mingw-w64
# compiler with POSIX threads, Wine to run its tests (wine64-preloader keeps
# the odd start from failing to map Wine's shared memory), and Debian's source
# packages of the libraries mingw has no package of: a deb-src line of our own
# lets apt-get source fetch them.
set -eu

PACKAGES="
g++ cmake ninja-build pkg-config
googletest libgtest-dev libgmock-dev
libgtk-3-dev libwebkit2gtk-4.1-dev
libpng-dev zlib1g-dev libjpeg-dev
libcurl4-openssl-dev libpugixml-dev libsodium-dev libx11-dev
libcpp-httplib-dev
fonts-wqy-microhei fonts-dejavu-core
xvfb xauth openbox trayer xcompmgr xdotool x11-utils imagemagick
desktop-file-utils libglib2.0-bin dbus dbus-x11 at-spi2-core curl procps
libxcb1-dev libxcb-randr0-dev
libxext-dev
ca-certificates openssl
mutter xwayland
g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
wine wine64 wine64-preloader file
nsis osslsigncode
autoconf automake libtool locales
"
SOURCES_FILE=/etc/apt/sources.list.d/wgqb-deb-src.sources
case "${1:-}" in
  --fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev llvm" ;;
  --bench) PACKAGES="$PACKAGES chromium" ;;
esac

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -z "$missing" ] && [ -f "$SOURCES_FILE" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages:$missing${missing:+; }or $SOURCES_FILE; run this script as root" >&2
  exit 1
fi

if [ ! -f "$SOURCES_FILE" ]; then
  cat >"$SOURCES_FILE" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
if [ -n "$missing" ]; then
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
fi
