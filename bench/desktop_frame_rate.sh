#!/usr/bin/env bash
# Displayed frames per second of the desktop game (the SDL build) in a level,
# in a real X window: under Xvfb (xvfb-run), with SDL's default renderer and
# with its software renderer. The game should hold 76.9 frames per second
# (one frame per 13.0 ms) whatever presenting a frame costs. The event script
# chooses NEW GAME in the title menu, and the clock is read at two shown
# frames well after the level's music has faded in.
#
# Usage: bench/desktop_frame_rate.sh [BUILD_DIR]   (default: build; needs xvfb)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
from=300
to=1100
command -v xvfb-run > /dev/null || { echo "needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/maps.dat" "$work/"
printf '40 tap Return\n50 tap Return\n%d time %s/times\n%d time %s/times\n' \
  "$from" "$work" "$to" "$work" > "$work/events.txt"

measure() {  # label [VAR=value ...]
  local label=$1
  shift
  rm -f "$work/times"
  (cd "$work" && env SDL_AUDIODRIVER=dummy ZV_SMOKE_EVENTS="$work/events.txt" \
     ZV_SMOKE_FRAMES=$((to + 1)) XDG_CONFIG_HOME="$work/config" "$@" \
     xvfb-run -a -s "-screen 0 1280x1024x24" "$build/game" 2> /dev/null)
  awk -v label="$label" -v frames=$((to - from)) '
    NR == 1 { start = $2; cpu = $3 } NR == 2 { end = $2; cpu = $3 - cpu }
    END { ms = (end - start) / frames
          printf "%-18s %7.3f ms per frame  %6.2f frames/s  game CPU %5.2f ms per frame\n",
                 label, ms, 1000 / ms, cpu / frames }' "$work/times"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "default renderer"
measure "software renderer" SDL_RENDER_DRIVER=software
