#!/usr/bin/env bash
# qorvix_wine_prefix (scripts/wine-env.sh) with stand-ins for wineboot, wine
# and wineserver: a step that fails leaves no prefix marked ready, says which
# step it was with the end of its output, and the next call makes the prefix
# again.
set -u
. "$(dirname "$0")/../../scripts/wine-env.sh"

. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/fonts"
: >"$work/fonts/marlett.ttf"
qorvix_wine_fonts=$work/fonts
# Each stand-in logs its call and fails, with a word on its output, when its
# name is $FAIL; wineboot makes the prefix's folders.
for tool in wineboot wine wineserver; do
  cat >"$work/bin/$tool" <<EOF
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
if [ "\$FAIL" = $tool ]; then echo "$tool: it broke"; exit 1; fi
[ $tool != wineboot ] || mkdir -p "\$WINEPREFIX/drive_c/windows/Fonts"
EOF
done
chmod +x "$work/bin"/*
PATH="$work/bin:$PATH"
export WINEPREFIX=$work/build/wineprefix
ready=$WINEPREFIX/.qorvix-ready

# prefix_case NAME FAIL KIND EXPECTED: makes the prefix afresh with FAIL's
# stand-in failing; EXPECTED is "STATUS | ready mark | the step named | the
# stand-in's word shown".
prefix_case() {
  local name=$1 kind=$3 expected=$4 out status
  rm -rf "$work/build" "$work/calls"
  out=$(FAIL=$2 qorvix_wine_prefix "$kind" 2>&1)
  status=$?
  check "prefix: $name" "$expected" \
    "$status | $(cat "$ready" 2>/dev/null) | $(printf '%s\n' "$out" | grep -o 'failed at the step: [^;]*') | $(printf '%s\n' "$out" | grep -c ': it broke$')"
}
prefix_case "wineboot fails" wineboot unmanaged "1 |  | failed at the step: wineboot --init | 1"
prefix_case "reg add fails" wine unmanaged "1 |  | failed at the step: unmanaged windows (reg add Managed=N) | 1"
prefix_case "wineserver -w fails" wineserver managed "1 |  | failed at the step: wineserver -w | 1"
prefix_case "every step works" "" unmanaged "0 | unmanaged |  | 0"

rm -rf "$work/build" "$work/calls"
FAIL=wineboot qorvix_wine_prefix unmanaged >/dev/null 2>&1
FAIL= qorvix_wine_prefix unmanaged >/dev/null 2>&1
check "prefix: after a failed one, the next call makes it again" "0 | unmanaged | 2" \
  "$? | $(cat "$ready" 2>/dev/null) | $(grep -c '^wineboot' "$work/calls")"
FAIL= qorvix_wine_prefix unmanaged >/dev/null 2>&1
check "prefix: a ready one is taken as it is" "0 | 2" "$? | $(grep -c '^wineboot' "$work/calls")"

rm -rf "$work/build" "$work/calls"
rm "$work/fonts/marlett.ttf"
out=$(FAIL= qorvix_wine_prefix managed 2>&1)
check "prefix: the font missing" "1 | no" "$? | $([ -e "$ready" ] && echo yes || echo no)"
check "prefix: the font step named" "failed at the step: the font marlett.ttf" \
  "$(printf '%s\n' "$out" | grep -o 'failed at the step: [^;]*')"

check_summary "wine prefix"
