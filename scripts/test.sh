#!/bin/sh
# Installs what is missing, builds, runs every test, then the format and
# clang-tidy checks (scripts/lint.sh). Fails when a test fails, when no test
# is found, or when a check finds something.
#
# Unit tests run two at a time. End-to-end tests run one at a time: each
# starts its own X server, window manager and web engine, and two of them
# side by side on a small machine make each other's time limits flaky.
#
# After the Linux suites, the Windows build (scripts/build-windows.sh) and its
# suite under Wine, then the end-to-end tests of wgqb.exe under Wine (label
# wine-e2e, Linux programs in $BUILD_DIR that run the Windows build), each
# with its counts and time on a line of their own; the checks come last, of
# the Win32 sources too.
#
# SANITIZE=address (with undefined behaviour) or SANITIZE=thread builds a
# sanitizer build into build-$SANITIZE (or $BUILD_DIR) and runs the unit tests
# there: all of them for address; for thread, only the tests whose code runs
# worker threads (label unit-threads) are built and run.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
SANITIZE=${SANITIZE:-}
if [ -n "$SANITIZE" ]; then
  BUILD_DIR=${BUILD_DIR:-build-$SANITIZE}
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWGQB_SANITIZE="$SANITIZE" >/dev/null
fi
BUILD_DIR=${BUILD_DIR:-build}
export BUILD_DIR
# Any finding fails the test that made it, with the stack that led there.
suppressions=$(pwd)/scripts/sanitizers
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
if [ "$SANITIZE" = thread ]; then
  cmake --build "$BUILD_DIR" -j2 --target wgqb_threaded_tests
else
  ./scripts/build.sh
fi
cd "$BUILD_DIR"
case "$SANITIZE" in
  address)
    exec ctest --output-on-failure --no-tests=error --timeout 600 -j2 -LE e2e
    ;;
  thread)
    exec ctest --output-on-failure --no-tests=error --timeout 600 -j2 -L unit-threads
    ;;
esac
status=0
ctest --output-on-failure --no-tests=error --timeout 600 -j2 -LE e2e || status=1
ctest --output-on-failure --no-tests=error --timeout 600 -L '^e2e$' || status=1
cd ..
# run_suite NAME FOLDER LOG CTEST-ARGUMENTS...: ctest in FOLDER with its
# output in LOG, of which the failures are shown, then NAME's counts and time.
run_suite() {
  name=$1 folder=$2 log=$3
  shift 3
  started=$(date +%s)
  result=0
  (cd "$folder" && ctest --output-on-failure --no-tests=error --timeout 600 "$@") >"$log" 2>&1 ||
    result=1
  grep -v "^ *Start \|Test *#.*Passed" "$log" || true
  summary=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests* failed out of \([0-9]*\)$/\2 \1/p' "$log")
  if [ -n "$summary" ]; then
    echo "$name: ${summary%% *} tests, ${summary##* } failed, in $(($(date +%s) - started)) s"
  else
    echo "$name: no result (see $log)"
  fi
  return "$result"
}
windows_suite() {
  ./scripts/build-windows.sh || return 1
  run_suite "Windows suite under Wine" build-win64 build-win64/windows-suite.log -j2
}
windows_suite || status=1
run_suite "wgqb.exe under Wine on the display stack" "$BUILD_DIR" "$BUILD_DIR/wine-e2e.log" \
  -L wine-e2e || status=1
./scripts/lint.sh || status=1
exit "$status"
