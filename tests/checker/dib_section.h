// A 32-bit top-down bitmap selected into a memory DC, whose pixels can be
// read directly: pictures the tests draw into or copy the screen into.
// Everything it makes is released with it.
#pragma once

#include <windows.h>

namespace qorvix::test {

class DibSection {
 public:
  DibSection(int width, int height) : width_(width) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~DibSection() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  HDC Dc() const { return dc_; }
  // The colour at a point, as RGB, once GDI has finished drawing.
  COLORREF At(int x, int y) const {
    GdiFlush();
    const DWORD p = static_cast<const DWORD*>(bits_)[static_cast<size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  int width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace qorvix::test
