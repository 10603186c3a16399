#!/usr/bin/env bash
# Runs our engine's matched benchmark (bench/MatchedAgents.cpp) and the peer, a general engine
# doing the same work (Godot 3.2 headless, Debian's godot3-server), in interleaved rounds (ours,
# peer, ours, peer, ...), and prints each side's median microseconds per frame and their ratio.
# The machine is shared: only the ratio of one run means much. Not part of CI.
#
#   bench/matched.sh [agents...]          default 100 1000 2000
#   ROUNDS=14 FRAMES=600 BUILD=build/bench bench/matched.sh 1000
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-7}
frames=${FRAMES:-600}
build=${BUILD:-$here/build/bench}
ours=$build/bench/matched_agents
peer_src=$(cd "$here/.." && pwd)/shared/peers/godot-agents
[ -n "${PEER_SRC:-}" ] && peer_src=$PEER_SRC

if [ ! -x "$ours" ]; then
  echo "matched.sh: $ours is missing: cmake --preset bench && cmake --build --preset bench --target matched_agents" >&2
  exit 2
fi
if ! command -v godot3-server >/dev/null; then
  echo "matched.sh: the peer needs godot3-server, which is not installed: apt-get install godot3-server" >&2
  exit 2
fi
if [ ! -f "$peer_src/project.godot" ]; then
  echo "matched.sh: no peer project at $peer_src (set PEER_SRC)" >&2
  exit 2
fi

# Godot writes logs/ into its project folder: a scratch copy keeps the source clean.
peer=$(mktemp -d)
trap 'rm -rf "$peer"' EXIT
cp -r "$peer_src/." "$peer"

us_of() { sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p' | tail -1; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

[ $# -gt 0 ] || set -- 100 1000 2000
printf '%8s %6s %14s %14s %8s\n' agents rounds ours_us peer_us peer/ours
for n in "$@"; do
  ours_runs=() peer_runs=()
  for ((r = 0; r < rounds; ++r)); do
    o=$("$ours" --agents="$n" --frames="$frames" | us_of)
    p=$(godot3-server --path "$peer" --fixed-fps 60 --agents="$n" --frames="$frames" 2>/dev/null | us_of)
    [ -n "$o" ] && [ -n "$p" ] || { echo "matched.sh: a run printed no us_per_frame (agents=$n)" >&2; exit 1; }
    ours_runs+=("$o") peer_runs+=("$p")
  done
  om=$(printf '%s\n' "${ours_runs[@]}" | median)
  pm=$(printf '%s\n' "${peer_runs[@]}" | median)
  printf '%8d %6d %14.2f %14.2f %8.2f\n' "$n" "$rounds" "$om" "$pm" "$(awk -v o="$om" -v p="$pm" 'BEGIN { print p / o }')"
done
