// A control with a window of its own: the base of forms and of the windowed
// controls of the layer.
//
// The concrete class makes the window at the end of its constructor
// (CreateHandle), either of a window class of the layer, painted by the
// control itself through a double buffer, or of a standard window class
// ("Edit") whose procedure the control takes over. Either way all messages
// pass through one window procedure that catches every C++ exception and hands
// it to the application object, so none crosses DispatchMessage.
//
// The window is bound to its control in one place (Attach: a window property
// and the control's handle) and let go in one place, on WM_NCDESTROY, the last
// message the window gets. The window dies while the whole control lives: its
// owner calls BeforeDestruction, which destroys it, before the delete.
//
// A control of the layer's own classes also paints its graphic controls
// (controls without a window, such as labels) over its surface and beneath its
// child windows.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "component.h"
#include "gdi.h"
#include "graphics.h"

class TGraphicControl;

class TWinControl : public TComponent {
 public:
  // `AParent` is the control whose window holds this one; null for a form.
  TWinControl(TComponent* AOwner, TWinControl* AParent);
  // Destroys the owned components; the window is gone by then, unless the
  // control was deleted without BeforeDestruction (a constructor that threw),
  // and then it goes last.
  ~TWinControl() override;

  // Destroys the window (and with it the windows of the children) while the
  // whole control lives.
  void BeforeDestruction() override;

  // The control of a window of this layer, or null for any other window.
  static TWinControl* FromHandle(HWND window);

  HWND Handle() const { return m_hWnd; }
  TWinControl* Parent() const { return m_pParent; }

  // The child window's ID (GetDlgCtrlID), by which tools and tests find it.
  int ControlId() const;
  void SetControlId(int id);

  // Position within the parent's client area (the screen for a form) and size.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);

  // The window text: UTF-16, or in the system's ANSI code page.
  std::wstring Text() const;
  std::string TextA() const;
  void SetText(const std::wstring& text);
  void SetText(const std::string& ansiText);

  const TFont& Font() const { return m_Font; }
  void SetFont(const TFont& font);
  HFONT FontHandle() const { return m_FontHandle.Get(); }

  // The control's own colour; setting it ends taking the parent's colour
  // (the default for controls).
  TColor Color() const { return m_Color; }
  void SetColor(TColor color);

  // Tab order among the children of the same parent; the window order of the
  // children follows it, so that dialog navigation (Tab) does too.
  void SetTabOrder(int order);
  void SetTabStop(bool tabStop);

  // True when the window is shown (with all its parents) and enabled.
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  void Invalidate();

 protected:
  // Makes the window of this control. With `standardClass` the class is a
  // system one whose procedure is taken over; otherwise the layer registers
  // `className` once with its own procedure, and the control paints itself.
  void CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, bool standardClass = false,
                    UINT classStyle = 0);

  // One message of this control's window. The default passes it on to
  // DefaultHandler, after the layer's common handling (painting through the
  // double buffer, colours of standard child controls).
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc, or the procedure of the standard window class.
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

  // Paints the whole client area into `dc` (a memory canvas, or the device
  // context of WM_PRINTCLIENT). Only for controls of the layer's own classes.
  virtual void Paint(HDC dc, const RECT& client);
  // The brush and colours of a standard child control (WM_CTLCOLOR*), or null
  // for the system's own.
  virtual HBRUSH CtlColor(HDC dc);
  // The background colour behind this control's children and texts: its own
  // colour, or its parent's while it takes the parent's.
  COLORREF BackgroundRGB() const;
  // A solid brush of `color`, kept by the control until the next call.
  HBRUSH SolidBrush(COLORREF color);

  // The text changed (WM_SETTEXT) or the font did.
  virtual void TextChanged() {}
  virtual void FontChanged() {}

 private:
  friend class TGraphicControl;

  static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void Attach(HWND window, TWinControl* control);
  static void Detach(HWND window, TWinControl* control);
  void DestroyHandle();
  // Repaints the part `rect` of the client area (a graphic control's).
  void InvalidateArea(const RECT& rect);
  // Paint, then the graphic controls over it, each clipped to its bounds.
  void PaintWindow(HDC dc, const RECT& client);
  // Leaves out of `dc` the windowed siblings made after this control, which
  // lie above it.
  void ExcludeLaterSiblings(HDC dc) const;
  void ArrangeTabOrder();
  void ApplyFont(const TFont& font);

  HWND m_hWnd = nullptr;
  WNDPROC m_pClassProc = nullptr;  // of a standard window class
  bool m_bOwnPainted = false;
  TWinControl* m_pParent;
  std::vector<TWinControl*> m_Children;  // in the order they were made
  std::vector<TGraphicControl*> m_Graphics;
  TFont m_Font;
  bool m_bParentFont = true;
  GdiFont m_FontHandle;
  TColor m_Color = clBtnFace;
  bool m_bParentColor = true;
  GdiBrush m_Brush;
  COLORREF m_BrushColor = 0;
  int m_TabOrder = -1;
};
