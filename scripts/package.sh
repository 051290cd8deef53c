#!/bin/sh
# Installs what is missing, builds, and packs the per-user installer of this build:
# $BUILD_DIR/Setup_XLWG (build/ by default). Its version is the project's, in CMakeLists.txt.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target wgqb_setup
echo "Installer: $BUILD_DIR/Setup_XLWG"
