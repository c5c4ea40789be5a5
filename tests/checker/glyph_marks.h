// Whether text on the screen was drawn with a font's missing-glyph mark, the
// shape a font draws for a character that neither it nor any font linked to
// it has: that mark is drawn here, in the same prefix and with the same font,
// for an unassigned character (U+0378), and then looked for in a picture as a
// pattern of ink: the pixels that differ from the background, so that
// smoothed edges count as they are drawn.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "dib_section.h"

namespace qorvix::test {

// The ink of a picture: which pixels differ from its background.
class Ink {
 public:
  Ink(int width, int height) : width_(width), height_(height), ink_(static_cast<size_t>(width) * height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const { return ink_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, bool ink) { ink_[static_cast<size_t>(y) * width_ + x] = ink; }
  bool Any() const {
    for (bool i : ink_)
      if (i) return true;
    return false;
  }

 private:
  int width_, height_;
  std::vector<bool> ink_;
};

// The ink of a picture of `width` by `height` pixels whose colour at (x, y)
// is `colour(x, y)`, with text drawn in `text`. The background is taken row by
// row, as the colour other than the text's that most of the row's pixels
// have: text on a face shaded from top to bottom shows as ink as it does on a
// plain one, and so does a row that the text covers for the most part.
template <class ColourAt>
Ink InkOf(int width, int height, COLORREF text, ColourAt colour) {
  Ink ink(width, height);
  for (int y = 0; y < height; ++y) {
    std::map<COLORREF, int> counts;
    for (int x = 0; x < width; ++x) ++counts[colour(x, y)];
    COLORREF background = text;
    int most = 0;
    for (const auto& [c, n] : counts)
      if (c != text && n > most) background = c, most = n;
    for (int x = 0; x < width; ++x) ink.Set(x, y, colour(x, y) != background);
  }
  return ink;
}

// The missing-glyph mark of the font, drawn black on white and cut to its
// ink with a column of background on either side. Above and below it the
// mark may touch other ink, such as a button's focus rectangle.
inline Ink MissingGlyphMark(const LOGFONTW& font) {
  constexpr int kSide = 64;
  DibSection picture(kSide, kSide);
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = SelectObject(picture.Dc(), handle);
  RECT all{0, 0, kSide, kSide};
  FillRect(picture.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(picture.Dc(), RGB(0, 0, 0));
  SetBkMode(picture.Dc(), TRANSPARENT);
  TextOutW(picture.Dc(), 8, 8, L"\u0378", 1);
  SelectObject(picture.Dc(), oldFont);
  DeleteObject(handle);

  const Ink drawn = InkOf(kSide, kSide, RGB(0, 0, 0), [&](int x, int y) { return picture.At(x, y); });
  int left = kSide, top = kSide, right = -1, bottom = -1;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (drawn.At(x, y)) {
        if (x < left) left = x;
        if (y < top) top = y;
        if (x > right) right = x;
        if (y > bottom) bottom = y;
      }
    }
  }
  if (right < 0) return Ink(0, 0);
  Ink mark(right - left + 3, bottom - top + 1);
  for (int y = 0; y < mark.Height(); ++y)
    for (int x = 0; x < mark.Width(); ++x) mark.Set(x, y, drawn.At(left - 1 + x, top + y));
  return mark;
}

// Whether `mark` stands somewhere in `picture`, pixel for pixel.
inline bool Contains(const Ink& picture, const Ink& mark) {
  for (int oy = 0; oy + mark.Height() <= picture.Height(); ++oy) {
    for (int ox = 0; ox + mark.Width() <= picture.Width(); ++ox) {
      bool same = true;
      for (int y = 0; same && y < mark.Height(); ++y)
        for (int x = 0; same && x < mark.Width(); ++x) same = picture.At(ox + x, oy + y) == mark.At(x, y);
      if (same) return true;
    }
  }
  return false;
}

}  // namespace qorvix::test
