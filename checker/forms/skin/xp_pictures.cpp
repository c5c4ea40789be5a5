/*
 * Draws the XP look's title-bar sections, title-bar buttons, push-button faces and check squares
 * directly with GDI fills and pens, from fixed colours and pixel offsets. Every shape is built
 * from one-pixel-high rows or strips, with colours blended between two ends by Mix. RoundedSquare
 * gives title buttons and push buttons their shared outline. Line draws the strokes of the cross
 * and the tick. No state is kept between calls.
 */
#include "xp_pictures.h"

#include "gdi.h"

namespace xp {
namespace {

// Blends `a` toward `b` by step/steps, channel by channel, with integer division truncating toward
// zero; steps of zero or less give `a`. Example: red channels 61 and 0 at step 1 of 3 give 61 +
// (-61)/3 = 41.
COLORREF Mix(COLORREF a, COLORREF b, int step, int steps) {
  if (steps <= 0) return a;
  auto channel = [&](int x, int y) { return x + (y - x) * step / steps; };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

// The blue of the title bar at row `y` (0 to 28): a bright top edge, the body,
// and a darker bottom.
COLORREF TitleRow(int y) {
  const COLORREF top = RGB(61, 149, 255);
  const COLORREF upper = RGB(0, 94, 240);
  const COLORREF lower = RGB(0, 78, 220);
  const COLORREF bottom = RGB(0, 58, 190);
  // Three bands whose last row reaches its end colour: rows 0–3 run top to upper (y=3 gives
  // upper), rows 4–23 run upper to lower over 19 steps, and rows 24–28 run lower to bottom over 4
  // steps.
  if (y < 4) return Mix(top, upper, y, 3);
  if (y < 24) return Mix(upper, lower, y - 4, 19);
  return Mix(lower, bottom, y - 24, 4);
}

// Fills `rect` row by row from `top` to `bottom`, leaving the corner pixels of
// a rounded square out, and outlines it in `border`.
void RoundedSquare(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom, COLORREF border) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  for (int row = 0; row < height; ++row) {
    // Rows 0 and last are inset two pixels and rows 1 and second-to-last one pixel, which cuts the
    // corners. The remaining rows span the full width.
    const int inset = (row == 0 || row == height - 1) ? 2 : (row == 1 || row == height - 2) ? 1 : 0;
    // The outer rows are border-coloured. Inner rows blend by their row index over height-1 steps,
    // so a 21-high face is half-way between top and bottom at row 10.
    const COLORREF color = (row == 0 || row == height - 1) ? border : Mix(top, bottom, row, height - 1);
    FillColor(dc, RECT{rect.left + inset, rect.top + row, rect.right - inset, rect.top + row + 1}, color);
    // Inner rows also get one border pixel at each end of their span, which forms the sides of the
    // outline.
    if (row > 0 && row < height - 1) {
      FillColor(dc, RECT{rect.left + inset, rect.top + row, rect.left + inset + 1, rect.top + row + 1}, border);
      FillColor(dc, RECT{rect.right - inset - 1, rect.top + row, rect.right - inset, rect.top + row + 1}, border);
    }
  }
  (void)width;
}

// With a one-pixel pen, LineTo leaves out the end point, so each stroke stops one pixel short of
// (x1, y1).
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color, int thickness) {
  GdiPen pen(CreatePen(PS_SOLID, thickness, color));
  SelectGuard select(dc, pen.Get());
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

void DrawTitleSection(HDC dc, const RECT& rect, TitleSection section) {
  // Stops at the bar's 29 rows, which is the range TitleRow expects, or earlier if `rect` is
  // shorter.
  for (int y = 0; y < kTitleBarHeight && rect.top + y < rect.bottom; ++y) {
    FillColor(dc, RECT{rect.left, rect.top + y, rect.right, rect.top + y + 1}, TitleRow(y));
  }
  // The edges of the bar catch the light on the left and fall into shade on
  // the right.
  if (section == TitleSection::Left) {
    // The edge column spans the whole height of `rect`, not only the bar's rows.
    FillColor(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, RGB(0, 100, 255));
  } else if (section == TitleSection::Right) {
    FillColor(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, RGB(0, 50, 170));
  }
}

void DrawTitleButton(HDC dc, int x, int y, TitleButton button, ButtonState state) {
  const RECT face{x, y, x + kTitleButtonSize, y + kTitleButtonSize};
  const COLORREF white = RGB(255, 255, 255);
  COLORREF top, bottom;
  if (button == TitleButton::Close) {
    // Each colour is picked by state: MouseOn, then MouseDown, and otherwise the Normal colour.
    top = state == ButtonState::MouseOn ? RGB(244, 137, 107) : state == ButtonState::MouseDown ? RGB(180, 52, 24) : RGB(227, 96, 64);
    bottom = state == ButtonState::MouseOn ? RGB(216, 84, 52) : state == ButtonState::MouseDown ? RGB(212, 90, 60) : RGB(194, 53, 21);
  } else {
    top = state == ButtonState::MouseOn ? RGB(110, 170, 255) : state == ButtonState::MouseDown ? RGB(20, 70, 200) : RGB(64, 140, 255);
    bottom = state == ButtonState::MouseOn ? RGB(40, 120, 250) : state == ButtonState::MouseDown ? RGB(50, 110, 235) : RGB(20, 92, 232);
  }
  RoundedSquare(dc, face, top, bottom, white);

  switch (button) {
    case TitleButton::Close:
      // A white cross, two pixels thick.
      Line(dc, x + 6, y + 6, x + 15, y + 15, white, 2);
      Line(dc, x + 14, y + 6, x + 5, y + 15, white, 2);
      break;
    case TitleButton::Minimize:
      // The minimize bar is 8 pixels wide and 3 high, near the bottom of the 21-pixel face.
      FillColor(dc, RECT{x + 5, y + 13, x + 13, y + 16}, white);
      break;
    case TitleButton::ControlBox: {
      // A small window: white frame, a title strip, and a blue body.
      const RECT window{x + 5, y + 5, x + 16, y + 16};
      FrameColor(dc, window, white);
      // The title strip is the top three rows of the frame; the inside of the frame keeps the
      // face's gradient.
      FillColor(dc, RECT{window.left, window.top, window.right, window.top + 3}, white);
      break;
    }
  }
}

void DrawPushButtonFace(HDC dc, const RECT& rect, ButtonState state, bool focused, bool enabled) {
  const COLORREF border = enabled ? RGB(0, 60, 116) : RGB(201, 199, 186);
  COLORREF top = RGB(255, 255, 255);
  COLORREF bottom = RGB(236, 235, 230);
  if (state == ButtonState::MouseDown) {
    top = RGB(226, 225, 218);
    bottom = RGB(242, 241, 238);
  }
  // A disabled face is flat, and the early return below gives it no hover or focus rim.
  if (!enabled) top = bottom = RGB(245, 244, 234);
  RoundedSquare(dc, rect, top, bottom, border);
  if (!enabled) return;
  const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  // The orange hover rim takes precedence over focus. The blue focus rim shows only in the Normal
  // state, so a pressed button has neither.
  if (state == ButtonState::MouseOn) {
    // The rim sits one pixel further in at the sides than `inner`, and its top row is drawn
    // lighter.
    FrameColor(dc, RECT{inner.left + 1, inner.top, inner.right - 1, inner.bottom}, RGB(248, 179, 48));
    FillColor(dc, RECT{inner.left + 1, inner.top, inner.right - 1, inner.top + 1}, RGB(255, 240, 207));
  } else if (focused && state == ButtonState::Normal) {
    FrameColor(dc, RECT{inner.left + 1, inner.top, inner.right - 1, inner.bottom}, RGB(105, 130, 238));
    FillColor(dc, RECT{inner.left + 1, inner.top, inner.right - 1, inner.top + 1}, RGB(206, 231, 255));
  }
}

void DrawCheckSquare(HDC dc, int x, int y, bool checked, ButtonState state, bool enabled) {
  const RECT box{x, y, x + kCheckSize, y + kCheckSize};
  FrameColor(dc, box, enabled ? RGB(28, 81, 128) : RGB(202, 200, 187));
  const RECT inside{x + 1, y + 1, x + kCheckSize - 1, y + kCheckSize - 1};
  // A disabled box has a white inside whatever the state.
  if (!enabled) {
    FillColor(dc, inside, RGB(255, 255, 255));
  } else if (state == ButtonState::MouseDown) {
    FillVerticalGradient(dc, inside, RGB(176, 176, 167), RGB(227, 225, 210));
  } else {
    FillVerticalGradient(dc, inside, RGB(220, 220, 215), RGB(255, 255, 255));
  }
  // Hover draws two nested rims: orange, then a lighter one inside it.
  if (enabled && state == ButtonState::MouseOn) {
    FrameColor(dc, inside, RGB(248, 179, 48));
    FrameColor(dc, RECT{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1}, RGB(255, 240, 207));
  }
  if (checked) {
    // A tick, three pixels thick.
    const COLORREF tick = enabled ? RGB(33, 161, 33) : RGB(202, 200, 187);
    // Three one-pixel passes, each shifted one row down, thicken the tick. Its stroke runs from
    // (3,5) down to (5,7) and then up to (10,2), relative to the box.
    for (int d = 0; d < 3; ++d) {
      Line(dc, x + 3, y + 5 + d, x + 5, y + 7 + d, tick, 1);
      Line(dc, x + 5, y + 7 + d, x + 10, y + 2 + d, tick, 1);
    }
  }
}

}  // namespace xp
