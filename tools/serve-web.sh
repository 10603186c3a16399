#!/usr/bin/env bash
# Builds the browser game (the web preset's game target) and serves it on 127.0.0.1, printing the
# address to open. Loopback only: nothing on the network can reach it.
# Usage: tools/serve-web.sh [--no-build] [--port N] [BUILD_DIR]   (default build/web, port 8080)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=1 port=8080 dir=build/web
while (($#)); do
  case "$1" in
    --no-build) build=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    -*) echo "serve-web: unknown option $1" >&2; exit 2 ;;
    *) dir="$1" ;;
  esac
  shift
done

if ((build)); then
  export NODE_PATH=/usr/share/nodejs
  if [[ "$dir" == build/web ]]; then
    [[ -f "$dir/build.ninja" ]] || cmake --preset web >/dev/null
  else
    [[ -f "$dir/build.ninja" ]] || cmake --preset web -B "$dir" >/dev/null
  fi
  cmake --build "$dir" --target tapewise_web_site
fi

site="$dir/app/web"
if [[ ! -f "$site/game.wasm" ]]; then
  echo "serve-web: $site has no game.wasm; build it first (or drop --no-build)" >&2
  exit 1
fi
echo "serve-web: serving $site (Ctrl+C stops)"
exec node app/web/serve.js --port "$port" "$site"
