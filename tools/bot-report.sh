#!/usr/bin/env bash
# Plays every level of a content folder with the bot, once quick and once idle, from a clean save,
# and checks the content first. Prints the validator's verdict and the bot's two tables.
#   tools/bot-report.sh [content folder]     (default: content)
#   TAPEWISE_HEADLESS=build/debug/app/headless/tapewise-headless tools/bot-report.sh
# Exit status: non-zero when the validator found a problem or a bot's tour did not end as it should
# (the quick bot wins every level, the idle bot loses every level with enemies).
set -uo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
CONTENT="${1:-content}"
# TAPEWISE_HEADLESS names a runner already built; otherwise the release build's is built first.
BINARY="${TAPEWISE_HEADLESS:-}"
if [[ -z "$BINARY" ]]; then
  BINARY=build/release/app/headless/tapewise-headless
  cmake --preset release >/dev/null && cmake --build build/release --target tapewise-headless -j "$(nproc)" >/dev/null || exit 2
fi

status=0
echo "== validate $CONTENT"
"$BINARY" --content "$CONTENT" --validate || status=1
for style in quick idle; do
  echo "== $style bot"
  # The table and the verdict only: the game's own log stays out.
  "$BINARY" --content "$CONTENT" --autoplay-all "$style" | grep -E '^[0-9]+ (bot|error) ' | cut -d" " -f2-
  [[ "${PIPESTATUS[0]}" == 0 ]] || status=1
done
exit $status
