// Owners of GDI objects and device contexts, and the double buffer that every
// control of the layer paints through.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <utility>

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <class THandle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(THandle handle) : m_Handle(handle) {}
  GdiObject(GdiObject&& other) noexcept : m_Handle(std::exchange(other.m_Handle, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.m_Handle, nullptr));
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  THandle Get() const { return m_Handle; }
  explicit operator bool() const { return m_Handle != nullptr; }
  void Reset(THandle handle = nullptr) {
    if (m_Handle) DeleteObject(m_Handle);
    m_Handle = handle;
  }
  // Gives the handle away (to SetWindowRgn, which then owns it).
  THandle Release() { return std::exchange(m_Handle, nullptr); }

 private:
  THandle m_Handle = nullptr;
};

using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;

// Selects an object into a device context and selects the old one back.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : m_Dc(dc), m_Old(object ? SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() {
    if (m_Old) SelectObject(m_Dc, m_Old);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC m_Dc;
  HGDIOBJ m_Old;
};

// A memory device context with a bitmap of the given size selected into it.
class MemoryCanvas {
 public:
  MemoryCanvas(HDC reference, int width, int height)
      : m_Dc(CreateCompatibleDC(reference)),
        m_Bitmap(CreateCompatibleBitmap(reference, width > 0 ? width : 1, height > 0 ? height : 1)),
        m_Old(m_Dc ? SelectObject(m_Dc, m_Bitmap.Get()) : nullptr) {}
  ~MemoryCanvas() {
    if (m_Dc) {
      SelectObject(m_Dc, m_Old);
      DeleteDC(m_Dc);
    }
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC Dc() const { return m_Dc; }
  bool Ok() const { return m_Dc && m_Bitmap; }

 private:
  HDC m_Dc;
  GdiBitmap m_Bitmap;
  HGDIOBJ m_Old;
};

// BeginPaint / EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : m_Window(window) { m_Dc = BeginPaint(window, &m_Paint); }
  ~PaintScope() { EndPaint(m_Window, &m_Paint); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC Dc() const { return m_Dc; }

 private:
  HWND m_Window;
  PAINTSTRUCT m_Paint{};
  HDC m_Dc;
};

// GetDC / ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : m_Window(window), m_Dc(GetDC(window)) {}
  ~WindowDc() {
    if (m_Dc) ReleaseDC(m_Window, m_Dc);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC Dc() const { return m_Dc; }

 private:
  HWND m_Window;
  HDC m_Dc;
};

// Fills `rect` with one colour.
inline void FillColor(HDC dc, const RECT& rect, COLORREF color) {
  COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

// A vertical gradient from `top` to `bottom` over `rect`, one line at a time.
void FillVerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);

// Draws the outline of `rect` in one colour, one pixel wide.
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
