#!/bin/sh
# Builds the libFuzzer harnesses of tests/fuzz with clang into ./build-fuzz
# (or $BUILD_DIR) and runs them one after another.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# Each harness runs SECONDS (600 by default) on a fresh working corpus in
# $BUILD_DIR/fuzz/corpus/<harness>, seeded from tests/fuzz/seeds/<harness>.
# A finding (crash, sanitizer report, an input that takes 60 s or more,
# memory blow-up) ends that harness's run and is left in
# $BUILD_DIR/fuzz/findings/<harness>; the script then fails. Each finding is
# run once more on its own, and the table says whether it did it again (on a
# busy machine a slow input may not).
set -eu
cd "$(dirname "$0")/.."
DURATION=${1:-600}
[ $# -gt 0 ] && shift
BUILD_DIR=${BUILD_DIR:-build-fuzz}
HARNESSES=${*:-$(ls tests/fuzz/seeds)}

./scripts/install-deps.sh --fuzz
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DWGQB_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" --target wgqb_fuzzers -j2

# The harnesses' files stay in memory where /dev/shm is writable.
SCRATCH_ROOT=/tmp
[ -w /dev/shm ] && SCRATCH_ROOT=/dev/shm

# Runs a harness with its files in a scratch folder of its own, removed
# afterwards also when the harness ends on a finding and cannot do it.
run_harness() {
  program="$BUILD_DIR/fuzz/$1"
  shift
  scratch=$(mktemp -d "$SCRATCH_ROOT/wgqb-fuzz.XXXXXX")
  harness_status=0
  TMPDIR="$scratch" "$program" "$@" || harness_status=$?
  rm -rf "$scratch"
  return "$harness_status"
}

status=0
printf '%-20s %12s %8s  %s\n' harness executions seconds result
for harness in $HARNESSES; do
  corpus="$BUILD_DIR/fuzz/corpus/$harness"
  findings="$BUILD_DIR/fuzz/findings/$harness"
  log="$BUILD_DIR/fuzz/$harness.log"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  started=$(date +%s)
  run_harness "$harness" -max_total_time="$DURATION" -timeout=60 -report_slow_units=60 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "tests/fuzz/seeds/$harness" >"$log" 2>&1 || true
  elapsed=$(($(date +%s) - started))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  result="nothing found"
  for finding in "$findings"/*; do
    [ -e "$finding" ] || continue
    status=1
    again="does it again"
    run_harness "$harness" -timeout=60 "$finding" >/dev/null 2>&1 && again="does not do it again"
    result="FOUND $finding ($again; log: $log)"
  done
  printf '%-20s %12s %8s  %s\n' "$harness" "${executions:-?}" "$elapsed" "$result"
done
exit "$status"
