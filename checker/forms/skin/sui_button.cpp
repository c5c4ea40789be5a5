#include "sui_button.h"

TsuiButton::TsuiButton(TComponent* AOwner, TWinControl* AParent) : TsuiButtonControl(AOwner, AParent) {
  CreateHandle(L"TsuiButton", WS_VISIBLE | WS_TABSTOP, 0);
}

LRESULT TsuiButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter clicks the focused button itself rather than a default button.
      const MSG* pending = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (pending && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) &&
          (pending->wParam == VK_RETURN || pending->wParam == '\r')) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !(lParam & 0x40000000)) {
        m_bKeyDown = true;
        Invalidate();
      } else if (wParam == VK_RETURN) {
        Click();
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && m_bKeyDown) {
        m_bKeyDown = false;
        Invalidate();
        Click();
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (CanFocus()) SetFocus();
      m_Mouse.Press();
      return 0;
    default:
      break;
  }
  return TsuiButtonControl::WndProc(message, wParam, lParam);
}

void TsuiButton::Paint(HDC dc, const RECT& client) {
  FillColor(dc, client, BackgroundRGB());
  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const xp::ButtonState state = FaceState();
  xp::DrawPushButtonFace(dc, client, state, Focused(), enabled);

  const std::wstring caption = Caption();
  RECT textRect = client;
  if (state == xp::ButtonState::MouseDown) OffsetRect(&textRect, 1, 1);
  SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? ColorToRGB(Font().Color) : RGB(161, 161, 146));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  if (Focused()) {
    RECT focus{client.left + 3, client.top + 2, client.right - 3, client.bottom - 2};
    if (focus.bottom - focus.top >= 4) {
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      DrawFocusRect(dc, &focus);
    }
  }
}
