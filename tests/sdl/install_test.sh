#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game as the
# desktop menu does: from a folder without maps.dat it plays the installed
# levels and keeps its settings in the XDG configuration folder; from a
# folder holding maps.dat it keeps both files there, as the console does;
# given a levels file from a folder without one, its settings still go to the
# configuration folder. No installed command takes the name of a command of
# the system, and each --help lists the keys as the README does.
# Usage: install_test.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "${2:-$(dirname "$0")/../..}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/zentravok bin/zentravok-editor share/zentravok/maps.dat \
            share/icons/hicolor/64x64/apps/zentravok.png share/applications/zentravok.desktop \
            share/applications/zentravok-editor.desktop; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
cmp -s "$build/maps.dat" "$prefix/share/zentravok/maps.dat" || fail "the installed maps.dat differs"
for command in zentravok zentravok-editor; do
  entry=$prefix/share/applications/$command.desktop
  grep -qx "Exec=$prefix/bin/$command %f" "$entry" || fail "$entry does not start $prefix/bin/$command"
  grep -qx "Icon=zentravok" "$entry" || fail "$entry names no icon"
  grep -qx "StartupWMClass=$command" "$entry" || fail "$entry names no window class $command"
done

# Installed into /usr/local or ~/.local, which come before /usr/bin in PATH,
# a command of the system's name would be started in its place (git starts
# `editor` when EDITOR is unset). Neither the system's PATH nor its packages
# may know any installed name.
system_path=$(getconf PATH):/usr/local/sbin:/usr/sbin:/sbin
for installed in "$prefix"/bin/*; do
  name=$(basename "$installed")
  found=$(PATH=$system_path command -v "$name" || true)
  [ -z "$found" ] || fail "bin/$name would shadow the system's $found"
  if command -v dpkg > /dev/null; then
    for dir in /usr/bin /bin /usr/sbin /sbin /usr/games; do
      ! dpkg -S "$dir/$name" > /dev/null 2>&1 || fail "bin/$name is the name of $(dpkg -S "$dir/$name")"
    done
  fi
done

# The keys --help lists are those of the README, line for line.
for command in zentravok zentravok-editor; do
  "$prefix/bin/$command" --help > "$tmp/help" || fail "$command --help failed"
  grep -q "^Usage: $command " "$tmp/help" || fail "$command --help names another command"
  grep -q '^Files:' "$tmp/help" || fail "$command --help lists no files"
  sed -n '/^Keys/,/^$/p' "$tmp/help" | sed '/^$/d' > "$tmp/keys"
  [ "$(wc -l < "$tmp/keys")" -gt 18 ] || fail "$command --help lists no keys"
  while IFS= read -r line; do
    grep -qxF -- "$line" "$source/README.md" || fail "README.md lacks the line of $command --help: $line"
  done < "$tmp/keys"
done

# A PNG of 64 x 64 pixels, 8-bit RGBA (IHDR width, height, depth and type).
header=$(od -An -tx1 -j16 -N10 "$prefix/share/icons/hicolor/64x64/apps/zentravok.png" | tr -d ' \n')
[ "$header" = 00000040000000400806 ] || fail "the icon is not a 64 x 64 RGBA PNG ($header)"

# A new game from the title menu, then the state: map 0 is a level of
# maps.dat, the built-in tutorial arena would be -1.
printf '40 tap Return\n50 tap Return\n100 state %s/state.json\n' "$tmp" > "$tmp/events.txt"
play() {  # play DIR [FILE]: runs the installed game there
  rm -f "$tmp/state.json"
  (cd "$1" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZV_SMOKE_FRAMES=110 \
     ZV_SMOKE_EVENTS="$tmp/events.txt" XDG_CONFIG_HOME="$tmp/config" \
     timeout 60 "$prefix/bin/zentravok" "${@:2}" 2> "$tmp/errors") || fail "the game failed in $1: $(cat "$tmp/errors")"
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
# A levels file named from a folder that is no game folder: the settings go
# to the configuration folder, not into that folder.
mkdir "$tmp/sources"
rm -rf "$tmp/config"
play "$tmp/sources" "$build/maps.dat"
[ -f "$tmp/config/zentravok/zentravok.cfg" ] || fail "no settings in the XDG configuration folder for game FILE"
[ ! -e "$tmp/sources/zentravok.cfg" ] || fail "game FILE left its settings in the current folder"
echo "install test: passed"
