#!/usr/bin/env bash
# qorvix_wine_prefix (scripts/wine-env.sh) with stand-ins for wineboot, wine
# and wineserver: a step that fails leaves no prefix marked ready, says which
# step it was with the end of its output, and the next call makes the prefix
# again; the CJK font goes first among the fonts linked behind Microsoft Sans
# Serif, before those the prefix had there.
set -u
. "$(dirname "$0")/../../scripts/wine-env.sh"

. "$(dirname "$0")/check.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/fonts"
: >"$work/fonts/marlett.ttf"
: >"$work/fonts/cjk.ttc"
qorvix_wine_fonts=$work/fonts
qorvix_cjk_font=$work/fonts/cjk.ttc
# Each stand-in logs its call and fails, with a word on its output, when its
# name is $FAIL; wineboot makes the prefix's folders; wine answers a query of
# the font links as a new prefix does, with the console's line ends.
for tool in wineboot wine wineserver; do
  cat >"$work/bin/$tool" <<EOF
#!/bin/sh
printf "%s\\n" "$tool \$*" >>"$work/calls"
if [ "\$FAIL" = $tool ]; then echo "$tool: it broke"; exit 1; fi
[ $tool != wineboot ] || mkdir -p "\$WINEPREFIX/drive_c/windows/Fonts"
[ "$tool \$1 \$2" != "wine reg query" ] ||
  printf '\r\nHKEY_LOCAL_MACHINE\\SystemLink\r\n    Microsoft Sans Serif    REG_MULTI_SZ    SIMSUN.TTC,SimSun\\\\0MINGLIU.TTC,PMingLiu\r\n\r\n'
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
prefix_case "every step works" "" unmanaged "0 | unmanaged windows, CJK glyphs from cjk.ttc |  | 0"
check "prefix: the CJK font linked first, the links there before kept" \
  'wine reg add HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink /v Microsoft Sans Serif /t REG_MULTI_SZ /d cjk.ttc,WenQuanYi Micro Hei\0SIMSUN.TTC,SimSun\0MINGLIU.TTC,PMingLiu /f' \
  "$(grep 'SystemLink' "$work/calls" | grep -v ' query ')"

rm -rf "$work/build" "$work/calls"
FAIL=wineboot qorvix_wine_prefix unmanaged >/dev/null 2>&1
FAIL= qorvix_wine_prefix unmanaged >/dev/null 2>&1
check "prefix: after a failed one, the next call makes it again" "0 | unmanaged windows, CJK glyphs from cjk.ttc | 2" \
  "$? | $(cat "$ready" 2>/dev/null) | $(grep -c '^wineboot' "$work/calls")"
FAIL= qorvix_wine_prefix unmanaged >/dev/null 2>&1
check "prefix: a ready one is taken as it is" "0 | 2" "$? | $(grep -c '^wineboot' "$work/calls")"

rm -rf "$work/build" "$work/calls"
rm "$work/fonts/marlett.ttf"
out=$(FAIL= qorvix_wine_prefix managed 2>&1)
check "prefix: the font missing" "1 | no" "$? | $([ -e "$ready" ] && echo yes || echo no)"
check "prefix: the font step named" "failed at the step: the font marlett.ttf" \
  "$(printf '%s\n' "$out" | grep -o 'failed at the step: [^;]*')"

rm -rf "$work/build" "$work/calls"
: >"$work/fonts/marlett.ttf"
rm "$work/fonts/cjk.ttc"
out=$(FAIL= qorvix_wine_prefix unmanaged 2>&1)
check "prefix: the CJK font missing" "1 | no | failed at the step: CJK glyphs (the font linked behind Microsoft Sans Serif) | 1" \
  "$? | $([ -e "$ready" ] && echo yes || echo no) | $(printf '%s\n' "$out" | grep -o 'failed at the step: [^;]*') | $(printf '%s\n' "$out" | grep -c 'cjk.ttc is missing')"

check_summary "wine prefix"
