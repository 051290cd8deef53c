#!/bin/sh
# Installs what is missing, builds, and runs every test (unit and e2e). Fails
# when a test fails or when no test is found.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
ctest --output-on-failure --no-tests=error -j2 --timeout 600
