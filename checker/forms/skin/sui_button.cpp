/*
 * Handles a push button's own keys and mouse press, and paints its face from the shared FaceState.
 * Space clicks only on release, through the held-key rule, while Enter clicks on its first press.
 * Every other message goes on to TsuiButtonControl::WndProc.
 */
#include "sui_button.h"

TsuiButton::TsuiButton(TComponent* AOwner, TWinControl* AParent) : TsuiButtonControl(AOwner, AParent) {
  CreateHandle(L"TsuiButton", WS_VISIBLE | WS_TABSTOP, 0);
}

LRESULT TsuiButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      // Space only holds the key here; its click comes from the matching WM_KEYUP.
      if (wParam == VK_SPACE) {
        PressKey(wParam, lParam);
      } else if (wParam == VK_RETURN && FirstPress(lParam)) {
        Click();
      }
      // Every key message ends here, so none reaches the base handlers.
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && ReleaseKey(wParam)) Click();
      return 0;
    case WM_LBUTTONDOWN:
      // The focus is taken before the tracker starts the held press.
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
  // The pressed face moves the caption one pixel right and down.
  if (state == xp::ButtonState::MouseDown) OffsetRect(&textRect, 1, 1);
  SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, CaptionColor());
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  const RECT focus{client.left + 3, client.top + 2, client.right - 3, client.bottom - 2};
  // The inset is 3 pixels at the sides and 2 at the top and bottom. For example, a client 20 high
  // gives a focus rectangle 16 high, and a client under 8 high draws none.
  if (focus.bottom - focus.top >= 4) DrawFocus(dc, focus);
}
