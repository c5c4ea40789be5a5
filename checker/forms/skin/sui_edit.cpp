/*
 * Wraps the system edit control. A WM_NCCALCSIZE handler takes one pixel off each side of the
 * client area, and WM_NCPAINT paints that ring in m_BorderColor. Whenever the frame is
 * recalculated (at creation and on SetBorderColor), both run again. Read-only state lives in the
 * edit's own ES_READONLY style.
 */
#include "sui_edit.h"

TsuiEdit::TsuiEdit(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, AParent) {
  SetColor(clWindow);
  CreateHandle(L"Edit", WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 0, true);
  // Adds a 2-pixel text margin inside the left and right edges.
  SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
  // The border of our own comes with the next frame calculation.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The style bit reflects EM_SETREADONLY, so it is the single record of the state.
bool TsuiEdit::ReadOnly() const { return (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

void TsuiEdit::SetReadOnly(bool readOnly) { SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0); }

void TsuiEdit::SetBorderColor(TColor color) {
  m_BorderColor = color;
  // A frame change sends WM_NCCALCSIZE and repaints the non-client border in the new colour.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HBRUSH TsuiEdit::CtlColor(HDC dc) {
  // A read-only field keeps its own colour, white, not the greyed face.
  const COLORREF background = BackgroundRGB();
  SetBkColor(dc, background);
  SetTextColor(dc, ColorToRGB(Font().Color));
  // The brush fills the edit's background in the same colour as the text's background.
  return SolidBrush(background);
}

LRESULT TsuiEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      // The default handler first computes the standard client area, then the one-pixel border is
      // taken from it.
      const LRESULT result = DefaultHandler(message, wParam, lParam);
      // With wParam TRUE the proposed client rectangle is rgrc[0] of NCCALCSIZE_PARAMS; otherwise
      // lParam is the rectangle itself.
      RECT* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      InflateRect(client, -1, -1);
      return result;
    }
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(Handle());
      if (dc) {
        RECT window{};
        GetWindowRect(Handle(), &window);
        // A window DC has its origin at the window's top-left corner, so the frame starts at 0,0
        // and spans the whole window.
        FrameColor(dc, RECT{0, 0, window.right - window.left, window.bottom - window.top}, ColorToRGB(m_BorderColor));
        ReleaseDC(Handle(), dc);
      }
      // Returning 0 skips the default non-client painting, which would cover the border.
      return 0;
    }
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
