// A push button in the skin's look. Its click comes from the mouse, from Space
// or Enter while it has the focus, from its accelerator, or from BM_CLICK.
#pragma once

#include "sui_button_control.h"

class TsuiButton : public TsuiButtonControl {
 public:
  TsuiButton(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  bool AutoSize = false;
  bool Transparent = false;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
};
