// A control without a window of its own, such as a label: its parent, a
// control of the layer's own classes, paints it over its surface and beneath
// its child windows, so it never covers a windowed neighbour. Graphic controls
// are painted in the order they were made, each clipped to its bounds. It takes
// no focus and no mouse input: clicks on it reach the parent.
#pragma once

#include "win_control.h"

class TGraphicControl : public TComponent {
 public:
  TGraphicControl(TComponent* AOwner, TWinControl* AParent);
  // Leaves the parent's list, and the parent repaints its place.
  ~TGraphicControl() override;

  TWinControl* Parent() const { return m_pParent; }

  // Position within the parent's client area, and size.
  int Left() const { return m_Bounds.left; }
  int Top() const { return m_Bounds.top; }
  int Width() const { return m_Bounds.right - m_Bounds.left; }
  int Height() const { return m_Bounds.bottom - m_Bounds.top; }
  RECT BoundsRect() const { return m_Bounds; }
  void SetBounds(int left, int top, int width, int height);

  // The parent's font.
  const TFont& Font() const { return m_pParent->Font(); }
  HFONT FontHandle() const { return m_pParent->FontHandle(); }

  // Has the parent repaint the control's place.
  void Invalidate();

 protected:
  // Paints the control into the parent's device context `dc`, in the parent's
  // client coordinates; the drawing is clipped to BoundsRect.
  virtual void Paint(HDC dc) = 0;
  // The parent's font changed.
  virtual void FontChanged() {}

 private:
  friend class TWinControl;

  TWinControl* m_pParent;
  RECT m_Bounds{0, 0, 0, 0};
};
