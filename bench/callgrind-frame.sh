#!/usr/bin/env bash
# Instructions of one displayed frame of a typical level: game-headless plays
# bench/typical-level/typical-level.map with bench/typical-level.txt under callgrind, once
# to FROM frames and once to TO frames; the difference divided by TO - FROM
# leaves out the start-up (tables, the level's music fade-in).
#
#   bench/callgrind-frame.sh [BUILD_DIR] [FROM] [TO]     (defaults: build 200 1200)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
from=${2:-200}
to=${3:-1200}
game="$build/game-headless"
levels="$build/zv-levels"
for needed in "$game" "$levels"; do
  if [ ! -e "$needed" ]; then
    echo "missing $needed: build the game-headless and zv-levels targets first" >&2
    exit 1
  fi
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$levels" pack bench/typical-level -o "$work/maps.dat" >/dev/null

instructions() {
  local out="$work/callgrind.$1"
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$game" --dir "$work" --seed 1 --input "$PWD/bench/typical-level.txt" --frames "$1" \
    >/dev/null 2>&1
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

first=$(instructions "$from")
second=$(instructions "$to")
echo "frames $from..$to: $(( (second - first) / (to - from) )) instructions per displayed frame"
