#!/usr/bin/env bash
# The heavy monster scene (scenes/monsters-heavy.map) through game-headless:
# instructions per displayed frame under callgrind and displayed frames per
# second in fast-forward, both over the window of displayed frames FROM..TO,
# where the crowd is 100+ and fighting. Runs are deterministic (fixed seed,
# virtual clock), so the window is measured as the difference of two runs.
#
# Usage: bench/monsters_heavy.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
from=2000
to=2800
repeats=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scene"
cp "$root/bench/scenes/monsters-heavy.map" "$work/scene/"
"$build/zv-levels" pack "$work/scene" -o "$work/maps.dat" > /dev/null
# Title menu, NEW GAME, then the player holds fire.
printf '10\n4 START\n4\n4 START\n4\n100000 A\n' > "$work/script.txt"

run() {  # frames [runner...]
  local frames=$1
  shift
  "$@" "$build/game-headless" --dir "$work" --input "$work/script.txt" --seed 9 \
    --frames "$frames" --state "$work/state-$frames.json"
}

monsters() { sed -n 's/.*"monsterCount": \([0-9]*\).*/\1/p' "$work/state-$1.json"; }

instructions() {  # frames
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$1" \
    "$build/game-headless" --dir "$work" --input "$work/script.txt" --seed 9 \
    --frames "$1" --state "$work/state-$1.json" 2> /dev/null
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/callgrind.$1"
}

best_time() {  # frames -> fastest of several runs, in nanoseconds
  local best=0 i start end
  for ((i = 0; i < repeats; i++)); do
    start=$(date +%s%N)
    run "$1"
    end=$(date +%s%N)
    if ((best == 0 || end - start < best)); then best=$((end - start)); fi
  done
  echo "$best"
}

t_from=$(best_time $from)
t_to=$(best_time $to)
echo "monsters counted at frame $from: $(monsters $from), at frame $to: $(monsters $to)"
fps=$(((to - from) * 1000000000 / (t_to - t_from)))
echo "fast-forward: $fps displayed frames per second (frames $from..$to)"
if command -v valgrind > /dev/null; then
  i_from=$(instructions $from)
  i_to=$(instructions $to)
  echo "callgrind: $(((i_to - i_from) / (to - from))) instructions per displayed frame (frames $from..$to)"
else
  echo "callgrind: valgrind not installed"
fi
