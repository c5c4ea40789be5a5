#!/usr/bin/env bash
# scripts/setup as a user without root sees it, with stand-ins for dpkg-query
# (which packages are there), id (not root) and sudo: each part asks only for
# its own packages, and what is missing is installed through sudo when set-up
# runs on a terminal, else named in one line with a command to paste, which
# works from a checkout whose path holds a blank.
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
# sudo ARG...: logs its call as a command to paste (printf %q), so that a
# blank in an argument shows.
cat >"$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
{ printf sudo; printf ' %q' "$@"; echo; } >>"$SUDO_CALLS"
exit "$SUDO_STATUS"
EOF
chmod +x "$work/bin"/*

# setup_case NAME MISSING SUDO_STATUS TERMINAL EXPECTED PART...: runs set-up
# ($setup) for PARTs with the packages matching MISSING absent, on a terminal
# (yes) or not (no); EXPECTED is "STATUS | the sudo call | the last line".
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
q=$(printf %q "$setup")
setup_case "on a terminal, what is missing comes through sudo" \
  'libgtest-dev' 0 yes "0 | sudo bash $q native | setup: installing the packages libgtest-dev with: sudo bash $q native" native
setup_case "no terminal: the one line, exit 1" \
  'libgtest-dev' 0 no "1 |  | setup: missing the packages libgtest-dev; get them with: sudo bash $q native" native
setup_case "sudo refused: the one line, exit 1" \
  'clang' 1 yes "1 | sudo bash $q fuzz | setup: missing the packages clang; get them with: sudo bash $q fuzz" fuzz

# From a checkout whose path holds a blank, the command set-up names is one
# to paste: run as it is printed, it calls sudo with set-up's path as one
# argument.
mkdir -p "$work/a checkout/scripts"
cp "$(dirname "$setup")"/setup "$(dirname "$setup")"/setup-functions.sh "$work/a checkout/scripts/"
setup=$work/a\ checkout/scripts/setup q=$(printf %q "$setup")
setup_case "a checkout path with a blank, on a terminal" \
  'clang' 0 yes "0 | sudo bash $q fuzz | setup: installing the packages clang with: sudo bash $q fuzz" fuzz
setup_case "a checkout path with a blank, the hint" \
  'clang' 0 no "1 |  | setup: missing the packages clang; get them with: sudo bash $q fuzz" fuzz
hint=$(PATH="$work/bin:$PATH" MISSING=clang bash "$setup" fuzz 2>&1 </dev/null | sed -n 's/.*get them with: //p')
: >"$work/sudo.calls"
PATH="$work/bin:$PATH" SUDO_STATUS=0 SUDO_CALLS="$work/sudo.calls" bash -c "$hint"
check "the hint, pasted, calls sudo with set-up's path as one argument" \
  "sudo bash $q fuzz" "$(cat "$work/sudo.calls")"

check_summary "setup as a user"
