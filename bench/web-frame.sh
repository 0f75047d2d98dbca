#!/usr/bin/env bash
# The cost of a frame of the heavy scene (scenes/monsters-heavy.map, the
# ship holding fire, frames FROM..TO where the crowd is 100+ and fighting) on
# the web beside native: milliseconds per displayed frame of the host's
# game-headless, of emscripten's game-headless.js under node (both in
# fast-forward, the difference of two runs), and of the game's page in
# Debian's chromium (the time the program holds the page's thread: wasm with
# ASYNCIFY and the page's drawing), with the ratios to native. The budget is
# 3 x native in Chromium.
#
# Usage: bench/web-frame.sh [HOST_BUILD] [WEB_BUILD]  (default: build, build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(cd "${1:-$root/build}" && pwd)
web=$(cd "${2:-$root/build-web}" && pwd)
from=2000
to=2800
repeats=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scene"
cp "$root/bench/scenes/monsters-heavy.map" "$work/scene/"
"$host/zv-levels" pack "$work/scene" -o "$work/maps.dat" > /dev/null
printf '10\n4 START\n4\n4 START\n4\n100000 A\n' > "$work/script.txt"

best_ns() {  # frames runner... -> the fastest of several runs, in nanoseconds
  local frames=$1 best=0 i start end
  shift
  for ((i = 0; i < repeats; i++)); do
    start=$(date +%s%N)
    "$@" --dir "$work" --input "$work/script.txt" --seed 9 --frames "$frames" > /dev/null
    end=$(date +%s%N)
    if ((best == 0 || end - start < best)); then best=$((end - start)); fi
  done
  echo "$best"
}

per_frame() {  # runner... -> ms per frame over FROM..TO
  local a b
  a=$(best_ns "$from" "$@")
  b=$(best_ns "$to" "$@")
  awk -v a="$a" -v b="$b" -v n=$((to - from)) 'BEGIN { printf "%.3f", (b - a) / n / 1e6 }'
}

native=$(per_frame "$host/game-headless")
node=$(per_frame node "$web/game-headless.js")
chromium=$(node "$root/bench/web-frame.mjs" "$web/site" "$work/maps.dat" "$from" "$to")
chromium_ms=$(echo "$chromium" | cut -d' ' -f2)
ratio() { awk -v x="$1" -v n="$native" 'BEGIN { printf "%.2f", x / n }'; }
echo "heavy scene, frames $from..$to, ms per displayed frame:"
echo "  native (game-headless)          $native"
echo "  node (game-headless.js)         $node   x$(ratio "$node")"
echo "  chromium (the page, ASYNCIFY)   $chromium_ms   x$(ratio "$chromium_ms")  ${chromium#* * }"
