// A push button in the skin's look. Its click comes from the mouse, from the
// release of Space or the first press of Enter while it has the focus (the
// held-key rule of TsuiButtonControl), from its accelerator, or from BM_CLICK.
#pragma once

#include "sui_button_control.h"

class TsuiButton : public TsuiButtonControl {
 public:
  TsuiButton(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT ExtraDialogCode() const override { return DLGC_UNDEFPUSHBUTTON; }
  void Paint(HDC dc, const RECT& client) override;
};
