// What the skinned push button and check box share: a click (OnClick, raised
// by Click and by BM_CLICK), the hover and the press of the mouse, held with
// the capture and a click when released over the control, a key held down
// while the control has the focus, which ends when the focus moves, and the
// state of the face that these give. Each control adds its own keys, what a
// press of the mouse does besides, and what its click does.
#pragma once

#include "mouse_tracker.h"
#include "sui_style.h"
#include "win_control.h"
#include "xp_pictures.h"

class TsuiButtonControl : public TWinControl, public TsuiStyled {
 public:
  TNotifyEvent OnClick;
  // Raises OnClick.
  virtual void Click();

  void SetUIStyle(TsuiUIStyle style) override;

 protected:
  TsuiButtonControl(TComponent* AOwner, TWinControl* AParent) : TWinControl(AOwner, AParent) {}

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Pressed while the key is held or the mouse is pressed over the control,
  // under the mouse while it is over it or pressed anywhere, else normal.
  xp::ButtonState FaceState() const;

  MouseTracker m_Mouse{*this};
  bool m_bKeyDown = false;
};
