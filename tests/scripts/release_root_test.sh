#!/usr/bin/env bash
# The mounts of scripts/release-root.sh in a small root of this machine's own
# bash and coreutils: a run sees /proc, /dev and the checkout read-only, and
# leaves no mount behind when it ends, fails or runs out of time; deleting a
# root undoes its mounts first and so never reaches through them, and refuses
# while a mount it does not know stays inside. Needs root (exit 77, skipped,
# otherwise). Undoes every mount and removes every folder it made on every
# path.
set -u
[ "$(id -u)" -eq 0 ] || { echo "release root: needs root, skipped"; exit 77; }
. "$(dirname "$0")/../../scripts/release-root.sh"
. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
finish() {
  local m
  for m in $(findmnt -rn -o TARGET | awk -v d="$work" 'index($0, d "/") == 1' | sort -r); do
    umount -l "$m" 2>/dev/null
  done
  rm -rf --one-file-system "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# A root that holds just enough to run bash, with the folders a run mounts on.
root=$work/root
mkdir -p "$root"/{proc,sys,dev,etc,tmp}
for tool in bash env sleep cat touch; do
  path=$(command -v "$tool")
  for file in "$path" $(ldd "$path" | grep -o '/[^ ]*'); do
    mkdir -p "$root$(dirname "$file")"
    cp -L "$file" "$root$file"
  done
done
mkdir -p "$root/usr/bin"
[ -e "$root/usr/bin/env" ] || cp -L "$(command -v env)" "$root/usr/bin/env"
src=$work/checkout
mkdir -p "$src"
echo seen >"$src/marker"

mounts_inside() { findmnt -rn -o TARGET | awk -v d="$(realpath "$root")" 'index($0, d "/") == 1' | wc -l; }

out=$(qorvix_root_run "$root" "$src" 30 bash -c \
  'cat /qorvix/marker; [ -e /proc/self/status ] && echo proc; [ -c /dev/null ] && echo dev; touch /qorvix/new 2>/dev/null || echo read-only' 2>&1)
check "run: the checkout, /proc and /dev are there, the checkout read-only" "seen proc dev read-only | 0" \
  "$(echo $out) | $(mounts_inside)"

qorvix_root_run "$root" "$src" 30 bash -c 'exit 3' 2>/dev/null
check "run: a failing command's status, no mount left" "3 | 0" "$? | $(mounts_inside)"

qorvix_root_run "$root" "$src" 1 sleep 60 2>/dev/null
check "run: a time-out ends the run, no mount left" "124 | 0" "$? | $(mounts_inside)"

# What a run left mounted (a run that was killed) is undone before the root
# goes: the folder bound on /dev keeps its file.
machine=$work/machine
mkdir -p "$machine"
echo device >"$machine/device"
mount --bind "$machine" "$root/dev"
_qorvix_root_delete "$root"
check "delete: undoes the mount on /dev first, deletes the root, keeps what was bound" "0 | no | device" \
  "$? | $([ -e "$root" ] && echo yes || echo no) | $(cat "$machine/device" 2>/dev/null)"

mkdir -p "$root/elsewhere"
mount --bind "$machine" "$root/elsewhere"
_qorvix_root_delete "$root" 2>/dev/null
check "delete: refuses while a mount it does not know is inside" "1 | yes | device" \
  "$? | $([ -e "$root" ] && echo yes || echo no) | $(cat "$machine/device" 2>/dev/null)"
umount "$root/elsewhere"

check_summary "release root"
