/*
 * Draws a vertical blend and one-pixel outlines, both by filling thin rectangles with FillColor.
 */
#include "gdi.h"

void FillVerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  const int height = rect.bottom - rect.top;
  if (height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 makes the last line exactly `bottom`. For example, with height 3 the
    // lines y = 0, 1, 2 sit at 0, 1/2 and all of the way. A one-line rect uses a span of 1 and
    // gets `top`.
    const int span = height > 1 ? height - 1 : 1;
    auto mix = [&](int a, int b) { return a + (b - a) * y / span; };
    const COLORREF color = RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                               mix(GetBValue(top), GetBValue(bottom)));
    const RECT line{rect.left, rect.top + y, rect.right, rect.top + y + 1};
    FillColor(dc, line, color);
  }
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color) {
  FillColor(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
  FillColor(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  FillColor(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  FillColor(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}
