#include "label.h"

TLabel::TLabel(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, AParent) {
  CreateHandle(L"Static", WS_VISIBLE | SS_LEFT, 0, true);
}

void TLabel::SetAutoSize(bool autoSize) {
  m_bAutoSize = autoSize;
  FitToText();
}

void TLabel::FitToText() {
  if (!m_bAutoSize || !Handle()) return;
  const SIZE size = TextExtent(FontHandle(), Text());
  SetBounds(Left(), Top(), size.cx, size.cy);
}

HBRUSH TLabel::CtlColor(HDC dc) {
  const COLORREF background = BackgroundRGB();
  SetBkColor(dc, background);
  SetTextColor(dc, IsWindowEnabled(Handle()) ? ColorToRGB(Font().Color) : GetSysColor(COLOR_GRAYTEXT));
  return SolidBrush(background);
}
