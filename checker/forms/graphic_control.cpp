/*
 * Puts a windowless control in its parent's paint list and has the parent repaint the area it
 * covers.
 */
#include "graphic_control.h"

#include <algorithm>

TGraphicControl::TGraphicControl(TComponent* AOwner, TWinControl* AParent) : TComponent(AOwner), m_pParent(AParent) {
  m_pParent->m_Graphics.push_back(this);
}

TGraphicControl::~TGraphicControl() {
  if (!m_pParent) return;
  Invalidate();
  auto& graphics = m_pParent->m_Graphics;
  graphics.erase(std::remove(graphics.begin(), graphics.end(), this), graphics.end());
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
  // Invalidates the old bounds, then the new ones, so both the place left and the place taken get
  // repainted.
  Invalidate();
  m_Bounds = RECT{left, top, left + width, top + height};
  Invalidate();
}

void TGraphicControl::Invalidate() {
  if (m_pParent) m_pParent->InvalidateArea(m_Bounds);
}
