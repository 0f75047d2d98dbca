#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game as the
# desktop menu does: from a folder without maps.dat it plays the installed
# levels and keeps its settings in the XDG configuration folder; from a
# folder holding maps.dat it keeps both files there, as the console does.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/game bin/editor share/zentravok/maps.dat \
            share/icons/hicolor/64x64/apps/zentravok.png share/applications/zentravok.desktop; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
cmp -s "$build/maps.dat" "$prefix/share/zentravok/maps.dat" || fail "the installed maps.dat differs"
entry=$prefix/share/applications/zentravok.desktop
grep -qx "Exec=$prefix/bin/game" "$entry" || fail "the desktop entry does not start $prefix/bin/game"
grep -qx "Icon=zentravok" "$entry" || fail "the desktop entry names no icon"
# A PNG of 64 x 64 pixels, 8-bit RGBA (IHDR width, height, depth and type).
header=$(od -An -tx1 -j16 -N10 "$prefix/share/icons/hicolor/64x64/apps/zentravok.png" | tr -d ' \n')
[ "$header" = 00000040000000400806 ] || fail "the icon is not a 64 x 64 RGBA PNG ($header)"

# A new game from the title menu, then the state: map 0 is a level of
# maps.dat, the built-in tutorial arena would be -1.
printf '40 tap Return\n50 tap Return\n100 state %s/state.json\n' "$tmp" > "$tmp/events.txt"
play() {  # play DIR: runs the installed game there
  rm -f "$tmp/state.json"
  (cd "$1" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZV_SMOKE_FRAMES=110 \
     ZV_SMOKE_EVENTS="$tmp/events.txt" XDG_CONFIG_HOME="$tmp/config" \
     timeout 60 "$prefix/bin/game" 2> "$tmp/errors") || fail "the game failed in $1: $(cat "$tmp/errors")"
  [ ! -s "$tmp/errors" ] || fail "the game complained in $1: $(cat "$tmp/errors")"
  grep -q '"currentMap": 0,' "$tmp/state.json" || fail "no level of maps.dat in $1: $(cat "$tmp/state.json")"
}

mkdir "$tmp/elsewhere"
play "$tmp/elsewhere"
[ -f "$tmp/config/zentravok/zentravok.cfg" ] || fail "no settings in the XDG configuration folder"
[ ! -e "$tmp/elsewhere/zentravok.cfg" ] || fail "settings written outside the configuration folder"

mkdir "$tmp/levels-here"
cp "$build/maps.dat" "$tmp/levels-here/"
rm -rf "$tmp/config"
play "$tmp/levels-here"
[ -f "$tmp/levels-here/zentravok.cfg" ] || fail "no settings beside maps.dat"
[ ! -e "$tmp/config" ] || fail "a configuration folder was made beside a maps.dat"
echo "install test: passed"
