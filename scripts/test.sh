#!/bin/sh
# Installs what is missing, builds, and runs every test. Fails when a test
# fails or when no test is found.
#
# Unit tests run two at a time. End-to-end tests run one at a time: each
# starts its own X server, window manager and web engine, and two of them
# side by side on a small machine make each other's time limits flaky.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
status=0
ctest --output-on-failure --no-tests=error --timeout 600 -j2 -LE e2e || status=1
ctest --output-on-failure --no-tests=error --timeout 600 -L e2e || status=1
exit "$status"
