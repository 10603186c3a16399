#!/usr/bin/env bash
# Installs what is missing (tools/setup.sh), builds the release configuration and opens the game's
# window on the remembered level (the boot scene reads it from the preferences file).
#   tools/play.sh [tapewise flags]             the window (tools/play.sh --help for its flags)
#   tools/play.sh --headless [runner flags]    the headless runner instead, printing the log
#   tools/play.sh --web                        the browser build, served on this machine
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
MODE=window
case "${1:-}" in
  --headless) MODE=headless; shift ;;
  --web) MODE=web; shift ;;
esac

if [[ "$MODE" == web ]]; then
  if [[ ! -x tools/serve-web.sh ]]; then
    echo "play: the web build is not there yet (no tools/serve-web.sh)" >&2
    exit 1
  fi
  exec tools/serve-web.sh "$@"
fi

if [[ "$MODE" == headless ]]; then
  TARGET=tapewise-headless
  BINARY=build/release/app/headless/$TARGET
else
  TARGET=tapewise
  BINARY=build/release/app/desktop/$TARGET
fi

tools/setup.sh
cmake --preset release
if ! ninja -C build/release -t targets all | grep -q "^$TARGET:"; then
  echo "play: the build has no target $TARGET yet: nothing to play" >&2
  exit 1
fi
cmake --build --preset release -j "$(nproc)" --target "$TARGET"
# Progress is kept in the per-user data folder, as the game keeps it.
DATA="${XDG_DATA_HOME:-}"
case "$DATA" in /*) ;; *) DATA="$HOME/.local/share" ;; esac
if [[ "$MODE" == window && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "play: no display (DISPLAY is not set); to look at it on a virtual one: xvfb-run -a tools/play.sh --frames 300 --screenshot shot.png" >&2
fi
exec "$BINARY" --content content --prefs "$DATA/tapewise/prefs.txt" "$@"
