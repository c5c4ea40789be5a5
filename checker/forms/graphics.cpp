/*
 * Turns colour and font descriptions into GDI values, measures text, and converts text between the
 * ANSI code page and UTF-16.
 */
#include "graphics.h"

COLORREF ColorToRGB(TColor color) {
  // A system colour keeps its COLOR_* index in the low byte. For example, clBtnFace asks
  // GetSysColor for COLOR_BTNFACE. A plain colour only drops its high byte.
  if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

GdiFont CreateFontHandle(const TFont& font) {
  LOGFONTW log{};
  log.lfHeight = font.Height;
  log.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  log.lfItalic = (font.Style & fsItalic) ? TRUE : FALSE;
  log.lfUnderline = (font.Style & fsUnderline) ? TRUE : FALSE;
  log.lfStrikeOut = (font.Style & fsStrikeOut) ? TRUE : FALSE;
  log.lfCharSet = font.Charset;
  log.lfOutPrecision = OUT_DEFAULT_PRECIS;
  log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  log.lfQuality = DEFAULT_QUALITY;
  log.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Copies at most LF_FACESIZE - 1 characters plus a terminator, so a longer name is cut to fit.
  lstrcpynW(log.lfFaceName, font.Name.c_str(), LF_FACESIZE);
  return GdiFont(CreateFontIndirectW(&log));
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
  SIZE size{0, 0};
  WindowDc screen(nullptr);
  if (!screen.Dc()) return size;
  SelectGuard select(screen.Dc(), font);
  RECT rect{0, 0, 0, 0};
  // Measures on the screen's DC; DT_CALCRECT only computes the rectangle and draws nothing.
  DrawTextW(screen.Dc(), text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
  size.cx = rect.right - rect.left;
  size.cy = rect.bottom - rect.top;
  return size;
}

std::wstring AnsiToWide(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The first pass, with no buffer, yields the length in UTF-16 units; the second fills a string
  // of exactly that size.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

std::string WideToAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &ansi[0], length, nullptr, nullptr);
  return ansi;
}
