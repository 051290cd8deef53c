#!/bin/sh
# Fails when the layers' include rules are broken (scripts/check-layers.sh),
# when a C++ file is not formatted as .clang-format says, or when clang-tidy
# (the checks of .clang-tidy) finds something in the product's sources. Needs
# a configured build folder ($BUILD_DIR, default build) for the compile
# commands.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PRODUCT="app core windows popup uninstall controls platform assets"

# The layers: no platform's own header above the backends, windows.h only
# through the Win32 backend's header.
./scripts/check-layers.sh

# shellcheck disable=SC2086
find $PRODUCT tests tools \( -name '*.cpp' -o -name '*.h' \) -exec clang-format --dry-run --Werror {} +

# The product's own sources, as the build compiles them (run-clang-tidy takes
# patterns of their absolute paths).
# shellcheck disable=SC2086
sources=$(find $PRODUCT -name '*.cpp' | sed "s|^|^$(pwd)/|; s|$|\$|")
# shellcheck disable=SC2086
if ! run-clang-tidy -quiet -j 2 -p "$BUILD_DIR" $sources >"$BUILD_DIR/clang-tidy.log" 2>&1; then
  grep -E "(warning|error):" "$BUILD_DIR/clang-tidy.log" | sort -u >&2
  echo "clang-tidy found the above (whole output: $BUILD_DIR/clang-tidy.log)" >&2
  exit 1
fi
