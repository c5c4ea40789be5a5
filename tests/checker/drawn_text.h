// Checks of a text as the display shows it: drawn in one colour on a plain
// background inside its bounds, with only the background around it. They
// look at colours, not at the shapes of one font's glyphs, so any font that
// draws the characters, smoothed or not, passes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qorvix::test {

// The colour at a point, as RGB, in the coordinates of the rectangles below.
using PixelAt = std::function<COLORREF(int x, int y)>;

// Where a text may show and in which colours.
struct TextPlace {
  RECT bounds;
  COLORREF text;
  COLORREF background;
  // The part of the display that the text's parent shows; points outside it
  // are not looked at.
  RECT visible;
  // Windows that lie over the parent there: not looked at either.
  std::vector<RECT> covered = {};
};

// How many pixels of the text's colour at least make a drawn text: pixels
// nearer to it than to the background, as the smoothed strokes of even one
// small letter give a few.
constexpr int kMinTextPixels = 4;
// How far around the bounds only the background may show.
constexpr int kMarginPixels = 3;

namespace drawn_text_detail {

inline std::string Describe(COLORREF c) {
  char text[16];
  wsprintfA(text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

inline bool Looked(const TextPlace& place, int x, int y) {
  const POINT point{x, y};
  if (!PtInRect(&place.visible, point)) return false;
  for (const RECT& window : place.covered) {
    if (PtInRect(&window, point)) return false;
  }
  return true;
}

// True when every channel of `c` lies between the background's and the
// text's (with a little slack): the text's colour, the background, or a
// smoothed edge between them.
inline bool Between(COLORREF c, COLORREF a, COLORREF b) {
  auto channel = [](int v, int x, int y) { return v >= std::min(x, y) - 8 && v <= std::max(x, y) + 8; };
  return channel(GetRValue(c), GetRValue(a), GetRValue(b)) && channel(GetGValue(c), GetGValue(a), GetGValue(b)) &&
         channel(GetBValue(c), GetBValue(a), GetBValue(b));
}

inline int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// Counts and names the first of the looked-at points of `rect` that fail `ok`.
inline std::string Stray(const PixelAt& at, const TextPlace& place, const RECT& rect,
                         const std::function<bool(int, int)>& skip, const std::function<bool(COLORREF)>& ok,
                         const std::string& what) {
  int count = 0;
  std::string first;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (!Looked(place, x, y) || skip(x, y)) continue;
      const COLORREF c = at(x, y);
      if (ok(c)) continue;
      if (count++ == 0) first = std::to_string(x) + "," + std::to_string(y) + " " + Describe(c);
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels " + what + " (the first at " + first + "); ";
}

}  // namespace drawn_text_detail

// Empty when `rect` shows the background only; else what else it shows.
inline std::string BackgroundProblems(const PixelAt& at, const TextPlace& place, const RECT& rect) {
  using namespace drawn_text_detail;
  return Stray(at, place, rect, [](int, int) { return false; }, [&](COLORREF c) { return c == place.background; },
               "not of the background " + Describe(place.background));
}

// Empty when the text shows in its bounds: pixels of the text's colour there,
// nothing but the text's colour, the background and the smoothed edges between
// them, and only the background in a margin around the bounds. Else what is
// wrong.
inline std::string TextProblems(const PixelAt& at, const TextPlace& place) {
  using namespace drawn_text_detail;
  const RECT& b = place.bounds;
  int text_pixels = 0;
  std::string problems = Stray(at, place, b, [](int, int) { return false; }, [&](COLORREF c) {
    if (Distance(c, place.text) < Distance(c, place.background)) ++text_pixels;
    return Between(c, place.text, place.background);
  }, "neither of the text " + Describe(place.text) + " nor of the background");
  if (text_pixels < kMinTextPixels) {
    problems += "only " + std::to_string(text_pixels) + " pixels of the text's colour " + Describe(place.text) +
                " inside the bounds; ";
  }
  const RECT around{b.left - kMarginPixels, b.top - kMarginPixels, b.right + kMarginPixels, b.bottom + kMarginPixels};
  problems += Stray(at, place, around, [&](int x, int y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; },
                    [&](COLORREF c) { return c == place.background; }, "around the bounds not of the background");
  return problems;
}

}  // namespace qorvix::test
