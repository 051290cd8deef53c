#!/bin/sh
# make-setup.sh BIN_DIR ICON VERSION OUTPUT [CERTIFICATE_DIR]
#
# Builds the Windows installer OUTPUT (Setup_XLWG.exe) with NSIS from the Windows build's
# runnable folder BIN_DIR (wgqb.exe and Skin\), the program's icon ICON and VERSION (four
# numbers), and signs it with Authenticode when CERTIFICATE_DIR holds signing.pem and
# signing.key (see make-test-certificate.sh; a publisher signs with a real certificate instead).
set -eu
if [ "$#" -ne 4 ] && [ "$#" -ne 5 ]; then
  echo "usage: make-setup.sh BIN_DIR ICON VERSION OUTPUT [CERTIFICATE_DIR]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
icon=$2
version=$3
output=$4
certificates=${5:-}

if ! printf '%s' "$version" | grep -Eqx '[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+'; then
  echo "make-setup.sh: not a version of four numbers: $version" >&2
  exit 2
fi

stage=$(mktemp -d "${TMPDIR:-/tmp}/wgqb-windows-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Skin"
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/wgqb.exe" "$bin/wgqb.exe"
cp "$bin/Skin/loginback.png" "$bin/Skin/loginback@2x.png" "$stage/Skin/"
cp "$icon" "$stage/wgqb.ico"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
  -DOUTPUT="$stage/Setup_XLWG.exe" "$here/Setup_XLWG.nsi" >"$stage/makensis.log" ||
  { cat "$stage/makensis.log" >&2; exit 1; }
if [ -n "$certificates" ]; then
  osslsigncode sign -certs "$certificates/signing.pem" -key "$certificates/signing.key" \
    -n "星樂霧港奇兵錄" -h sha256 -in "$stage/Setup_XLWG.exe" -out "$stage/signed.exe" \
    >"$stage/sign.log" || { cat "$stage/sign.log" >&2; exit 1; }
  mv -f "$stage/signed.exe" "$stage/Setup_XLWG.exe"
fi
mv -f "$stage/Setup_XLWG.exe" "$output.new"
mv -f "$output.new" "$output"
