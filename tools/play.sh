#!/usr/bin/env bash
# Installs what is missing (tools/setup.sh), builds the release configuration and starts the game.
# Until the windowed game exists, the game is the headless runner playing the boot scene of the
# content folder. Extra arguments go to the runner: tools/play.sh --help
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
TARGET=tapewise-headless
BINARY=build/release/app/headless/$TARGET

tools/setup.sh
cmake --preset release
if ! ninja -C build/release -t targets all | grep -q "^$TARGET:"; then
  echo "play: the build has no target $TARGET yet (app/headless/ does not define it): nothing to play" >&2
  exit 1
fi
cmake --build --preset release -j "$(nproc)" --target "$TARGET"
# Progress is kept in the per-user data folder, as the game keeps it.
DATA="${XDG_DATA_HOME:-}"
case "$DATA" in /*) ;; *) DATA="$HOME/.local/share" ;; esac
exec "$BINARY" --content content --prefs "$DATA/tapewise/prefs.txt" "$@"
