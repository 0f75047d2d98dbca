#!/usr/bin/env bash
# Instructions per displayed frame on the console's instruction set: the
# headless game built for ARM (-O2 -mcpu=arm920t, as tools/arm-check builds
# it) runs under qemu-arm with bench/arm/frame_counter.c, a TCG plugin that
# counts executed instructions and notes the count at each FlipBuffers. For
# each scene it prints the mean over a window of displayed frames and the
# worst 100-frame window inside it. With --x86 the host build's game-headless
# is counted the same way under qemu-x86_64, as a second column. With
# --profile N, each scene is run once more with bench/arm/symbol_profile.c and
# the N functions that executed the most instructions in its window are
# listed, per displayed frame and as shares.
#
#   bench/arm-frames.sh [--all] [--x86] [--profile N] [--arm-build DIR] [--host-build DIR]
#                       [SCENE...]
#
# Scenes: typical (bench/typical-level/, bench/typical-level.txt, frames
# 200..1200), pause (the pause menu over that level, the last 300 frames of
# bench/pause-menu.txt), heavy (bench/scenes/monsters-heavy.map, frames
# 2000..2800), grenadeers (255 of them, frames 2800..3200), crowds (every
# creature kind at 128 and at 255 from bench/scenes/crowd.map.in, frames
# 2800..3200, with the cost per creature at both sizes: equal when the
# growth is linear), title (the title screen with its tutorial playing,
# bench/title-tutorial.txt, frames 100 to the end; also the instructions from
# launch to the first title frame), title-menu, settings (the title menu and
# its settings page, the last 300 frames), level-complete (the frame that
# draws the panel), score-entry (the high-score letters), game-over-menu (the
# last 300 frames of each), audio (one second of mixing with the music and
# eight voices: build-arm/zv-mix-seconds counted for 3 seconds less 1, halved).
# Default: all of them. Builds what is missing with tools/arm-check --build-only.
#
# --all runs every scene, prints each scene's budget from bench/arm-budgets.txt
# beside its worst window, and exits with 1 when any is over its budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arm_build=$root/build-arm
host_build=$root/build
x86=0
profile=0
check=0
scenes=()
while [ $# -gt 0 ]; do
  case $1 in
    --all) check=1 ;;
    --x86) x86=1 ;;
    --profile) profile=$2; shift ;;
    --arm-build) arm_build=$2; shift ;;
    --host-build) host_build=$2; shift ;;
    -h|--help) sed -n '2,34p' "$0"; exit 0 ;;
    *) scenes+=("$1") ;;
  esac
  shift
done
all_scenes=(typical pause heavy grenadeers crowds title title-menu settings level-complete
            score-entry game-over-menu audio)
if [ $check = 1 ] && [ ${#scenes[@]} -gt 0 ]; then
  echo "--all runs every scene; name none" >&2
  exit 2
fi
[ ${#scenes[@]} -gt 0 ] || scenes=("${all_scenes[@]}")
# A misspelt scene is said before the others have run for minutes.
for s in "${scenes[@]}"; do
  [[ " ${all_scenes[*]} " == *" $s "* ]] || { echo "unknown scene $s (${all_scenes[*]})" >&2; exit 2; }
done

mixing=0
[[ " ${scenes[*]} " != *" audio "* ]] || mixing=1
if [ ! -x "$arm_build/game-headless" ] || [ ! -x "$host_build/zv-levels" ] ||
   { [ $mixing = 1 ] && [ ! -x "$arm_build/zv-mix-seconds" ]; }; then
  "$root/tools/arm-check" --build-only --arm-build "$arm_build" --host-build "$host_build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plugin=$work/frame_counter.so
cc -shared -fPIC -O2 -Wall -Wextra -fvisibility=hidden -o "$plugin" "$root/bench/arm/frame_counter.c"
profiler=$work/symbol_profile.so
if [ "$profile" != 0 ]; then
  cc -shared -fPIC -O2 -Wall -Wextra -fvisibility=hidden -o "$profiler" \
    "$root/bench/arm/symbol_profile.c"
  # Functions and their sizes, demangled without their parameter lists:
  # "ADDRESS SIZE NAME".
  arm-linux-gnueabi-nm -S -C --no-demangle "$arm_build/game-headless" |
    awk '$3 ~ /^[tTwW]$/ { print $1, $2, $4 }' | arm-linux-gnueabi-c++filt -p > "$work/symbols.arm"
fi

flip_symbol=_Z11FlipBuffersPKtb
arm_game=$arm_build/game-headless
arm_mark=0x$(arm-linux-gnueabi-nm "$arm_game" | awk -v s=$flip_symbol '$3 == s { print $1 }')
host_game=$host_build/game-headless
if [ $x86 = 1 ]; then
  host_mark=$(nm "$host_game" | awk -v s=$flip_symbol '$3 == s { print $1 }')
  # qemu-x86_64 7.2 loads a position-independent executable at this address;
  # run() checks that every displayed frame was marked.
  if readelf -h "$host_game" | grep -q 'DYN'; then
    host_mark=$(printf '0x%x' $((0x4000000000 + 0x$host_mark)))
  else
    host_mark=0x$host_mark
  fi
fi

# maps DIR SOURCE...: packs the .map files into DIR/maps.dat.
maps() {
  local dir=$1
  shift
  mkdir -p "$dir/src"
  cp "$@" "$dir/src/"
  "$host_build/zv-levels" pack "$dir/src" -o "$dir/maps.dat" > /dev/null
}

# run ARCH DIR SCRIPT SEED FRAMES: counts into DIR/counts.ARCH, state into
# DIR/state.ARCH.json.
run() {
  local arch=$1 dir=$2 script=$3 seed=$4 frames=$5 emulator game mark
  if [ "$arch" = arm ]; then
    emulator=qemu-arm game=$arm_game mark=$arm_mark
  else
    emulator=qemu-x86_64 game=$host_game mark=$host_mark
  fi
  local limit=()
  [ "$frames" = 0 ] || limit=(--frames "$frames")
  rm -f "$dir/zentravok.cfg"
  "$emulator" -plugin "$plugin,mark=$mark,out=$dir/counts.$arch" "$game" --dir "$dir" \
    --input "$script" --seed "$seed" "${limit[@]}" --state "$dir/state.$arch.json"
  local marks
  marks=$(grep -c -v '^end' "$dir/counts.$arch")
  if [ "$frames" != 0 ] && [ "$marks" != "$frames" ]; then
    echo "$arch: $marks frames marked, $frames displayed: wrong mark address?" >&2
    exit 1
  fi
}

# window FILE FROM TO: "MEAN WORST" over displayed frames FROM+1..TO (TO 0:
# the last frame; FROM negative: that many frames before TO). The worst
# window is 100 frames, or the whole window when it is shorter.
window() {
  awk -v from="$2" -v to="$3" '
    /^end/ { next }
    { c[++n] = $1 }
    END {
      if (to == 0) to = n
      if (from < 0) from = to + from
      span = to - from < 100 ? to - from : 100
      worst = 0
      for (j = from; j + span <= to; j++) {
        w = (c[j + span] - c[j]) / span
        if (w > worst) worst = w
      }
      printf "%d %d\n", (c[to] - c[from]) / (to - from), worst
    }' "$1"
}

monsters() { sed -n 's/.*"monsterCount": \([0-9]*\).*/\1/p' "$1"; }

# The budgets by scene name (bench/arm-budgets.txt).
declare -A budgets=()
while read -r key value _; do
  budgets[$key]=$value
done < <(grep -v -e '^#' -e '^ *$' "$root/bench/arm-budgets.txt")
over=()

printf '%-28s %8s %11s %11s' scene monsters "ARM mean" "ARM worst"
[ $check = 0 ] || printf ' %11s' budget
[ $x86 = 0 ] || printf ' %11s %11s' "x86 mean" "x86 worst"
printf '\n'

# scene NAME BUDGET DIR SCRIPT SEED FRAMES FROM TO (BUDGET: a name of
# bench/arm-budgets.txt, or - for none)
scene() {
  local name=$1 budget_name=$2 dir=$3 script=$4 seed=$5 frames=$6 from=$7 to=$8 arch
  local line budget
  line=$(printf '%-28s' "$name")
  for arch in arm $([ $x86 = 1 ] && echo x86); do
    run "$arch" "$dir" "$script" "$seed" "$frames"
    read -r mean worst < <(window "$dir/counts.$arch" "$from" "$to")
    [ "$arch" = arm ] && line+=$(printf ' %8s' "$(monsters "$dir/state.arm.json")")
    line+=$(printf ' %11d %11d' "$mean" "$worst")
    if [ "$arch" = arm ] && [ $check = 1 ]; then
      budget=${budgets[$budget_name]:--}
      line+=$(printf ' %11s' "$budget")
      if [ "$budget" != - ] && [ "$worst" -gt "$budget" ]; then
        line+=" OVER"
        over+=("$name")
      fi
    fi
    eval "last_${arch}_mean=$mean"
  done
  echo "$line"
  [ "$profile" = 0 ] || profile_scene "$dir" "$script" "$seed" "$frames" "$from" "$to"
}

# profile_scene DIR SCRIPT SEED FRAMES FROM TO: the ARM build's instructions in
# the window, per function, the top $profile of them per displayed frame.
profile_scene() {
  local dir=$1 script=$2 seed=$3 frames=$4 from=$5 to=$6 marks
  local limit=()
  [ "$frames" = 0 ] || limit=(--frames "$frames")
  if [ "$to" = 0 ] || [ "$from" -lt 0 ]; then
    marks=$(grep -c -v '^end' "$dir/counts.arm")
    [ "$to" != 0 ] || to=$marks
    [ "$from" -ge 0 ] || from=$((to + from))
  fi
  rm -f "$dir/zentravok.cfg"
  qemu-arm -plugin "$profiler,mark=$arm_mark,symbols=$work/symbols.arm,from=$from,to=$to,out=$dir/profile" \
    "$arm_game" --dir "$dir" --input "$script" --seed "$seed" "${limit[@]}" --state "$dir/state.profile.json"
  awk -v frames=$((to - from)) -v top="$profile" '
    /^total/ { total = $2; next }
    { name = $2; for (i = 3; i <= NF; i++) name = name " " $i; count[name] += $1 }
    END {
      for (name in count) printf "%d\t%s\n", count[name], name | "sort -rn -t\"\t\" -k1 > '"$dir"'/profile.sorted"
      close("sort -rn -t\"\t\" -k1 > '"$dir"'/profile.sorted")
      n = 0
      while ((getline line < "'"$dir"'/profile.sorted") > 0 && n < top) {
        split(line, f, "\t")
        printf "    %9d  %5.1f %%  %s\n", f[1] / frames, 100 * f[1] / total, f[2]
        n++
      }
      printf "    %9d  100.0 %%  (all, per displayed frame)\n", total / frames
    }' "$dir/profile"
}

hold_fire=$work/hold-fire.txt
printf '10\n4 START\n4\n4 START\n4\n100000 A\n' > "$hold_fire"
idle=$work/idle.txt
printf '10\n4 START\n4\n4 START\n4\n100000\n' > "$idle"

crowd() {  # KIND CREATURES -> DIR with maps.dat
  local dir=$work/crowd-$1-$2
  mkdir -p "$dir"
  sed "s/CREATURES/$2/; s/CREATURES/$2/; s/KIND/$1/" "$root/bench/scenes/crowd.map.in" \
    > "$work/crowd-$1-$2.map"
  maps "$dir" "$work/crowd-$1-$2.map"
  echo "$dir"
}

kind_names=(chicken zombie soldier lemon-shark scorp beav wizard grim rocketeer berzerker biter
            grenadeer l-bug eye joust ghost)

for s in "${scenes[@]}"; do
  case $s in
    typical)
      maps "$work/typical" "$root"/bench/typical-level/*.map
      scene "typical level" typical "$work/typical" "$root/bench/typical-level.txt" 1 1200 200 1200
      ;;
    pause)
      maps "$work/pause" "$root"/bench/typical-level/*.map
      scene "pause menu" pause "$work/pause" "$root/bench/pause-menu.txt" 1 0 -300 0
      ;;
    heavy)
      maps "$work/heavy" "$root/bench/scenes/monsters-heavy.map"
      scene "heavy, 100+ monsters" heavy "$work/heavy" "$hold_fire" 9 2800 2000 2800
      ;;
    grenadeers)
      scene "255 grenadeers" crowd-255 "$(crowd 11 255)" "$idle" 5 3200 2800 3200
      ;;
    crowds)
      base=$(crowd 11 0)
      scene "no creatures" - "$base" "$idle" 5 3200 2800 3200
      empty=$last_arm_mean
      for kind in $(seq 0 15); do
        scene "${kind_names[$kind]} x128" - "$(crowd "$kind" 128)" "$idle" 5 3200 2800 3200
        m1=$(monsters "$work/crowd-$kind-128/state.arm.json") i1=$last_arm_mean
        scene "${kind_names[$kind]} x255" crowd-255 "$(crowd "$kind" 255)" "$idle" 5 3200 2800 3200
        m2=$(monsters "$work/crowd-$kind-255/state.arm.json") i2=$last_arm_mean
        printf '%-28s ARM per creature: %d at %d, %d at %d\n' "" \
          $(((i1 - empty) / (m1 > 0 ? m1 : 1))) "$m1" $(((i2 - empty) / (m2 > 0 ? m2 : 1))) "$m2"
      done
      ;;
    title)
      maps "$work/title" "$root/bench/scenes/first-steps.map"
      scene "title with its tutorial" title "$work/title" "$root/bench/title-tutorial.txt" 5 0 100 0
      printf '%-28s %20d\n' "launch to the first title" "$(head -n 1 "$work/title/counts.arm")"
      ;;
    title-menu)
      maps "$work/title-menu" "$root/bench/scenes/first-steps.map"
      scene "title menu" title-menu "$work/title-menu" "$root/bench/title-menu.txt" 5 0 -300 0
      ;;
    settings)
      maps "$work/settings" "$root/bench/scenes/first-steps.map"
      scene "settings page" settings "$work/settings" "$root/bench/settings-page.txt" 5 0 -300 0
      ;;
    level-complete)
      maps "$work/level-complete" "$root/bench/scenes/ring.map"
      scene "level-complete panel" level-complete "$work/level-complete" \
        "$root/bench/level-complete.txt" 3 0 -1 0
      ;;
    score-entry)
      maps "$work/score-entry" "$root/bench/scenes/ring-and-field.map"
      scene "high-score entry" score-entry "$work/score-entry" "$root/bench/score-entry.txt" 3 0 \
        -300 0
      ;;
    game-over-menu)
      maps "$work/game-over-menu" "$root/bench/scenes/ring-and-field.map"
      scene "game-over menu" game-over-menu "$work/game-over-menu" \
        "$root/bench/game-over-menu.txt" 3 0 -300 0
      ;;
    audio)
      # No mark is ever reached: the last line is the whole run's count.
      for seconds in 1 3; do
        qemu-arm -plugin "$plugin,mark=0,out=$work/mix.$seconds" "$arm_build/zv-mix-seconds" \
          "$seconds" > /dev/null
      done
      printf '%-28s %20d\n' "one second of audio mixing" \
        $((($(sed -n 's/^end //p' "$work/mix.3") - $(sed -n 's/^end //p' "$work/mix.1")) / 2))
      ;;
  esac
done

if [ ${#over[@]} -gt 0 ]; then
  echo "over budget: ${over[*]}" >&2
  exit 1
fi
