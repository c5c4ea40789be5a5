// A push button in the skin's look. Its click comes from the mouse, from Space
// or Enter while it has the focus, from its accelerator, or from BM_CLICK.
#pragma once

#include "mouse_tracker.h"
#include "sui_style.h"
#include "win_control.h"
#include "xp_pictures.h"

class TsuiButton : public TWinControl, public TsuiStyled {
 public:
  TsuiButton(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  bool AutoSize = false;
  bool Transparent = false;

  TNotifyEvent OnClick;
  // Raises OnClick.
  void Click();

  void SetUIStyle(TsuiUIStyle style) override;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  MouseTracker m_Mouse{*this};
  bool m_bSpaceDown = false;
};
