// The mouse's part in a skinned control's look, kept once for the controls
// that show it: which part of the control the pointer is over (hot), followed
// with TrackMouseEvent until WM_MOUSELEAVE, and which part a press of the left
// button holds, with the mouse capture; a release over that same part is a
// click. A control that counts as one part over its whole client area (a
// button, a check box, a link label) has the one part kWhole; the skin frame's
// title bar has one part for each of its buttons. Every change of either state
// repaints what shows it: the whole control, or the area the control names.
//
// The control forwards the mouse messages from its window procedure and
// decides itself what else a press does (the focus) and what a click does.
#pragma once

#include <functional>
#include <utility>

#include "win_control.h"

class MouseTracker {
 public:
  static constexpr int kNone = -1;
  static constexpr int kWhole = 0;

  // `repaint` repaints what shows the state; without it the whole control.
  explicit MouseTracker(TWinControl& control, std::function<void()> repaint = nullptr)
      : m_Control(control), m_Repaint(std::move(repaint)) {}

  // The part under the pointer and the part a press holds, or kNone.
  int HotPart() const { return m_HotPart; }
  int PressedPart() const { return m_PressedPart; }
  bool Hot() const { return m_HotPart != kNone; }
  bool Pressed() const { return m_PressedPart != kNone; }

  // True when the point of a mouse message lies in the client area.
  bool Inside(LPARAM lParam) const;

  // WM_MOUSEMOVE: asks for WM_MOUSELEAVE once per stay over the control;
  // `part` is the part now under the pointer, or kNone.
  void Move(int part);
  // WM_MOUSELEAVE.
  void Leave();

  // WM_LBUTTONDOWN on `part`: a press begins and holds the capture.
  void Press(int part = kWhole);
  // Shows `part` pressed and hot while something else holds the mouse (a
  // menu that the press opened), without the capture.
  void ShowPressed(int part);
  // WM_LBUTTONUP over `part` (kNone outside every part): ends a press and
  // gives the capture back. True when it was a press released over the part
  // it began on, i.e. a click.
  bool Release(int part);
  // WM_CAPTURECHANGED: a press that loses the capture ends without a click.
  void CaptureChanged();
  // Nothing hot and nothing pressed (the parts changed, or a menu closed).
  void Reset();

  // For a control that is one part over its whole client area: follows
  // WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONUP and WM_CAPTURECHANGED. True when
  // `message` was one of them (the control then answers 0); `clicked` says
  // whether it was the release of a click.
  bool Follow(UINT message, LPARAM lParam, bool& clicked);

 private:
  void Repaint();

  TWinControl& m_Control;
  std::function<void()> m_Repaint;
  int m_HotPart = kNone;
  int m_PressedPart = kNone;
  bool m_bTracking = false;
};
