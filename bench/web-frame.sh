#!/usr/bin/env bash
# The cost of a frame of the heavy scene (scenes/monsters-heavy.map, the
# ship holding fire, from frame 2000 on, where the crowd is 100+ and fighting) on
# the web beside native: milliseconds per displayed frame of the host's
# game-headless and of emscripten's game-headless.js under node (CPU time in
# fast-forward, the difference of two runs), and of the game's page in
# Debian's chromium (the wasm's time between the program's sleeps, less the
# page's drawing; wall time, so on a busy machine it counts the waits for the
# processor too; and beside it the CPU of the page's main thread in all),
# with the ratios to native. The budget is 3 x native in Chromium.
#
# Usage: bench/web-frame.sh [HOST_BUILD] [WEB_BUILD]  (default: build, build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(cd "${1:-$root/build}" && pwd)
web=$(cd "${2:-$root/build-web}" && pwd)
from=2000
to=6000      # fast-forward runs: a window long enough to dwarf a start's cost
page_to=2800 # the page runs in real time: 800 frames are 10 s
repeats=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scene"
cp "$root/bench/scenes/monsters-heavy.map" "$work/scene/"
"$host/zv-levels" pack "$work/scene" -o "$work/maps.dat" > /dev/null
printf '10\n4 START\n4\n4 START\n4\n100000 A\n' > "$work/script.txt"

# CPU time (user + system), not wall time: on a busy machine a run waits
# for the processor as long as it computes.
cpu_us() {  # runner... -> microseconds of CPU
  local TIMEFORMAT='%3U %3S'
  { time "$@" > /dev/null 2> /dev/null; } 2>&1 | awk '{ printf "%d", ($1 + $2) * 1e6 }'
}

best_us() {  # frames runner... -> the least CPU of several runs
  local frames=$1 best=0 i used
  shift
  for ((i = 0; i < repeats; i++)); do
    used=$(cpu_us "$@" --dir "$work" --input "$work/script.txt" --seed 9 --frames "$frames")
    if ((best == 0 || used < best)); then best=$used; fi
  done
  echo "$best"
}

per_frame() {  # runner... -> ms per frame over FROM..TO
  local a b
  a=$(best_us "$from" "$@")
  b=$(best_us "$to" "$@")
  awk -v a="$a" -v b="$b" -v n=$((to - from)) 'BEGIN { printf "%.3f", (b - a) / n / 1e3 }'
}

native=$(per_frame "$host/game-headless")
node=$(per_frame node "$web/game-headless.js")
chromium=$(node "$root/bench/web-frame.mjs" "$web/site" "$work/maps.dat" "$from" "$page_to")
chromium_ms=$(echo "$chromium" | cut -d' ' -f2)
ratio() { awk -v x="$1" -v n="$native" 'BEGIN { printf "%.2f", x / n }'; }
echo "heavy scene, frames $from..$to (page: $from..$page_to), ms per displayed frame:"
echo "  native (game-headless)          $native"
echo "  node (game-headless.js)         $node   x$(ratio "$node")"
echo "  chromium (wasm, ASYNCIFY)       $chromium_ms   x$(ratio "$chromium_ms")  ${chromium#* * }"
