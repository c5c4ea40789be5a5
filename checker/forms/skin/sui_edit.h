// A one-line text field in the skin's look: the system's edit control with a
// one-pixel border of its own colour.
#pragma once

#include "win_control.h"

class TsuiEdit : public TWinControl {
 public:
  TsuiEdit(TComponent* AOwner, TWinControl* AParent);

  // A read-only field takes the focus, shows its text and lets it be selected
  // and copied, but takes no typing.
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

  TColor BorderColor() const { return m_BorderColor; }
  void SetBorderColor(TColor color);

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  HBRUSH CtlColor(HDC dc) override;

 private:
  TColor m_BorderColor = clBlack;
};
