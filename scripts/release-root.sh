# Sourced by scripts/test and scripts/remove-roots: roots of another Debian
# release, made with mmdebstrap from the Debian mirror this machine already
# uses, in which the tests run as they would on a machine of that release.
#
# A root is a system tree and lives in a system place shared by every checkout
# on the machine: $QORVIX_ROOTS (default /var/cache/qorvix), one folder per
# release, named by its codename, with its lock (CODENAME.lock) and
# mmdebstrap's log (CODENAME.log) beside it. A root is complete once its mark
# .qorvix-root names its release: it is made beside its place and moved there
# whole, and a delete takes the mark away first.
#
# Whatever mounts or runs for a root (mmdebstrap, a run of the tests) does so
# in a mount and a PID namespace of its own, tied to this shell: the rest of
# the machine never sees its mounts (/proc, /sys, /dev and the checkout,
# read-only, as /qorvix), so no delete can walk through them, and its mounts
# and processes end with it, whether it ends, fails, runs out of time, is
# stopped by a signal, or this shell is killed. One user of a root at a time:
# a lock on its lock file, which ends with its holder.
#
# Usage (as root):
#   qorvix_root_dir RELEASE                 the root's folder
#   qorvix_root_lock RELEASE                waits, saying so, until no one else uses the root
#   qorvix_root_unlock                      lets the root go
#   qorvix_root_make RELEASE                makes the root unless it is complete
#   qorvix_root_run RELEASE SRC SECONDS CMD...
#                                           runs CMD in the root, SRC as its /qorvix,
#                                           ended after SECONDS (status 124)
#   qorvix_root_remove RELEASE              removes the root
#   qorvix_stop_on_signals WHAT             from now on INT, TERM and HUP end
#                                           the step going on, say so in one line
#                                           naming WHAT, and end this shell by
#                                           the same signal
#   qorvix_mounts_below DIR                 the mount points at or below DIR
#   qorvix_ended PID                        the process PID has ended

. "$(dirname "${BASH_SOURCE[0]}")/setup-functions.sh"
_qorvix_root_lib=$(realpath "${BASH_SOURCE[0]}")

qorvix_roots=${QORVIX_ROOTS:-/var/cache/qorvix}

qorvix_root_dir() { echo "$qorvix_roots/$1"; }

# The mirror of Debian's own archive among this machine's package sources, as
# apt itself knows them (qorvix_release_sources): the first one that serves
# this machine's release. The same mirror serves the other releases.
qorvix_debian_mirror() {
  local release
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets 2>/dev/null | qorvix_release_sources "$release" | head -n 1 | cut -f 2 | grep .
}

# The mount points at or below DIR, deepest first, from this process's mount
# table, where the kernel writes a blank, a tab, a newline or a backslash in a
# path as an octal escape (\040, \011, \012, \134).
qorvix_mounts_below() {
  local dir target
  dir=$(realpath -m -- "$1")
  while read -r _ _ _ _ target _; do
    printf -v target '%b' "$target"
    if [ "$target" = "$dir" ] || [[ $target == "$dir"/* ]]; then
      printf '%s\n' "$target"
    fi
  done </proc/self/mountinfo | sort -r
}

# Stopping. A step that takes long (waiting for the lock, mmdebstrap, a run)
# is a job of this shell, which waits for it with `wait`: a signal then runs
# its trap at once, where a command in the foreground would hold it until the
# command ends. The trap kills the job; a step in namespaces goes whole with
# it (_qorvix_isolated).
_qorvix_job=
_qorvix_stopping=

qorvix_stop_on_signals() {
  _qorvix_stopping=$1
  trap '_qorvix_stopped INT' INT
  trap '_qorvix_stopped TERM' TERM
  trap '_qorvix_stopped HUP' HUP
}

_qorvix_stopped() {
  local signal=$1 inner
  trap '' INT TERM HUP
  # The shell ends here whatever a step below returns.
  set +e
  if [ -n "$_qorvix_job" ]; then
    # The first process of the job's namespaces: once it is gone (or a
    # zombie), so is every process in them, and with them their mounts.
    inner=$(cat "/proc/$_qorvix_job/task/$_qorvix_job/children" 2>/dev/null)
    kill -KILL "$_qorvix_job" 2>/dev/null
    wait "$_qorvix_job" 2>/dev/null
    _qorvix_gone $inner
  fi
  echo "$_qorvix_stopping: stopped by SIG$signal; nothing of it is left running or mounted" >&2
  trap - "$signal"
  kill "-$signal" "$BASHPID"
}

# qorvix_ended PID: the process PID has ended (it is gone, or a zombie).
qorvix_ended() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 1)
  [ -z "$state" ] || [ "$state" = Z ]
}

# Waits up to 10 s until the processes PID... have ended.
_qorvix_gone() {
  local pid tries
  for pid; do
    for ((tries = 0; tries < 100; tries++)); do
      qorvix_ended "$pid" && break
      sleep 0.1
    done
  done
}

# Runs COMMAND... as a job of this shell, waits for it and returns its status.
_qorvix_foreground() {
  local status=0
  "$@" &
  _qorvix_job=$!
  wait "$_qorvix_job" || status=$?
  _qorvix_job=
  return $status
}

# Runs COMMAND... in a mount and a PID namespace of its own (private
# propagation: its mounts are its own), as a job of this shell. The namespaces
# end with their first process, and that one with unshare (--kill-child),
# which ends with this shell (--pdeathsig): nothing of COMMAND outlives the
# job, whatever ends it.
_qorvix_isolated() {
  _qorvix_foreground setpriv --pdeathsig KILL -- \
    unshare --mount --pid --fork --kill-child --propagation private -- "$@"
}

# The lock's file descriptor while this shell holds a root.
_qorvix_root_lock_fd=

qorvix_root_lock() {
  local file
  file=$(qorvix_root_dir "$1").lock
  mkdir -p "$qorvix_roots"
  exec {_qorvix_root_lock_fd}>>"$file"
  flock -n "$_qorvix_root_lock_fd" && return 0
  echo "root: another run uses the $1 root in $qorvix_roots; waiting for it to end"
  # The lock is taken on this shell's open file, so it stays when flock ends.
  _qorvix_foreground flock "$_qorvix_root_lock_fd"
}

qorvix_root_unlock() {
  [ -z "$_qorvix_root_lock_fd" ] || exec {_qorvix_root_lock_fd}>&-
  _qorvix_root_lock_fd=
}

# Deletes DIR unless a mount is at or below it (deleting through a bound
# /dev would delete the machine's devices). The mark goes first, so that a
# delete cut short never leaves a root that looks complete.
_qorvix_root_delete() {
  local dir=$1 mounts
  [ -e "$dir" ] || return 0
  mounts=$(qorvix_mounts_below "$dir")
  if [ -n "$mounts" ]; then
    echo "root: $dir is left as it is, since mounts are inside it:" >&2
    printf '  %s\n' "$mounts" >&2
    return 1
  fi
  rm -f -- "$dir/.qorvix-root"
  rm -rf --one-file-system -- "$dir"
}

qorvix_root_make() {
  local release=$1 dir mirror log
  dir=$(qorvix_root_dir "$release")
  [ "$(cat "$dir/.qorvix-root" 2>/dev/null)" = "$release" ] && return 0
  mirror=$(qorvix_debian_mirror) || {
    echo "root: apt knows no source of Debian's own archive on this machine, so no $release root can be made from it" >&2
    return 1
  }
  _qorvix_root_delete "$dir.new" && _qorvix_root_delete "$dir" || return 1
  log=$dir.log
  echo "root: making a Debian $release root in $dir from $mirror"
  # minbase: the release's required packages and apt; set-up inside the root
  # installs the rest, as it would on a new machine of that release.
  if ! _qorvix_isolated mmdebstrap --variant=minbase --include=ca-certificates \
      "$release" "$dir.new" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "root: mmdebstrap failed (the whole output is in $log)" >&2
    _qorvix_root_delete "$dir.new"
    return 1
  fi
  echo "$release" >"$dir.new/.qorvix-root"
  mv -T -- "$dir.new" "$dir"
}

qorvix_root_run() {
  local release=$1 src=$2 seconds=$3 dir
  shift 3
  dir=$(realpath -- "$(qorvix_root_dir "$release")")
  _qorvix_isolated bash -c '. "$1" && shift && _qorvix_root_enter "$@"' \
    bash "$_qorvix_root_lib" "$dir" "$(realpath -- "$src")" "$seconds" "$@"
}

# Inside the run's namespaces, as their first process: mounts what the run
# needs, runs COMMAND in the root and returns its status. Whatever COMMAND
# leaves running ends when this does.
_qorvix_root_enter() {
  local dir=$1 src=$2 seconds=$3 status=0
  shift 3
  mkdir -p "$dir/qorvix"
  # The root a mount of its own, as / is on a machine: inside, a tool that
  # changes the propagation of / (unshare) finds a mount there.
  # The checkout read-only: the builds go to the root's own folders, and a
  # file edited between two runs is seen with its own time. /proc is this
  # PID namespace's own.
  if ! { mount --bind "$dir" "$dir" &&
         mount --bind "$src" "$dir/qorvix" && mount -o remount,bind,ro "$dir/qorvix" &&
         mount -t proc proc "$dir/proc" && mount -t sysfs sysfs "$dir/sys" &&
         mount --rbind /dev "$dir/dev"; }; then
    echo "root: the mounts of the run in $dir could not be made" >&2
    return 1
  fi
  # Name resolution as on this machine, for apt inside.
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null
  # A run stopped while dpkg worked leaves its work half done; finish it.
  if [ -n "$(ls -A "$dir/var/lib/dpkg/updates" 2>/dev/null)" ]; then
    echo "root: finishing the package work a stopped run left in $dir"
    chroot "$dir" dpkg --configure -a || return 1
  fi
  timeout --kill-after=10 "$seconds" chroot "$dir" /usr/bin/env -i \
    HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@" || status=$?
  [ $status -ne 124 ] || echo "root: the run in $dir did not end within $seconds s" >&2
  return $status
}

# Waits for the root's lock, then deletes the root and what was left of one
# being made. The lock file stays: a run waiting on it keeps its place.
qorvix_root_remove() {
  local release=$1 dir status=0
  dir=$(qorvix_root_dir "$release")
  qorvix_root_lock "$release" || return 1
  _qorvix_root_delete "$dir.new" && _qorvix_root_delete "$dir" && rm -f -- "$dir.log" || status=1
  qorvix_root_unlock
  return $status
}
