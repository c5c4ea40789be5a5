#include "label.h"

void TLabel::SetCaption(const std::wstring& caption) {
  m_Caption = caption;
  FitToText();
  Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
  m_bAutoSize = autoSize;
  FitToText();
}

void TLabel::FitToText() {
  if (!m_bAutoSize || !Parent()) return;
  const SIZE size = TextExtent(FontHandle(), m_Caption);
  SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::Paint(HDC dc) {
  // As the system's static control draws a left-aligned text: wrapped at word
  // breaks, '&' marking the accelerator.
  RECT rect = BoundsRect();
  SelectGuard font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font().Color));
  DrawTextW(dc, m_Caption.c_str(), static_cast<int>(m_Caption.size()), &rect, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK);
}
