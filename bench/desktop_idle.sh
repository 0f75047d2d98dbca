#!/usr/bin/env bash
# The desktop game (the SDL build) in a real X window under Xvfb with a window
# manager (openbox): the spacing of the frames it presents, with vsync (the
# default) and with --no-vsync, and the share of a core it takes while
# paused and while minimised, with SDL's default renderer and with its
# software renderer. Xvfb has no display refresh to wait for; it says it
# runs at 60 Hz, so with vsync the game presents at most once per 1/60 s on
# its own, as it would wait for a real 60 Hz display. A share of a core is
# the process's CPU time (all its threads, the renderer's included, from
# /proc/PID/stat) over a wall-clock window; the machine's load is printed
# with each run, since other work on the machine changes the figures.
#
# Usage: bench/desktop_idle.sh [BUILD_DIR] [SECONDS]
#   (default: build, 10 s per figure; needs tools/setup-debian.sh --desktop-check)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
for tool in Xvfb openbox xdotool; do
  command -v $tool > /dev/null || { echo "needs $tool: tools/setup-debian.sh --desktop-check" >&2; exit 1; }
done

source "$root/tools/xvfb-session.sh"
work=$(mktemp -d)
start_xvfb_session "$work" || { echo "Xvfb did not start" >&2; exit 1; }
cp "$build/maps.dat" "$work/"

clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# share of a core over $seconds, in per cent
cpu_share() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  awk -v t=$((after - before)) -v hz="$clock_ticks" -v s="$seconds" \
    'BEGIN { printf "%5.1f %%", 100 * t / hz / s }'
}
# mean, 5th and 95th percentile of the spacing of the presents logged after
# the first second, in ms
spacing() {
  awk 'NR > 1 { d = ($1 - last) / 1000; if ($1 - first > 1000000) print d } NR == 1 { first = $1 }
       { last = $1 }' "$1" | sort -n |
    awk '{ v[NR] = $1; s += $1 } END { if (NR == 0) { print "no presents"; exit }
         printf "%6.2f ms mean, %5.2f .. %5.2f ms (5th .. 95th percentile), %5.1f per second",
                s / NR, v[int(NR * 0.05) + 1], v[int(NR * 0.95)], 1000 * NR / s }'
}

printf '40 tap Return\n50 tap Return\n' > "$work/play.txt"
run() {  # label [ENV=value ...] -- [game arguments]
  local label=$1
  shift
  local env=() args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  args=("$@")
  rm -f "$work/presents"
  (cd "$work" && exec env SDL_AUDIODRIVER=dummy ZV_SMOKE_EVENTS="$work/play.txt" \
     ZV_PRESENT_LOG="$work/presents" XDG_CONFIG_HOME="$work/config" "${env[@]}" \
     "$build/game" "${args[@]}" 2> /dev/null) &
  local game=$!
  pids+=($game)
  sleep 4  # the title, NEW GAME and the level's music fading in
  local window
  window=
  while [ -z "$window" ]; do  # a search that meets a window going away fails
    window=$(xdotool search --pid "$game" --name '^Zentravok$' 2> /dev/null | head -1 || true)
    sleep 0.2
  done
  local playing paused minimised paused_shown
  sleep "$seconds"
  playing=$(spacing "$work/presents")
  xdotool key --window "$window" Escape  # the pause menu
  sleep 1  # left alone from here
  : > "$work/presents"
  paused=$(cpu_share "$game")
  paused_shown=$(wc -l < "$work/presents")
  xdotool windowminimize --sync "$window"
  sleep 1
  : > "$work/presents"
  minimised=$(cpu_share "$game")
  local shown
  shown=$(wc -l < "$work/presents")
  kill "$game"
  wait "$game" 2> /dev/null || true
  printf '%s (load %s)\n  presents in play: %s\n  paused: %s of a core, %s presents per second; minimised: %s of a core, %d frames presented\n' \
    "$label" "$(cut -d' ' -f1 /proc/loadavg)" "$playing" "$paused" \
    "$(awk -v n="$paused_shown" -v s="$seconds" 'BEGIN { printf "%.1f", n / s }')" "$minimised" "$shown"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
run "default renderer, vsync" --
run "default renderer, --no-vsync" -- --no-vsync
run "software renderer, vsync" SDL_RENDER_DRIVER=software --
