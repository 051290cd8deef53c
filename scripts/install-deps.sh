#!/bin/sh
# Installs every Debian package the build, the tests and the launcher need,
# skipping what is already there. Safe to run again. With --fuzz it also
# installs what scripts/fuzz.sh needs (clang with libFuzzer and the
# sanitizers' symbolizer), which the normal build does not. With --bench it
# also installs chromium, the browser wgqb-bench-launcher compares the
# launcher with; neither the launcher nor its tests need it.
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
"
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

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages:$missing; run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
