#!/usr/bin/env bash
# The program as scripts/run starts it is a managed window: on a private Xvfb
# display with a window manager (openbox), its main window is in the
# manager's client list (_NET_CLIENT_LIST) and is not override-redirect.
# Usage: tests/scripts/run_window_managed.sh BUILD_DIR
# Ends the program (scripts/run and all it started, the build among them: its
# own process group), the window manager and the display it started on every
# path; gives up after $QORVIX_WINDOW_WAIT seconds (default 300: the first
# run also builds the program and makes its prefix).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
title="Korvane 2.5 Build0503"
wait_s=${QORVIX_WINDOW_WAIT:-300}

. "$root/scripts/wine-env.sh"
log=$build/run-window.log
wm_pid= run_pid=
finish() {
  if [ -n "$run_pid" ]; then
    # Only the prefix scripts/run uses: its own, under BUILD/run.
    WINEPREFIX="$build/run/wineprefix" wineserver -k 2>/dev/null
    kill -- "-$run_pid" 2>/dev/null || kill "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
  qorvix_stop_xvfb
}
trap finish EXIT
fail() {
  echo "managed window: FAIL: $*"
  [ -f "$log" ] && tail -n 20 "$log"
  exit 1
}

qorvix_start_xvfb || fail "no private display"
openbox --sm-disable >"$build/run-window-wm.log" 2>&1 &
wm_pid=$!
# The manager is up once it names its check window on the root.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# In a session of its own, so that its process group is scripts/run and all
# it starts.
QORVIX_BUILD=$build setsid bash "$root/scripts/run" >"$log" 2>&1 </dev/null &
run_pid=$!

# The program's main window among the manager's clients, by its title.
main_window() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$id" WM_NAME 2>/dev/null | grep -qF "\"$title\"" && { echo "$id"; return 0; }
  done
  return 1
}

deadline=$((SECONDS + wait_s))
window=
while [ $SECONDS -lt $deadline ]; do
  window=$(main_window) && break
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended before its window was listed"
  sleep 0.5
done
[ -n "$window" ] || fail "no window \"$title\" in the window manager's client list after $wait_s s"
xwininfo -id "$window" | grep -q 'Override Redirect State: no' || fail "the main window $window is override-redirect"
xprop -id "$window" WM_CLASS | grep -qi 'prjqorvix' || fail "the window $window is not the program's"
echo "managed window: the main window $window is managed by openbox and not override-redirect"
