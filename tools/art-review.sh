#!/usr/bin/env bash
# The art in play, for review: frames of the title screen (the title picture,
# the tutorial dummy, disks) and of two crafted levels whose rooms show the
# four wall kinds and whose creature tables hold all sixteen fighting kinds,
# eight per level (art-review/*.map; kinds the game cannot create yet simply
# do not arrive), and crowded frames of five shipped levels. Also the contact
# sheet and the composed arena still, each also as seen in grey and with
# red-green colour blindness (deuteranopia).
#
# Usage: tools/art-review.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, art-review)
# Writes OUT_DIR/{sheet,scene}{,-grey,-deuteranopia}.png,
# OUT_DIR/{title,arena-1,arena-2}/frame-*.png and OUT_DIR/levels/NN-NAME/frame-*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-art-review}
for tool in game-headless zv-levels zv-assets; do
  if [[ ! -x "$build/$tool" ]]; then
    echo "art-review: $build/$tool is missing; build it first" >&2
    exit 1
  fi
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for picture in sheet scene; do
  "$build/zv-assets" $picture -o "$out/$picture.png"
  for view in grey deuteranopia; do
    "$build/zv-assets" $picture -o "$out/$picture-$view.png" --view $view
  done
done

# The title screen as it plays by itself: captions, the dummy, disks, the
# credits.
mkdir -p "$work/title" "$out/title"
rm -f "$out"/title/frame-*.png
printf '8800\n' > "$work/title.txt"
"$build/game-headless" --dir "$work/title" --input "$work/title.txt" --seed 3 \
  --dump "$out/title" --dump-every 400

# Each level: title menu, NEW GAME, then the ship tours its room firing while
# the waves arrive and fight.
cat > "$work/level.txt" << 'EOF'
10
4 START
4
4 START
4
200
60 RIGHT A
40 DOWN A
80 RIGHT A
60 DOWN A
120 A
60 LEFT A
80 UP A
200 A
60 RIGHT A
60 DOWN A
300 A
100 LEFT A
200 A
80 UP A
400 A
60 RIGHT A
100 DOWN A
600 A
EOF
# play MAP_FILE OUT_SUBDIR EVERY: the map packed alone, so NEW GAME starts
# it with its first wave; every EVERY-th frame of 1200 is kept.
play() {
  local name
  name=$(basename "$1" .map)
  mkdir -p "$work/$name/maps" "$out/$2"
  rm -f "$out/$2"/frame-*.png
  cp "$1" "$work/$name/maps/"
  "$build/zv-levels" pack "$work/$name/maps" -o "$work/$name/maps.dat" > /dev/null
  "$build/game-headless" --dir "$work/$name" --input "$work/level.txt" --seed 5 \
    --frames 1200 --dump "$out/$2" --dump-every "$3"
}
for level in arena-1 arena-2; do
  play "$root/tools/art-review/$level.map" "$level" 100
done
# Five shipped levels, crowded.
for map in 04-winding-ways 13-labyrinth 19-sewers 25-gauntlet 32-last-stand; do
  play "$root/levels/$map.map" "levels/$map" 300
done
echo "art-review: frames in $out"
