# Sourced by the scripts that run the desktop programs in a real X window
# (tests/sdl/xvfb_test.sh, bench/desktop_idle.sh): a private Xvfb display
# with a window manager (openbox), both ended, and the folder WORK removed, on
# exit. Processes put into `pids` are ended too.
#   start_xvfb_session WORK   sets DISPLAY; returns 1 when Xvfb did not start
pids=()
xvfb_work=
end_xvfb_session() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  [ -z "$xvfb_work" ] || rm -rf "$xvfb_work"
}
start_xvfb_session() {
  xvfb_work=$1
  trap end_xvfb_session EXIT
  exec 3> "$xvfb_work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2> /dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$xvfb_work/display" ] && break; sleep 0.1; done
  [ -s "$xvfb_work/display" ] || return 1
  export DISPLAY=:$(head -1 "$xvfb_work/display")
  openbox > /dev/null 2>&1 &
  pids+=($!)
  sleep 1
}
