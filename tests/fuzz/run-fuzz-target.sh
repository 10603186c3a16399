#!/bin/sh
# run-fuzz-target.sh <fuzz target> <committed corpus folder> <run folder>
# Runs one fuzz target for TAPEWISE_FUZZ_SECONDS seconds (default 30), starting from the committed
# corpus. New inputs go to <run folder>/corpus (the committed corpus is never written), a crash, leak,
# timeout or out-of-memory input to <run folder>/findings/; the exit status is libFuzzer's (0: no
# finding). TAPEWISE_FUZZ_JOBS > 1 runs that many fuzzing processes in parallel (tools/fuzz.sh).
set -eu
mkdir -p "$3"
# Absolute paths: with several processes libFuzzer works from the run folder.
target="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
corpus="$(cd "$2" && pwd)"
run="$(cd "$3" && pwd)"
seconds=${TAPEWISE_FUZZ_SECONDS:-30}
jobs=${TAPEWISE_FUZZ_JOBS:-1}
mkdir -p "$run/corpus" "$run/findings"
rm -f "$run"/findings/* "$run"/fuzz-*.log
# One input may take at most 10 s (a hang is a finding) and 2 GB. Inputs may grow to 256 KB, room
# for nesting thousands of levels deep (the corpus has such seeds) and for files past the loaders'
# own limits. The format's dictionary (dictionaries/<corpus name>.dict) gives the mutations its
# keys and keywords, so they reach the checks behind the syntax instead of stopping at it.
dictionary="$(cd "$(dirname "$corpus")/.." && pwd)/dictionaries/$(basename "$corpus").dict"
set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
  -artifact_prefix="$run/findings/"
if [ -f "$dictionary" ]; then
  set -- "$@" -dict="$dictionary"
fi
if [ "$jobs" -gt 1 ]; then
  cd "$run"
  set -- "$@" -fork="$jobs"
fi
echo "fuzz: $(basename "$target") for ${seconds}s from $corpus"
exec "$target" "$@" "$run/corpus" "$corpus"
