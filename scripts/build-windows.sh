#!/bin/sh
# Cross-builds the Windows build into ./build-win64 (or $WIN_BUILD_DIR) with
# mingw-w64, after the third-party libraries it needs
# (scripts/build-windows-libraries.sh, cached between runs). Its tests run
# under Wine: ctest in that folder.
set -eu
cd "$(dirname "$0")/.."
WIN_BUILD_DIR=${WIN_BUILD_DIR:-build-win64}
libraries=$(./scripts/build-windows-libraries.sh)
cmake -S . -B "$WIN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DWGQB_WINDOWS_LIBRARIES="$libraries" >/dev/null
cmake --build "$WIN_BUILD_DIR" -j"${WGQB_JOBS:-2}"
