// The mouse's part in a skinned control's look, kept once for the controls
// that show it: whether the pointer is over the control (hot), followed with
// TrackMouseEvent until WM_MOUSELEAVE, and a press of the left button held
// with the mouse capture, which is a click when released over the control.
// Every change of either state repaints the control.
//
// The control forwards the mouse messages from its window procedure and
// decides itself what else a press does (the focus) and what a click does.
#pragma once

#include "win_control.h"

class MouseTracker {
 public:
  explicit MouseTracker(TWinControl& control) : m_Control(control) {}

  bool Hot() const { return m_bHot; }
  bool Pressed() const { return m_bPressed; }

  // True when the point of a mouse message lies in the client area.
  bool Inside(LPARAM lParam) const;

  // WM_MOUSEMOVE: asks for WM_MOUSELEAVE once per stay over the control;
  // `hot` says whether the pointer now counts as over it.
  void Move(bool hot);
  // WM_MOUSELEAVE.
  void Leave();

  // WM_LBUTTONDOWN: a press begins and holds the capture.
  void Press();
  // WM_LBUTTONUP: ends a press and gives the capture back. True when it was
  // a press released over the control, i.e. a click.
  bool Release(LPARAM lParam);
  // WM_CAPTURECHANGED: a press that loses the capture ends without a click.
  void CaptureChanged();

  // For a control that counts as under the mouse over its whole client area:
  // follows WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONUP and WM_CAPTURECHANGED.
  // True when `message` was one of them (the control then answers 0);
  // `clicked` says whether it was the release of a click.
  bool Follow(UINT message, LPARAM lParam, bool& clicked);

 private:
  TWinControl& m_Control;
  bool m_bHot = false;
  bool m_bPressed = false;
  bool m_bTracking = false;
};
