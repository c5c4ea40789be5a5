// What the skinned push button and check box share: a click (OnClick, raised
// by Click and by BM_CLICK), the hover and the press of the mouse, held with
// the capture and a click when released over the control, the held-key rule,
// the dialog code that keeps Enter for the control, and the look of the text
// and of the focus rectangle. Each control adds its own keys, what a press of
// the mouse does besides, and what its click does.
//
// The held-key rule: a control acts on a key's press only when it is the
// key's first press (not an auto-repeat), and on its release only when it
// received that first press and still holds the key; the hold ends when the
// focus moves. So a key held down whose first press went elsewhere (the Enter
// that confirmed a dialog, held on after the dialog has closed) does nothing.
#pragma once

#include "mouse_tracker.h"
#include "win_control.h"
#include "xp_pictures.h"

class TsuiButtonControl : public TWinControl {
 public:
  TNotifyEvent OnClick;
  // Raises OnClick.
  virtual void Click();

 protected:
  TsuiButtonControl(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, AParent) {}

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The dialog code besides DLGC_BUTTON (and Enter, which the control always
  // wants).
  virtual LRESULT ExtraDialogCode() const { return 0; }

  // True when a WM_KEYDOWN is its key's first press; false for an
  // auto-repeat (KF_REPEAT: the key was already down).
  static bool FirstPress(LPARAM lParam) { return (HIWORD(lParam) & KF_REPEAT) == 0; }
  // WM_KEYDOWN of a key that the control acts on when it is released: its
  // first press holds the key from now on; a repeat holds nothing.
  void PressKey(WPARAM key, LPARAM lParam);
  // WM_KEYUP: true when it releases the key that the control received the
  // press of; a release whose press went elsewhere is no activation.
  bool ReleaseKey(WPARAM key);

  // Pressed while a key is held or the mouse is pressed over the control,
  // under the mouse while it is over it or pressed anywhere, else normal.
  xp::ButtonState FaceState() const;
  // The colour of the caption: the font's, or the skin's grey when disabled.
  COLORREF CaptionColor() const;
  // The dotted focus rectangle over `rect`, while the control has the focus.
  void DrawFocus(HDC dc, const RECT& rect) const;

  MouseTracker m_Mouse{*this};

 private:
  WPARAM m_HeldKey = 0;  // the key whose press the control received, or 0
};
