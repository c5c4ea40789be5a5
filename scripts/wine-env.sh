# Sourced by scripts/test and scripts/run: the Wine settings every Windows
# program of this project runs with, a private prefix and a private display.
# Usage: qorvix_wine_env BUILD_DIR; qorvix_wine_prefix KIND; qorvix_start_xvfb

qorvix_wine_env() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # The locale gives the ANSI code page: 936 (GBK).
  export LC_ALL=zh_CN.UTF-8
  export WINEARCH=win64
}

# Wine's own fonts, of which the prefix takes one.
qorvix_wine_fonts=/usr/share/wine/fonts
# The CJK font set-up installs (fonts-wqy-microhei), by its file and face.
qorvix_cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
qorvix_cjk_face="WenQuanYi Micro Hei"

# qorvix_wine_prefix managed|unmanaged: makes the prefix once; a later call
# with the same kind finds it ready and returns at once. "managed" keeps Wine's
# default windows, which the desktop's window manager lists, focuses,
# minimises and restores (the program as a user runs it); "unmanaged" is for a
# bare display with no window manager (the tests' private Xvfb), where a
# managed window costs 2 s whenever one is hidden or destroyed. Each step is
# checked: when one fails, it says which, shows the tail of its output (all of
# it is in wineprefix.log beside the prefix) and returns 1, and the prefix
# gets no ready mark, so the next call makes it again.
qorvix_wine_prefix() {
  local kind=$1 log ready
  ready="$kind windows, CJK glyphs from $(basename "$qorvix_cjk_font")"
  [ "$(cat "$WINEPREFIX/.qorvix-ready" 2>/dev/null)" = "$ready" ] && return 0
  log=$(dirname "$WINEPREFIX")/wineprefix.log
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  : >"$log"
  echo "wine: making the prefix $WINEPREFIX ($kind windows)"
  _qorvix_prefix_step "$log" "wineboot --init" wineboot --init || return 1
  if [ "$kind" = unmanaged ]; then
    _qorvix_prefix_step "$log" "unmanaged windows (reg add Managed=N)" \
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || return 1
  fi
  # The close glyph of message boxes; the rest of Wine's fonts would take over
  # the CJK fallback, so only this one goes into the prefix.
  _qorvix_prefix_step "$log" "the font marlett.ttf" \
    cp "$qorvix_wine_fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  _qorvix_prefix_step "$log" "CJK glyphs (the font linked behind Microsoft Sans Serif)" \
    qorvix_wine_link_cjk_font || return 1
  _qorvix_prefix_step "$log" "wineserver -w" wineserver -w || return 1
  echo "$ready" >"$WINEPREFIX/.qorvix-ready"
}

# Chinese glyphs for the program's fonts. On a code page 936 system a font
# that lacks a glyph falls back on the fonts linked behind Microsoft Sans
# Serif, as on a Chinese Windows, where the first of them is SimSun. A prefix
# has none of the fonts that Wine links there by default; the CJK font goes
# first in their place. Wine 10 brings "MS Sans Serif" and "Tahoma" of its
# own, which keep their Latin letters and take their Chinese ones through
# this link; Wine 8 has neither face and draws those fonts with the CJK font
# whole, with or without it.
qorvix_wine_link_cjk_font() {
  local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' links
  if [ ! -f "$qorvix_cjk_font" ]; then
    echo "the CJK font $qorvix_cjk_font is missing (package fonts-wqy-microhei): run scripts/setup"
    return 1
  fi
  links=$(wine reg query "$key" /v "Microsoft Sans Serif" 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *Microsoft Sans Serif *REG_MULTI_SZ *//p')
  wine reg add "$key" /v "Microsoft Sans Serif" /t REG_MULTI_SZ \
    /d "$(basename "$qorvix_cjk_font"),$qorvix_cjk_face${links:+\\0$links}" /f
}

# _qorvix_prefix_step LOG NAME COMMAND...: runs one step of making the prefix,
# its output added to LOG; when it fails, says so with the tail of LOG.
_qorvix_prefix_step() {
  local log=$1 name=$2
  shift 2
  echo "== $name" >>"$log"
  "$@" >>"$log" 2>&1 </dev/null && return 0
  echo "wine: making the prefix $WINEPREFIX failed at the step: $name; the end of its output (all of it is in $log):" >&2
  tail -n 20 "$log" >&2
  return 1
}

# Starts a private Xvfb on a free display and exports DISPLAY; the caller ends
# it with qorvix_stop_xvfb (by its PID).
qorvix_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    QORVIX_XVFB_PID=$!
    local i
    for i in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${n}" ] && break
      sleep 0.1
    done
    if kill -0 "$QORVIX_XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X${n}" ]; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "xvfb: no free display could be started" >&2
  return 1
}

qorvix_stop_xvfb() {
  if [ -n "${QORVIX_XVFB_PID:-}" ]; then
    kill "$QORVIX_XVFB_PID" 2>/dev/null || true
    wait "$QORVIX_XVFB_PID" 2>/dev/null || true
    QORVIX_XVFB_PID=
  fi
}
