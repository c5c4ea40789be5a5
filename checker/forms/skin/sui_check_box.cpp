/*
 * Implements the check box. Key and mouse activations all end in Click, which focuses the box,
 * toggles m_bChecked through SetChecked and then raises OnClick. BM_GETCHECK and BM_SETCHECK read
 * and write the same flag. Paint draws the square, the caption from kTextLeft, and a focus
 * rectangle measured around the text. With AutoSize on, changes of text and font resize the box
 * through FitToText.
 */
#include "sui_check_box.h"

TsuiCheckBox::TsuiCheckBox(TComponent* AOwner, TWinControl* AParent) : TsuiButtonControl(AOwner, AParent) {
  CreateHandle(L"TsuiCheckBox", WS_VISIBLE | WS_TABSTOP, 0);
}

void TsuiCheckBox::SetChecked(bool checked) {
  // An unchanged state returns before the repaint.
  if (checked == m_bChecked) return;
  m_bChecked = checked;
  Invalidate();
}

void TsuiCheckBox::Click() {
  // The focus comes before the toggle, so the box repaints focused and checked together.
  if (CanFocus() && !Focused()) SetFocus();
  SetChecked(!m_bChecked);
  TsuiButtonControl::Click();
}

void TsuiCheckBox::SetAutoSize(bool autoSize) {
  m_bAutoSize = autoSize;
  FitToText();
}

void TsuiCheckBox::FitToText() {
  // Before the window exists, or with AutoSize off, the size stays as it is.
  if (!m_bAutoSize || !Handle()) return;
  const SIZE text = TextExtent(FontHandle(), Caption());
  // Only the width changes. For example, text 60 pixels wide gives a box 81 wide.
  SetBounds(Left(), Top(), text.cx + kAutoSizeExtra, Height());
}

LRESULT TsuiCheckBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Any value other than BST_CHECKED, BST_INDETERMINATE included, unchecks the box.
      SetChecked(wParam == BST_CHECKED);
      return 0;
    case WM_KEYDOWN:
      // Unlike the push button, Enter acts here only on its release, like Space.
      if (wParam == VK_SPACE || wParam == VK_RETURN) PressKey(wParam, lParam);
      return 0;
    case WM_KEYUP:
      if ((wParam == VK_SPACE || wParam == VK_RETURN) && ReleaseKey(wParam)) Click();
      return 0;
    case WM_LBUTTONDOWN:
      m_Mouse.Press();
      return 0;
    default:
      break;
  }
  return TsuiButtonControl::WndProc(message, wParam, lParam);
}

void TsuiCheckBox::Paint(HDC dc, const RECT& client) {
  FillColor(dc, client, BackgroundRGB());
  const bool enabled = IsWindowEnabled(Handle()) != FALSE;
  const xp::ButtonState state = FaceState();
  // This centres the square using client.bottom as the height, which holds while client.top is 0.
  const int squareTop = (client.bottom - xp::kCheckSize) / 2;
  xp::DrawCheckSquare(dc, 1, squareTop, m_bChecked, state, enabled);

  const std::wstring caption = Caption();
  SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, CaptionColor());
  RECT textRect{kTextLeft, client.top, client.right, client.bottom};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  RECT measured{0, 0, 0, 0};
  // DT_CALCRECT only measures the caption. It fills `measured` and draws nothing.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
  const int textHeight = measured.bottom - measured.top;
  // The rectangle wraps the text with one pixel all round. For example, text 40 by 13 in a client
  // 17 high gives left 18, top 1, right 60 and bottom 16.
  RECT focus{kTextLeft - 1, (client.bottom - textHeight) / 2 - 1, kTextLeft + measured.right + 1,
             (client.bottom - textHeight) / 2 + textHeight + 1};
  // A long caption clips the rectangle at the client's right edge.
  if (focus.right > client.right) focus.right = client.right;
  DrawFocus(dc, focus);
}
