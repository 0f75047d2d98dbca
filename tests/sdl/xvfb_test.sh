#!/usr/bin/env bash
# The desktop programs in a real X window, as a user meets them: Xvfb with a
# window manager (openbox), keys sent by xdotool (its presses last about 12 ms,
# two of the game's polls or fewer), the window class a dock pairs with the
# desktop entry, a window that is not drawn while minimised, and the full
# screen kept for the next start. Skipped (status 77) without the tools of
# tools/setup-debian.sh --desktop-check.
# Usage: xvfb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool xprop; do
  command -v $tool > /dev/null || { echo "xvfb test: no $tool: skipped"; exit 77; }
done
source "$(dirname "$0")/../../tools/xvfb-session.sh"
fail() { echo "xvfb test: $*" >&2; exit 1; }
tmp=$(mktemp -d)
start_xvfb_session "$tmp" || fail "Xvfb did not start"
mkdir "$tmp/play"
cp "$build/maps.dat" "$tmp/play/"
export XDG_CONFIG_HOME=$tmp/config SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# The program's state every 10 shown frames, to wait for what a user waits for.
for frame in $(seq 10 10 20000); do echo "$frame state $tmp/state.json"; done > "$tmp/states.txt"
start() {  # start PROGRAM TITLE_PATTERN: sets game and window
  rm -f "$tmp/state.json"
  (cd "$tmp/play" && exec env ZV_PRESENT_LOG="$tmp/presents" ZV_SMOKE_EVENTS="$tmp/states.txt" \
     "$build/$1" 2> "$tmp/errors") &
  game=$!
  pids+=($game)
  # Asked again until it is there: a search that meets a window going away
  # while it looks fails with an X error.
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --pid "$game" --name "$2" 2> /dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window of $1 within 60 s: $(cat "$tmp/errors")"
  xdotool windowactivate --sync "$window" 2> /dev/null || true
  sleep 1
}
key() {  # key NAME...: xdotool's own short presses, one every 200 ms
  for name in "$@"; do
    xdotool key --window "$window" "$name"
    sleep 0.2
  done
}
until_state() {  # until_state TEXT SECONDS: the last state holds TEXT
  for _ in $(seq $((${2} * 10))); do
    tail -1 "$tmp/state.json" 2> /dev/null | grep -qF "$1" && return 0
    sleep 0.1
  done
  fail "not $1 within $2 s: $(tail -1 "$tmp/state.json" 2>&1)"
}
ended() {  # ended SECONDS: the program ended by itself within that time
  for _ in $(seq $((${1} * 10))); do kill -0 "$game" 2> /dev/null || return 0; sleep 0.1; done
  return 1
}

# The game: its window class is the installed command's name.
start game '^Zentravok$'
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "zentravok", "zentravok"' ] ||
  fail "the game's window class: $(xprop -id "$window" WM_CLASS)"

# A new game, the pause menu and full screen. Each step is repeated until the
# state shows it, so a key a loaded machine let go by is sent again: Return
# opens the title menu, and Return again chooses NEW GAME.
state_has() { tail -1 "$tmp/state.json" 2> /dev/null | grep -qF "$1"; }
full_screen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
for _ in $(seq 30); do
  state_has '"tutorialMode": false' && break
  key Return
  sleep 1
done
until_state '"tutorialMode": false' 5
sleep 2  # the level's music fades in before the game looks at the buttons
for _ in $(seq 10); do
  state_has '"paused": true' && break
  key Escape
  sleep 1
done
until_state '"paused": true' 5
# Left alone, the pause menu is presented ten times a second, not at every
# refresh, and still presented: its highlight pulses.
sleep 0.5
before=$(wc -l < "$tmp/presents")
sleep 2
shown=$(($(wc -l < "$tmp/presents") - before))
[ "$shown" -le 22 ] && [ "$shown" -ge 4 ] ||
  fail "$shown frames presented in 2 s in the pause menu (10 a second wanted)"
for _ in $(seq 10); do
  full_screen && break
  key F11
  sleep 1
done
full_screen || fail "F11 did not make the window full screen"
# Minimised, nothing is presented.
xdotool windowminimize --sync "$window"
sleep 0.5
before=$(wc -l < "$tmp/presents")
sleep 2
after=$(wc -l < "$tmp/presents")
[ "$after" = "$before" ] || fail "$((after - before)) frames presented in 2 s while minimised"
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowmap --sync "$window"
sleep 0.5
key Down Down Down Return  # NEW GAME, SETTINGS, QUIT, chosen
ended 5 || fail "QUIT was not reached by short taps in the pause menu"
grep -qx 'full-screen on' "$tmp/config/zentravok/desktop.cfg" ||
  fail "full screen was not kept: $(cat "$tmp/config/zentravok/desktop.cfg" 2>&1)"

# Started again, the window is full screen at once.
start game '^Zentravok$'
for _ in $(seq 50); do
  full_screen && break
  sleep 0.1
done
full_screen || fail "the game did not start full screen: $(xprop -id "$window" _NET_WM_STATE)"
# A size the user gives the window is kept too.
for _ in $(seq 10); do
  full_screen || break
  key F11
  sleep 1
done
full_screen && fail "F11 did not leave full screen"
xdotool windowsize --sync "$window" 640 480 || true
sleep 1
# Closed as a user closes it (the window manager's Alt+F4): the game quits as
# QUIT does.
for _ in $(seq 5); do
  xdotool windowactivate --sync "$window" 2> /dev/null || true
  xdotool key alt+F4
  ended 3 && break
done
ended 1 || fail "the game did not end when its window was closed"
grep -qx 'scale 2' "$tmp/config/zentravok/desktop.cfg" ||
  fail "the window's scale was not kept: $(cat "$tmp/config/zentravok/desktop.cfg")"
grep -qx 'full-screen off' "$tmp/config/zentravok/desktop.cfg" || fail "full screen stayed on"

# The editor's window class too.
start editor 'Zentravok level editor'
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "zentravok-editor", "zentravok-editor"' ] ||
  fail "the editor's window class: $(xprop -id "$window" WM_CLASS)"
kill "$game"
echo "xvfb test: passed"
