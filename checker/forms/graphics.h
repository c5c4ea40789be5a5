// Colours and fonts as forms and controls describe them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "gdi.h"

// A colour: 0x00BBGGRR like a COLORREF, or a system colour (high bit set,
// the COLOR_* index in the low byte) that is looked up when drawn.
using TColor = unsigned int;

constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clRed = 0x0000FF;

// The RGB value of a colour.
COLORREF ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::wstring Name = L"MS Sans Serif";
  int Height = -11;  // negative: the height of the characters in pixels
  TColor Color = clWindowText;
  unsigned Style = 0;  // TFontStyle bits
  BYTE Charset = DEFAULT_CHARSET;

  bool operator==(const TFont& other) const {
    return Name == other.Name && Height == other.Height && Color == other.Color && Style == other.Style &&
           Charset == other.Charset;
  }
  bool operator!=(const TFont& other) const { return !(*this == other); }
};

// A GDI font made from the description.
GdiFont CreateFontHandle(const TFont& font);

// The extent of `text` drawn in `font` on the screen.
SIZE TextExtent(HFONT font, const std::wstring& text);

// Text in the system's ANSI code page to UTF-16, and back.
std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
