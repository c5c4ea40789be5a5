#include "mouse_tracker.h"

#include <windowsx.h>

bool MouseTracker::Inside(LPARAM lParam) const {
  RECT client{};
  GetClientRect(m_Control.Handle(), &client);
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&client, point) != FALSE;
}

void MouseTracker::Move(bool hot) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_Control.Handle(), 0};
    m_bTracking = TrackMouseEvent(&track) != FALSE;
  }
  if (hot != m_bHot) {
    m_bHot = hot;
    m_Control.Invalidate();
  }
}

void MouseTracker::Leave() {
  m_bTracking = false;
  if (m_bHot) {
    m_bHot = false;
    m_Control.Invalidate();
  }
}

void MouseTracker::Press() {
  m_bPressed = true;
  SetCapture(m_Control.Handle());
  m_Control.Invalidate();
}

bool MouseTracker::Release(LPARAM lParam) {
  if (!m_bPressed) return false;
  m_bPressed = false;
  ReleaseCapture();
  m_Control.Invalidate();
  return Inside(lParam);
}

void MouseTracker::CaptureChanged() {
  if (m_bPressed) {
    m_bPressed = false;
    m_Control.Invalidate();
  }
}

bool MouseTracker::Follow(UINT message, LPARAM lParam, bool& clicked) {
  clicked = false;
  switch (message) {
    case WM_MOUSEMOVE:
      Move(Inside(lParam));
      return true;
    case WM_MOUSELEAVE:
      Leave();
      return true;
    case WM_LBUTTONUP:
      clicked = Release(lParam);
      return true;
    case WM_CAPTURECHANGED:
      CaptureChanged();
      return true;
    default:
      return false;
  }
}
