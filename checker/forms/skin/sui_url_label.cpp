/*
 * Implements the link label. Mouse messages go first to m_Mouse, which reports a click when press
 * and release both fall over the label, and the click hands URL to ShellOpen. Paint picks the text
 * colour from the tracker's hover.
 */
#include "sui_url_label.h"

#include <shellapi.h>

namespace {

bool IsBlank(const std::string& text) {
  for (unsigned char c : text) {
    // Every byte at or below space counts as blank, so an empty address is blank too.
    if (c > ' ') return false;
  }
  return true;
}

}  // namespace

TsuiURLLabel::TsuiURLLabel(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, AParent) {
  CreateHandle(L"TsuiURLLabel", WS_VISIBLE, 0);
}

void TsuiURLLabel::Click() {
  if (!IsBlank(URL)) ShellOpen(URL);
}

void TsuiURLLabel::ShellOpen(const std::string& url) {
  // The address goes to the shell's "open" verb, in the ANSI code page.
  ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT TsuiURLLabel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  bool clicked = false;
  if (m_Mouse.Follow(message, lParam, clicked)) {
    if (clicked) Click();
    return 0;
  }
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
      // Returning TRUE stops the default handler from setting its own cursor.
      return TRUE;
    case WM_LBUTTONDOWN:
      m_Mouse.Press();
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}

void TsuiURLLabel::Paint(HDC dc, const RECT& client) {
  FillColor(dc, client, BackgroundRGB());
  const std::wstring caption = Caption();
  RECT textRect = client;
  SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  // The hover colour holds while the tracker reports the mouse over the label.
  SetTextColor(dc, ColorToRGB(m_Mouse.Hot() ? FontHoverColor : FontLinkColor));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
}
