/*
 * Implements what the skinned buttons share: the held key in m_HeldKey, a face state built from it
 * and from m_Mouse, and the caption and focus drawing. It also holds the message handling in which
 * the mouse tracker sees each message first.
 */
#include "sui_button_control.h"

void TsuiButtonControl::Click() {
  if (OnClick) OnClick(this);
}

void TsuiButtonControl::PressKey(WPARAM key, LPARAM lParam) {
  // A repeat, or a second press of the key already held, changes nothing and repaints nothing.
  if (m_HeldKey == key || !FirstPress(lParam)) return;
  m_HeldKey = key;
  Invalidate();
}

bool TsuiButtonControl::ReleaseKey(WPARAM key) {
  if (m_HeldKey != key) return false;
  m_HeldKey = 0;
  Invalidate();
  return true;
}

xp::ButtonState TsuiButtonControl::FaceState() const {
  // A press dragged off the control gives MouseOn. A held key gives MouseDown wherever the mouse
  // is.
  if ((m_Mouse.Pressed() && m_Mouse.Hot()) || m_HeldKey) return xp::ButtonState::MouseDown;
  if (m_Mouse.Hot() || m_Mouse.Pressed()) return xp::ButtonState::MouseOn;
  return xp::ButtonState::Normal;
}

COLORREF TsuiButtonControl::CaptionColor() const {
  return IsWindowEnabled(Handle()) ? ColorToRGB(Font().Color) : RGB(161, 161, 146);
}

void TsuiButtonControl::DrawFocus(HDC dc, const RECT& rect) const {
  if (!Focused()) return;
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  DrawFocusRect(dc, &rect);
}

LRESULT TsuiButtonControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  bool clicked = false;
  // Messages that the tracker follows stop here. `clicked` is set when the release falls over the
  // control.
  if (m_Mouse.Follow(message, lParam, clicked)) {
    if (clicked) Click();
    return 0;
  }
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter belongs to the control, not to the dialog navigation.
      const MSG* pending = reinterpret_cast<const MSG*>(lParam);
      // For example, TsuiButton adds DLGC_UNDEFPUSHBUTTON.
      LRESULT code = DLGC_BUTTON | ExtraDialogCode();
      if (pending && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) &&
          (pending->wParam == VK_RETURN || pending->wParam == '\r')) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case BM_CLICK:
      Click();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A change of focus drops the held key, so a later WM_KEYUP no longer clicks.
      m_HeldKey = 0;
      Invalidate();
      break;
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  // This goes straight to TWinControl, the next handler up.
  return TWinControl::WndProc(message, wParam, lParam);
}
