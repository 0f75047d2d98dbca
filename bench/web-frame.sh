#!/usr/bin/env bash
# The cost of a frame of the heavy scene (scenes/monsters-heavy.map, the
# ship holding fire, from frame 2000 on, where the crowd is 100+ and fighting) on
# the web beside native: CPU milliseconds per displayed frame of the host's
# game-headless and of emscripten's game-headless.js under node (in
# fast-forward, the difference of two runs), of the host's game-headless paced
# in real time (--realtime) and of the program's work in the game's page in
# Debian's chromium, which runs in real time too (the thread CPU time of its
# calls, from Chromium's trace: the game's frame, ASYNCIFY's unwinding and
# rewinding and the back end's calls to the page; bench/web-frame.mjs). The
# budget is 3 x native in Chromium, taken against the paced native figure:
# the same frames at the same pace.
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

# The native game paced as the page is, one frame every 13.0 ms of real
# time: the same frames of work in the same bursts (a frame woken from a sleep
# finds its caches cold and the processor slowed down), so this is the figure
# the page's is compared with.
paced_per_frame() {
  local a b
  a=$(cpu_us "$host/game-headless" --dir "$work" --input "$work/script.txt" --seed 9 \
    --frames "$from" --realtime)
  b=$(cpu_us "$host/game-headless" --dir "$work" --input "$work/script.txt" --seed 9 \
    --frames "$page_to" --realtime)
  awk -v a="$a" -v b="$b" -v n=$((page_to - from)) 'BEGIN { printf "%.3f", (b - a) / n / 1e3 }'
}

native=$(per_frame "$host/game-headless")
node=$(per_frame node "$web/game-headless.js")
paced=$(paced_per_frame)
chromium=$(node "$root/bench/web-frame.mjs" "$web/site" "$work/maps.dat" "$from" "$page_to")
chromium_ms=$(echo "$chromium" | cut -d' ' -f2)
ratio() { awk -v x="$1" -v n="$2" 'BEGIN { printf "%.2f", x / n }'; }
echo "heavy scene, frames $from..$to (paced: $from..$page_to), CPU ms per displayed frame:"
echo "  native (game-headless), fast-forward   $native"
echo "  node (game-headless.js), fast-forward  $node   x$(ratio "$node" "$native")"
echo "  native, paced at 13.0 ms (--realtime)  $paced"
echo "  chromium page (wasm, ASYNCIFY), paced  $chromium_ms   x$(ratio "$chromium_ms" "$paced")" \
  "of paced native  ${chromium#* * }"
