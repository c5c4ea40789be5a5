# Sourced by scripts/test: a Debian root of another release, made with
# mmdebstrap from the Debian mirror this machine already uses, in which the
# tests run as they would on a machine of that release. The root is kept
# between runs; the mounts a run needs inside it (/proc, /sys, /dev, and the
# checkout, read-only, as /qorvix) exist only while the run does, and nothing
# deletes or replaces a root that still has a mount inside it.
# Usage (as root):
#   qorvix_debian_mirror                    the URI of this machine's Debian archive
#   qorvix_root_make DIR RELEASE            makes DIR unless it is there and complete
#   qorvix_root_run DIR SRC SECONDS CMD...  runs CMD in DIR, with SRC as /qorvix,
#                                           ended after SECONDS
#   qorvix_root_unmount DIR                 ends DIR's processes and undoes its mounts

. "$(dirname "${BASH_SOURCE[0]}")/setup-functions.sh"

# The mirror of Debian's own archive among this machine's package sources, as
# apt itself knows them (qorvix_release_sources): the first one that serves
# this machine's release.
qorvix_debian_mirror() {
  local release
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets 2>/dev/null | qorvix_release_sources "$release" | head -n 1 | cut -f 2 | grep .
}

# The mounts a run makes inside the root.
_qorvix_root_mounts=(qorvix proc sys dev)

# Paths of mounts at or below DIR, deepest first.
_qorvix_mounts_under() {
  findmnt -rn -o TARGET | awk -v d="$1" '$0 == d || index($0, d "/") == 1' | sort -r
}

qorvix_root_unmount() {
  local dir=$1 pids m
  [ -d "$dir" ] || return 0
  dir=$(realpath "$dir")
  # What still runs in the root (a display, Wine's server) keeps its mounts busy.
  mapfile -t pids < <(find /proc -mindepth 2 -maxdepth 2 -name root -lname "$dir" 2>/dev/null | cut -d / -f 3)
  if ((${#pids[@]})); then
    kill -TERM "${pids[@]}" 2>/dev/null
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null
  fi
  for m in "${_qorvix_root_mounts[@]}"; do
    mountpoint -q "$dir/$m" && { umount -R "$dir/$m" 2>/dev/null || umount -R -l "$dir/$m"; }
  done
  if [ -n "$(_qorvix_mounts_under "$dir")" ]; then
    echo "root: mounts are still inside $dir:" $(_qorvix_mounts_under "$dir") >&2
    return 1
  fi
}

# Deletes DIR, unless a mount is still inside it: deleting through a bound
# /dev would delete the machine's devices.
_qorvix_root_delete() {
  local dir=$1
  [ -e "$dir" ] || return 0
  qorvix_root_unmount "$dir" || return 1
  rm -rf --one-file-system "$dir"
}

qorvix_root_make() {
  local dir=$1 release=$2 mirror log
  [ -f "$dir/.qorvix-root" ] && [ "$(cat "$dir/.qorvix-root")" = "$release" ] && return 0
  mirror=$(qorvix_debian_mirror) || {
    echo "root: apt knows no source of Debian's own archive on this machine, so no $release root can be made from it" >&2
    return 1
  }
  _qorvix_root_delete "$dir" && _qorvix_root_delete "$dir.new" || return 1
  mkdir -p "$(dirname "$dir")"
  log=$(dirname "$dir")/mmdebstrap.log
  echo "root: making a Debian $release root in $dir from $mirror"
  # minbase: the release's required packages and apt; set-up inside the root
  # installs the rest, as it would on a new machine of that release.
  if ! mmdebstrap --variant=minbase --include=ca-certificates "$release" "$dir.new" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "root: mmdebstrap failed (the whole output is in $log)" >&2
    _qorvix_root_delete "$dir.new"
    return 1
  fi
  echo "$release" >"$dir.new/.qorvix-root"
  mv "$dir.new" "$dir"
}

qorvix_root_run() {
  local dir=$1 src=$2 seconds=$3 status
  shift 3
  dir=$(realpath "$dir")
  qorvix_root_unmount "$dir" || return 1
  mkdir -p "$dir/qorvix"
  # The checkout read-only: the builds go to the root's own folders, and a
  # file edited between two runs is seen with its own time.
  mount --bind "$src" "$dir/qorvix" && mount -o remount,bind,ro "$dir/qorvix" &&
    mount -t proc proc "$dir/proc" &&
    mount -t sysfs sysfs "$dir/sys" &&
    mount --rbind /dev "$dir/dev" && mount --make-rslave "$dir/dev" || {
      qorvix_root_unmount "$dir"
      return 1
    }
  # Name resolution as on this machine, for apt inside.
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null
  timeout --kill-after=30 "$seconds" chroot "$dir" /usr/bin/env -i \
    HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
  status=$?
  [ $status -eq 124 ] && echo "root: the run in $dir did not end within $seconds s" >&2
  qorvix_root_unmount "$dir" || status=1
  return $status
}
