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

# The Win32 sources, as the Windows build (scripts/build-windows.sh) compiles them, once that build
# is configured: clang is told the cross compiler's target and where its C++ headers are.
WIN_BUILD_DIR=${WIN_BUILD_DIR:-build-win64}
if [ -f "$WIN_BUILD_DIR/compile_commands.json" ]; then
  headers=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)/include/c++
  win32_sources=$(find platform/win32 -name '*.cpp' | sed "s|^|^$(pwd)/|; s|$|\$|")
  # shellcheck disable=SC2086
  if ! run-clang-tidy -quiet -j 2 -p "$WIN_BUILD_DIR" -extra-arg=--target=x86_64-w64-mingw32 \
    -extra-arg=-isystem"$headers" -extra-arg=-isystem"$headers/x86_64-w64-mingw32" \
    $win32_sources >"$WIN_BUILD_DIR/clang-tidy.log" 2>&1; then
    grep -E "(warning|error):" "$WIN_BUILD_DIR/clang-tidy.log" | sort -u >&2
    echo "clang-tidy found the above (whole output: $WIN_BUILD_DIR/clang-tidy.log)" >&2
    exit 1
  fi
fi
