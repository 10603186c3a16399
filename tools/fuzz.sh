#!/usr/bin/env bash
# The long fuzzing run: builds the `fuzz` preset (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, leaks checked) and fuzzes every loader for a while, several processes
# per target. The short run of the same targets is part of tools/test.sh.
#
# Usage: tools/fuzz.sh [seconds per target] [target...]
#   seconds: default 600; targets: scene settings animator timeline prefs touches (default: all, one after
#   the other). TAPEWISE_FUZZ_JOBS (default: half the cores) processes fuzz each target.
# Inputs that found new paths are kept in build/fuzz/tests/fuzz/runs/<target>/corpus/, findings
# (crash-*, leak-*, timeout-*, oom-*) in .../runs/<target>/findings/. A finding fails the run; reproduce
# it with `build/fuzz/tests/fuzz/fuzz_<target> <finding>`, then add it to the loader's unit tests.
# An input worth keeping for CI goes (small, by hand) into tests/fuzz/corpus/<target>/.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

SECONDS_PER_TARGET="${1:-600}"
shift $(($# > 0 ? 1 : 0))
TARGETS=("$@")
((${#TARGETS[@]} > 0)) || TARGETS=(scene settings animator timeline prefs touches)
export TAPEWISE_FUZZ_SECONDS="$SECONDS_PER_TARGET"
export TAPEWISE_FUZZ_JOBS="${TAPEWISE_FUZZ_JOBS:-$(($(nproc) / 2 > 1 ? $(nproc) / 2 : 1))}"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

tools/setup.sh || exit 1
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "$(nproc)" || exit 1

failed=()
for target in "${TARGETS[@]}"; do
  if ! tests/fuzz/run-fuzz-target.sh "build/fuzz/tests/fuzz/fuzz_$target" "tests/fuzz/corpus/$target" \
      "$PWD/build/fuzz/tests/fuzz/runs/$target"; then
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: FAILED: ${failed[*]} (findings in build/fuzz/tests/fuzz/runs/<target>/findings/)"
  exit 1
fi
echo "fuzz: no findings in ${TARGETS[*]} (${SECONDS_PER_TARGET}s each, $TAPEWISE_FUZZ_JOBS processes)"
