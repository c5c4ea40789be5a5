#!/usr/bin/env bash
# The root part of scripts/test (debian13) as a user runs it, from a checkout
# whose path holds a blank, with the roots folder and the build folder in
# such paths too. The root is a small one of this machine's own bash and
# coreutils, made complete beforehand; in it a stand-in for the tests writes
# what the run sees, starts a daemon of its own (as Xvfb is) and waits, so
# that the run goes on until it is stopped:
# - Ctrl-C on a terminal, SIGTERM to scripts/test, SIGKILL to its process
#   group or to scripts/test alone end it within seconds, with the signal's
#   status; then no mount is left on the machine, no process of the run is
#   left, and the root is still complete: the next run goes through;
# - nothing the run mounts is ever seen by the machine;
# - a second run waits for the first and leaves it be; a time-out ends a run;
# - scripts/remove-roots waits for a run, and never deletes through a mount;
#   it undoes the mounts a killed run of an earlier version left in the build
#   folder before it deletes that root.
# Needs root (exit 77, skipped, otherwise). Ends what it started, undoes any
# mount and removes every folder it made, on every path.
set -u
[ "$(id -u)" -eq 0 ] || { echo "release root: needs root, skipped"; exit 77; }
command -v script >/dev/null || { echo "release root: no script(1), skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
. "$project/scripts/release-root.sh"
. "$here/check.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qorvix root test.XXXXXX")
chmod 755 "$work"
mark=qorvix-root-test-$$-$RANDOM
finish() {
  local p m
  for p in $(run_processes); do kill -KILL "$p" 2>/dev/null; done
  while read -r m; do
    [ -z "$m" ] || umount -l "$m"
  done < <(qorvix_mounts_below "$work")
  rm -rf --one-file-system "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The checkout: the project's scripts. Set-up is told that mmdebstrap is
# there, so that it changes nothing on this machine.
checkout="$work/my checkout"
mkdir -p "$checkout" "$work/bin"
cp -r "$project/scripts" "$checkout/"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
printf 'install ok installed'
EOF
chmod 755 "$work/bin/dpkg-query"
export PATH="$work/bin:$PATH" QORVIX_ROOTS="$work/system roots" QORVIX_BUILD="$checkout/build"
unset QORVIX_ROOT_SECONDS

# The root: bash and the tools the stand-in uses, complete by its mark.
root="$QORVIX_ROOTS/trixie"
mkdir -p "$root"/{proc,sys,dev,etc,tmp,usr/bin,usr/local/bin}
ln -s usr/bin "$root/bin"
for tool in bash env sleep cat touch; do
  path=$(command -v "$tool")
  for file in "$path" /usr/bin/"$tool" $(ldd "$path" | grep -o '/[^ ]*'); do
    [ -e "$root$file" ] || { mkdir -p "$root$(dirname "$file")" && cp -L "$file" "$root$file"; }
  done
done
echo trixie >"$root/.qorvix-root"
echo seen >"$checkout/marker"
# The tests inside the root, as the run starts them: `bash /qorvix/scripts/test
# ...` finds this bash first on its PATH.
cat >"$root/usr/local/bin/bash" <<'EOF'
#!/usr/bin/bash
{
  cat /qorvix/marker
  [ -e /proc/self/status ] && echo proc
  [ -c /dev/null ] && echo dev
  touch /qorvix/new 2>/dev/null || echo read-only
} >/tmp/seen
if [ -e /quick ]; then
  echo "the tests inside the root: a quick run"
  exit 0
fi
sleep 1001 &
echo ready >/tmp/ready
wait
EOF
chmod 755 "$root/usr/local/bin/bash"
root_id=$(stat -c %d:%i "$root")

# The processes inside the root: those whose root is the root's folder, by
# its device and inode (the path that names it depends on where one looks
# from, and this test may itself run inside a root).
inside() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(stat -L -c %d:%i "$p/root" 2>/dev/null)" = "$root_id" ] && echo "${p#/proc/}"
  done | sort -n
}
# The processes of a run: those inside the root, and those outside that carry
# the run's mark in their environment.
run_processes() {
  local p
  inside
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "QORVIX_ROOT_TEST=$mark" && echo "${p#/proc/}"
  done
}

# start_run NAME [COMMAND...]: starts scripts/test debian13 (or COMMAND) in a
# session of its own, its output in $work/NAME.out; sets run_pid.
start_run() {
  local name=$1
  shift
  (($#)) || set -- bash "$checkout/scripts/test" debian13
  rm -f "$root/tmp/ready"
  setsid env --default-signal=INT,QUIT QORVIX_ROOT_TEST="$mark" "$@" >"$work/$name.out" 2>&1 <"${run_input:-/dev/null}" &
  run_pid=$!
}

# wait_for SECONDS CONDITION...: whether CONDITION holds within SECONDS.
wait_for() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
ready() { [ -e "$root/tmp/ready" ]; }
clean() { [ -z "$(run_processes)$(qorvix_mounts_below "$work")" ]; }
# finish_run PID SECONDS: the status of the run PID once it has ended; one
# that goes on after SECONDS is killed with its process group (status 137),
# so that the test itself always ends.
finish_run() {
  wait_for "$2" qorvix_ended "$1" || kill -KILL -- "-$1"
  wait "$1"
}

# A run goes on until it is stopped; its mounts are its own.
start_run long
if ! wait_for 30 ready; then
  cat "$work/long.out"
  check "a run starts the tests inside the root" ready "not ready"
  check_summary "release root"
  exit 1
fi
check "a run sees the checkout read-only, its /proc and /dev; the machine sees none of its mounts" \
  "seen proc dev read-only | " "$(echo $(cat "$root/tmp/seen")) | $(qorvix_mounts_below "$work" | paste -sd ' ')"

# A second run waits for the first, and leaves it be.
first_pid=$run_pid
before=$(echo $(inside))
start_run second
second_pid=$run_pid
wait_for 5 grep -q 'another run uses the trixie root' "$work/second.out"
check "a second run says it waits; the first run's processes are as they were" "1 | yes | $before | yes" \
  "$(grep -c 'another run uses the trixie root' "$work/second.out") | $([ -n "$before" ] && echo yes) | $(echo $(inside)) | $(qorvix_ended "$first_pid" || echo yes)"
touch "$root/quick"
kill -TERM "$first_pid"
finish_run "$second_pid" 30
check "the second run goes on once the first has ended" "0 | 1" \
  "$? | $(grep -c 'a quick run' "$work/second.out")"
finish_run "$first_pid" 10
rm -f "$root/quick"

# stop_case WAY STATUS LINE: starts a run and stops it by WAY (ctrl-c on its
# terminal, term: SIGTERM to scripts/test, kill-group: SIGKILL to its process
# group, kill-alone: SIGKILL to scripts/test alone). The run must end within
# 5 s with STATUS and the LINE it prints; within 5 s more nothing of it may be
# left; and the next run must go through in the same root.
stop_case() {
  local way=$1 status=$2 line=$3 started took run_status
  if [ $way = ctrl-c ]; then
    # A terminal whose input is a pipe that this test holds open and types into.
    mkfifo "$work/keys"
    exec 7<>"$work/keys"
    run_input=$work/keys start_run $way script -qfec "$(printf '%q ' bash "$checkout/scripts/test" debian13)" /dev/null
  else
    start_run $way
  fi
  wait_for 30 ready || { check "$way: the run starts" ready "not ready"; return; }
  started=$(date +%s)
  case $way in
    ctrl-c) printf '\003' >&7 ;;
    term) kill -TERM "$run_pid" ;;
    kill-group) kill -KILL -- "-$run_pid" ;;
    kill-alone) kill -KILL "$run_pid" ;;
  esac
  finish_run "$run_pid" 10
  run_status=$?
  [ $way != ctrl-c ] || exec 7>&-
  took=$(($(date +%s) - started))
  check "$way: ended within 5 s, with the signal's status, saying so" "yes | $status | $line" \
    "$([ $took -le 5 ] && echo yes || echo "no, $took s") | $run_status | $(grep -o 'debian13: stopped by SIG[A-Z]*' "$work/$way.out")"
  wait_for 5 clean
  check "$way: no process of the run, no mount below the test's folder" " | " \
    "$(run_processes | paste -sd ' ') | $(qorvix_mounts_below "$work" | paste -sd ' ')"
  touch "$root/quick"
  start_run "$way-next"
  finish_run "$run_pid" 30
  check "$way: the next run goes through in the same root" "0 | 1" \
    "$? | $(grep -c 'the tests inside the root: a quick run' "$work/$way-next.out")"
  rm -f "$root/quick"
}
stop_case ctrl-c 130 "debian13: stopped by SIGINT"
stop_case term 143 "debian13: stopped by SIGTERM"
stop_case kill-group 137 ""
stop_case kill-alone 137 ""

# Under sudo the part runs as root and writes nothing in the user's checkout.
chown -R nobody: "$checkout"
touch "$root/quick"
start_run sudo env SUDO_USER=nobody bash "$checkout/scripts/test" debian13
finish_run "$run_pid" 30
check "under sudo: the part passes, and every file of the checkout is still the user's" "0 | " \
  "$? | $(find "$checkout" ! -user nobody | head -n 3 | paste -sd ' ')"
chown -R root: "$checkout"
rm -f "$root/quick"

# A run that takes too long is ended.
start_run timeout env QORVIX_ROOT_SECONDS=2 bash "$checkout/scripts/test" debian13
finish_run "$run_pid" 30
check "a time-out: the part fails, says so, and leaves nothing" "1 | 1 | yes" \
  "$? | $(grep -c 'did not end within 2 s' "$work/timeout.out") | $(wait_for 5 clean && echo yes)"

# scripts/remove-roots waits for a run that uses the root.
start_run long-again
wait_for 30 ready
long_pid=$run_pid
start_run remove bash "$checkout/scripts/remove-roots"
remove_pid=$run_pid
wait_for 5 grep -q 'another run uses the trixie root' "$work/remove.out"
check "remove-roots waits for the run, which goes on" "1 | yes | yes" \
  "$(grep -c 'another run uses the trixie root' "$work/remove.out") | $(qorvix_ended "$long_pid" || echo yes) | $([ -n "$(inside)" ] && echo yes)"
kill -TERM "$long_pid"
finish_run "$long_pid" 10
finish_run "$remove_pid" 30
check "remove-roots removes the root once the run has ended" "0 | no" \
  "$? | $([ -e "$root" ] && echo yes || echo no)"

# A root with a mount inside, in a folder whose name holds a blank, is left
# as it is, and so is what is mounted there.
mkdir -p "$root/some place" "$work/machine"
echo device >"$work/machine/device"
mount --bind "$work/machine" "$root/some place"
bash "$checkout/scripts/remove-roots" >"$work/refused.out" 2>&1
check "remove-roots leaves a root with a mount inside, naming it" "1 | 1 | yes | device" \
  "$? | $(grep -cF "$root/some place" "$work/refused.out") | $([ -e "$root" ] && echo yes) | $(cat "$work/machine/device")"
umount "$root/some place"
bash "$checkout/scripts/remove-roots" >/dev/null 2>&1
check "remove-roots removes it once nothing is mounted inside" "0 | no | device" \
  "$? | $([ -e "$root" ] && echo yes || echo no) | $(cat "$work/machine/device")"

# The root an earlier version kept in the build folder, left by a killed run
# with a bind on its /dev: its mounts are undone first, so the delete keeps
# what was bound there.
legacy="$QORVIX_BUILD/debian13/root"
mkdir -p "$legacy/dev" "$legacy/proc"
mount --bind "$work/machine" "$legacy/dev"
bash "$checkout/scripts/remove-roots" >/dev/null 2>&1
check "remove-roots removes an earlier version's root, undoing its mounts first" "0 | no | device | " \
  "$? | $([ -e "$QORVIX_BUILD/debian13" ] && echo yes || echo no) | $(cat "$work/machine/device") | $(qorvix_mounts_below "$work")"

check_summary "release root"
