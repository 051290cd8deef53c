#!/bin/sh
# make-setup.sh BIN_DIR ICONS_DIR VERSION OUTPUT
#
# Builds the installer OUTPUT (Setup_XLWG) from the runnable build folder BIN_DIR (the
# program, its web engine module and Skin/) and the theme icons in ICONS_DIR (hicolor/...):
# this folder's SetupHeader.sh with VERSION, followed by a gzip-compressed tar archive of the
# program (without debug information) and install.sh. The same input gives the same bytes.
set -eu
if [ "$#" -ne 4 ]; then
  echo "usage: make-setup.sh BIN_DIR ICONS_DIR VERSION OUTPUT" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
icons=$2
version=$3
output=$4

if ! printf '%s' "$version" | grep -Eqx '[0-9]+(\.[0-9]+)*'; then
  echo "make-setup.sh: not a version: $version" >&2
  exit 2
fi

stage=$(mktemp -d "${TMPDIR:-/tmp}/wgqb-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Skin" "$stage/icons"
strip --strip-unneeded -o "$stage/wgqb" "$bin/wgqb"
strip --strip-unneeded -o "$stage/wgqb-webengine.so" "$bin/wgqb-webengine.so"
cp "$bin/Skin/loginback.png" "$stage/Skin/loginback.png"
cp "$bin/Skin/loginback@2x.png" "$stage/Skin/loginback@2x.png"
cp -R "$icons/hicolor" "$stage/icons/hicolor"
cp "$here/install.sh" "$stage/install.sh"

header_lines=$(wc -l <"$here/SetupHeader.sh")
sed -e "s/@VERSION@/$version/" -e "s/@HEADER_LINES@/$header_lines/" "$here/SetupHeader.sh" \
  >"$output.new"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$stage" -cf - . |
  gzip -9n >>"$output.new"
chmod 755 "$output.new"
mv -f "$output.new" "$output"
