#!/usr/bin/env bash
# run_window_managed.sh on its time-out path ends all that scripts/run
# started: here a stand-in for scripts/run that starts a long "build" and
# shows no window. Needs Xvfb, openbox and xprop (exit 77, skipped, without).
set -u
source_root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "window time-out: no $tool, skipped"; exit 77; }
done

work=$(mktemp -d)
build_pid=
finish() {
  [ -z "$build_pid" ] || kill "$build_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/tree/scripts" "$work/tree/tests/scripts" "$work/build"
cp "$source_root/tests/scripts/run_window_managed.sh" "$work/tree/tests/scripts/"
cp "$source_root/scripts/wine-env.sh" "$work/tree/scripts/"
cat >"$work/tree/scripts/run" <<EOF
#!/usr/bin/env bash
sleep 600 &
echo \$! >"$work/build.pid"
wait
EOF

# gone PID: the process ends (or is a zombie, waiting for its reaper) within 5 s.
gone() {
  local i
  for i in $(seq 50); do
    [ -e "/proc/$1" ] || return 0
    [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ] && return 0
    sleep 0.1
  done
  return 1
}

QORVIX_WINDOW_WAIT=2 bash "$work/tree/tests/scripts/run_window_managed.sh" "$work/build" >"$work/out" 2>&1
status=$?
build_pid=$(cat "$work/build.pid" 2>/dev/null)
failed=0
if [ $status -eq 0 ] || ! grep -q 'no window' "$work/out"; then
  echo "FAIL the time-out path was not taken (status $status):"
  cat "$work/out"
  failed=1
fi
if [ -z "$build_pid" ]; then
  echo "FAIL the stand-in for scripts/run never started its build"
  failed=1
elif ! gone "$build_pid"; then
  echo "FAIL the build that scripts/run started ($build_pid) still runs after the time-out"
  failed=1
fi
[ $failed -eq 0 ] && echo "window time-out: the build scripts/run started ended with it"
exit $failed
