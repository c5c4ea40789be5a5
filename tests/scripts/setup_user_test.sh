#!/usr/bin/env bash
# scripts/setup as a user without root sees it, with stand-ins for dpkg-query
# (which packages are there), id (not root) and sudo: each part asks only for
# its own packages, and what is missing is installed through sudo when set-up
# runs on a terminal, else named in one line.
set -u
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup
# script(1) gives set-up a terminal.
command -v script >/dev/null || { echo "setup as a user: no script(1), skipped"; exit 77; }

. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# dpkg-query -W -f=... PACKAGE: installed unless PACKAGE matches $MISSING.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
printf '%s\n' "$package" | grep -qxE "$MISSING" && exit 1
printf 'install ok installed'
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && [ $# -eq 1 ] && { echo 1000; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$SUDO_CALLS"
exit "$SUDO_STATUS"
EOF
chmod +x "$work/bin"/*

# setup_case NAME MISSING SUDO_STATUS TERMINAL EXPECTED PART...: runs set-up
# for PARTs with the packages matching MISSING absent, on a terminal (yes) or
# not (no); EXPECTED is "STATUS | the sudo call | the last line".
setup_case() {
  local name=$1 missing=$2 sudo_status=$3 terminal=$4 expected=$5 out status
  shift 5
  : >"$work/sudo.calls"
  export PATH="$work/bin:$PATH" MISSING="$missing" SUDO_STATUS="$sudo_status" SUDO_CALLS="$work/sudo.calls"
  if [ "$terminal" = yes ]; then
    out=$(script -qec "$(printf '%q ' bash "$setup" "$@")" /dev/null </dev/null 2>&1)
  else
    out=$(bash "$setup" "$@" </dev/null 2>&1)
  fi
  status=$?
  export PATH="${PATH#"$work/bin:"}"
  check "setup $*: $name" "$expected" "$status | $(cat "$work/sudo.calls") | $(printf '%s\n' "$out" | tr -d '\r' | tail -n 1)"
}

setup_case "Wine, mingw and the display tools are no concern of the native parts" \
  'wine.*|g\+\+-mingw.*|xvfb|openbox' 0 no "0 |  | " native asan fuzz bench
setup_case "on a terminal, what is missing comes through sudo" \
  'libgtest-dev' 0 yes "0 | sudo bash $setup native | setup: installing the packages libgtest-dev with: sudo bash $setup native" native
setup_case "no terminal: the one line, exit 1" \
  'libgtest-dev' 0 no "1 |  | setup: missing the packages libgtest-dev; get them with: sudo bash $setup native" native
setup_case "sudo refused: the one line, exit 1" \
  'clang' 1 yes "1 | sudo bash $setup fuzz | setup: missing the packages clang; get them with: sudo bash $setup fuzz" fuzz

check_summary "setup as a user"
