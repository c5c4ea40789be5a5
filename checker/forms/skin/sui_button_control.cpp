#include "sui_button_control.h"

void TsuiButtonControl::Click() {
  if (OnClick) OnClick(this);
}

void TsuiButtonControl::SetUIStyle(TsuiUIStyle style) {
  TsuiStyled::SetUIStyle(style);
  Invalidate();
}

xp::ButtonState TsuiButtonControl::FaceState() const {
  if ((m_Mouse.Pressed() && m_Mouse.Hot()) || m_bKeyDown) return xp::ButtonState::MouseDown;
  if (m_Mouse.Hot() || m_Mouse.Pressed()) return xp::ButtonState::MouseOn;
  return xp::ButtonState::Normal;
}

LRESULT TsuiButtonControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_CLICK:
      Click();
      return 0;
    case WM_LBUTTONUP:
      if (m_Mouse.Release(lParam)) Click();
      return 0;
    case WM_CAPTURECHANGED:
      m_Mouse.CaptureChanged();
      break;
    case WM_MOUSEMOVE:
      m_Mouse.Move(m_Mouse.Inside(lParam));
      return 0;
    case WM_MOUSELEAVE:
      m_Mouse.Leave();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      m_bKeyDown = false;
      Invalidate();
      break;
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
