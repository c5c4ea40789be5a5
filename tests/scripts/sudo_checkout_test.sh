#!/usr/bin/env bash
# scripts/test run as sudo runs it (root, SUDO_USER naming the user who ran
# sudo) in that user's checkout: afterwards no file of the checkout is
# root's, and the user's own run works. The checkout is the project's scripts
# beside a small CMake project of one test, so that its native part builds in
# a moment; the user is a system user made for the test. Needs root and
# useradd (exit 77, skipped, otherwise). Removes the user and the checkout on
# every path.
set -u
source_root=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "sudo checkout: needs root, skipped"; exit 77; }
for tool in useradd userdel runuser; do
  command -v "$tool" >/dev/null || { echo "sudo checkout: no $tool, skipped"; exit 77; }
done

. "$(dirname "$0")/check.sh"

user=qorvix-sudo-$$
work=$(mktemp -d)
finish() {
  userdel "$user" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
useradd --system --no-create-home --home-dir "$work" --shell /usr/sbin/nologin "$user" || exit 1

checkout=$work/checkout
mkdir -p "$checkout"
cp -r "$source_root/scripts" "$checkout/"
cat >"$checkout/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(sudo_checkout NONE)
enable_testing()
add_test(NAME runs COMMAND true)
EOF
chown -R "$user:" "$work"

# The checkout's own build folder, whatever folder the run around this test builds in.
unset QORVIX_BUILD
out=$(cd "$checkout" && SUDO_USER=$user bash scripts/test native 2>&1)
check "sudo bash scripts/test native passes" "0" "$?"
[ "$failed" -eq 0 ] || printf '%s\n' "$out" | tail -n 20
check "no file of the checkout is root's" "" "$(find "$checkout" ! -user "$user" | head -n 5)"
check "the build ran as the user" "$user" "$(stat -c %U "$checkout/build/native/build.log" 2>/dev/null)"

out=$(cd "$checkout" && runuser -u "$user" -- bash scripts/test native 2>&1)
check "the user's own run afterwards passes" "0" "$?"
[ "$failed" -eq 0 ] || printf '%s\n' "$out" | tail -n 20

check_summary "sudo checkout"
