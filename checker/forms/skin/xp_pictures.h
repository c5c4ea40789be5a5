// The pictures of the Windows XP look, drawn by this program: the title bar's
// three sections, its buttons in their three states, and the faces of push
// buttons and check boxes. Nothing here is an image taken from anywhere.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace xp {

// Sizes of the title-bar pictures.
constexpr int kTitleBarHeight = 29;
constexpr int kTitleEdgeWidth = 35;    // the left and the right section
constexpr int kTitleButtonSize = 21;

enum class TitleSection { Left, Client, Right };
enum class TitleButton { ControlBox, Close, Minimize };
enum class ButtonState { Normal, MouseOn, MouseDown };

// One section of the title bar over `rect` (its height is the bar's).
void DrawTitleSection(HDC dc, const RECT& rect, TitleSection section);

// A title-bar button picture, 21 by 21 pixels, with its top left at x, y.
void DrawTitleButton(HDC dc, int x, int y, TitleButton button, ButtonState state);

// The face of a push button over `rect`; `focused` adds the blue inner rim.
void DrawPushButtonFace(HDC dc, const RECT& rect, ButtonState state, bool focused, bool enabled);

// A check box square of 13 by 13 pixels with its top left at x, y.
constexpr int kCheckSize = 13;
void DrawCheckSquare(HDC dc, int x, int y, bool checked, ButtonState state, bool enabled);

}  // namespace xp
