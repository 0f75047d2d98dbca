#!/usr/bin/env bash
# How fast zv-playtest measures a campaign: every level of the shipped
# maps.dat over SEEDS seeds with one player (steady or human; no baseline
# runs), two worker processes; prints level runs (levels x seeds) per second
# of wall time and of CPU time.
#
#   bench/playtest-rate.sh [BUILD_DIR] [SEEDS] [PLAYER]   (defaults: build 10 steady)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seeds=${2:-10}
player=${3:-steady}
for needed in "$build/zv-playtest" "$build/maps.dat"; do
  if [ ! -e "$needed" ]; then
    echo "missing $needed: build the zv-playtest and zv_maps targets first" >&2
    exit 1
  fi
done
levels=$(od -An -tu1 -N1 "$build/maps.dat" | tr -d ' ')
times=$(mktemp)
trap 'rm -f "$times"' EXIT
TIMEFORMAT='%R %U %S'
{ time "$build/zv-playtest" "$build/maps.dat" --seeds "$seeds" --no-baseline --jobs 2 \
    --player "$player" >/dev/null; } 2>"$times"
read -r wall user sys <"$times"
awk -v runs=$((levels * seeds)) -v wall="$wall" -v user="$user" -v sys="$sys" 'BEGIN {
  printf "%d level runs in %.1f s: %.2f runs per second (wall), %.2f per CPU second\n",
         runs, wall, runs / wall, runs / (user + sys) }'
