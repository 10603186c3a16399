#!/usr/bin/env bash
# Builds and runs every test in three configurations: native debug with AddressSanitizer +
# UndefinedBehaviorSanitizer (leaks too), WebAssembly under Node (and the browser game in headless
# Chromium), and the fuzz targets (clang's libFuzzer with both sanitizers), each run for
# $TAPEWISE_FUZZ_SECONDS (default 30). The plain native debug configuration runs the same tests as
# asan without the sanitizers; it is left out by default to keep CI within its time on two cores
# (`tools/test.sh debug` runs it). The native configurations also run a short soak: the bot plays
# every level and the first once more ($TAPEWISE_SOAK_LEVELS, default 11) while memory, listeners,
# routines and tweens must stay flat (app/soak).
# Installs what is missing first (tools/setup.sh). Exits non-zero when any configuration fails to
# configure, build or pass, and also when a run printed a sanitizer report or a failed assertion
# with exit status 0. Full logs: build/logs/<configuration>.log (tests alone: <configuration>.tests.log).
# Usage: tools/test.sh [configuration...]   (default: asan web fuzz; also: debug)
set -uo pipefail

CONFIGURATIONS=("$@")
((${#CONFIGURATIONS[@]} > 0)) || CONFIGURATIONS=(asan web fuzz)

# Output that fails a run even when every process exited 0.
FAILURE_PATTERN='ERROR: AddressSanitizer|runtime error:|LeakSanitizer|SUMMARY: UndefinedBehaviorSanitizer'
FAILURE_PATTERN+='|Assertion .* failed|Assertion failed'

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
SOURCE_DIR="$PWD"
LOG_DIR="$SOURCE_DIR/build/logs"
JOBS="$(nproc)"

# em++ needs Debian's node modules; the web presets and CMake set this too.
export NODE_PATH=/usr/share/nodejs
# Read by the asan configuration's tests (its test preset sets the same values).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

seconds_since() { echo $((SECONDS - $1)); }

echo "== setup"
if ! tools/setup.sh; then
  echo "test: FAILED: tools/setup.sh" >&2
  exit 1
fi
mkdir -p "$LOG_DIR"

declare -A RESULT TIME
overall=0

# run_configuration <preset>: configure, build and test one preset; sets RESULT and TIME.
run_configuration() {
  local preset="$1" log="$LOG_DIR/$1.log" start=$SECONDS
  local test_log="$SOURCE_DIR/build/$1/Testing/Temporary/LastTest.log"
  : >"$log"
  echo "== $preset: configure"
  if ! cmake --preset "$preset" >>"$log" 2>&1; then
    tail -n 40 "$log"
    RESULT[$preset]="configure failed"; TIME[$preset]=$(seconds_since "$start"); return 1
  fi
  echo "== $preset: build (-j$JOBS)"
  if ! cmake --build --preset "$preset" -j "$JOBS" 2>&1 | tee -a "$log"; then
    RESULT[$preset]="build failed"; TIME[$preset]=$(seconds_since "$start"); return 1
  fi
  echo "== $preset: test"
  rm -f "$test_log"
  local tests_ok=1 test_output="$LOG_DIR/$1.tests.log"
  ctest --preset "$preset" -j "$JOBS" 2>&1 | tee "$test_output" || tests_ok=0
  # CTest keeps the whole output of every test, passed or not, in LastTest.log.
  [[ -f "$test_log" ]] && cat "$test_log" >>"$test_output"
  if [[ "$preset" == debug || "$preset" == asan ]]; then
    echo "== $preset: soak (${TAPEWISE_SOAK_LEVELS:-11} levels)"
    "build/$preset/app/soak/tapewise-soak" --content content --levels "${TAPEWISE_SOAK_LEVELS:-11}" \
      --report-every 10 2>&1 | tee -a "$test_output" || tests_ok=0
  fi
  cat "$test_output" >>"$log"
  local reports
  reports="$(grep -E "$FAILURE_PATTERN" "$test_output" | head -n 20)"
  if [[ -n "$reports" ]]; then
    echo "== $preset: sanitizer report or failed assertion in the output:"
    echo "$reports"
    RESULT[$preset]="report in output"; TIME[$preset]=$(seconds_since "$start"); return 1
  fi
  if ((!tests_ok)); then
    RESULT[$preset]="tests failed"; TIME[$preset]=$(seconds_since "$start"); return 1
  fi
  RESULT[$preset]="passed"; TIME[$preset]=$(seconds_since "$start")
}

for preset in "${CONFIGURATIONS[@]}"; do
  run_configuration "$preset" || overall=1
done

echo
echo "== summary ($JOBS cores, ${SECONDS}s in all; logs in build/logs/)"
for preset in "${CONFIGURATIONS[@]}"; do
  printf '  %-8s %-18s %5ss\n' "$preset" "${RESULT[$preset]}" "${TIME[$preset]}"
done
if ((overall)); then
  echo "test: FAILED"
else
  echo "test: all passed"
fi
exit "$overall"
