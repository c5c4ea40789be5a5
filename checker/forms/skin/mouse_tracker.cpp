/*
 * Keeps a control's hot and pressed parts and repaints on each change. Follow maps a one-part
 * control's four mouse messages onto Move, Leave, Release and CaptureChanged.
 */
#include "mouse_tracker.h"

#include <windowsx.h>

bool MouseTracker::Inside(LPARAM lParam) const {
  RECT client{};
  GetClientRect(m_Control.Handle(), &client);
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

void MouseTracker::Repaint() {
  if (m_Repaint) {
    m_Repaint();
  } else {
    m_Control.Invalidate();
  }
}

void MouseTracker::Move(int part) {
  // Asks for WM_MOUSELEAVE once per stay; Leave clears the flag, and a failed request is retried
  // on the next move.
  if (!m_bTracking) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_Control.Handle(), 0};
    m_bTracking = TrackMouseEvent(&track) != FALSE;
  }
  if (part != m_HotPart) {
    m_HotPart = part;
    Repaint();
  }
}

void MouseTracker::Leave() {
  m_bTracking = false;
  if (Hot()) {
    m_HotPart = kNone;
    Repaint();
  }
}

void MouseTracker::Press(int part) {
  m_PressedPart = part;
  SetCapture(m_Control.Handle());
  Repaint();
}

void MouseTracker::ShowPressed(int part) {
  m_PressedPart = m_HotPart = part;
  Repaint();
}

bool MouseTracker::Release(int part) {
  if (!Pressed()) return false;
  const bool click = part == m_PressedPart;
  // Clears the press before ReleaseCapture, so the WM_CAPTURECHANGED it sends finds nothing
  // pressed and does not repaint again.
  m_PressedPart = kNone;
  ReleaseCapture();
  Repaint();
  return click;
}

void MouseTracker::CaptureChanged() {
  if (Pressed()) {
    m_PressedPart = kNone;
    Repaint();
  }
}

void MouseTracker::Reset() {
  // Releases the capture only when this control holds it; a part shown by ShowPressed has no
  // capture of its own.
  const bool captured = Pressed() && GetCapture() == m_Control.Handle();
  m_HotPart = m_PressedPart = kNone;
  if (captured) ReleaseCapture();
  Repaint();
}

bool MouseTracker::Follow(UINT message, LPARAM lParam, bool& clicked) {
  clicked = false;
  switch (message) {
    case WM_MOUSEMOVE:
      Move(Inside(lParam) ? kWhole : kNone);
      return true;
    case WM_MOUSELEAVE:
      Leave();
      return true;
    case WM_LBUTTONUP:
      clicked = Release(Inside(lParam) ? kWhole : kNone);
      return true;
    case WM_CAPTURECHANGED:
      CaptureChanged();
      return true;
    default:
      return false;
  }
}
