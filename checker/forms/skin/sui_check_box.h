// A check box in the skin's look.
//
// An activation (the left mouse button pressed and released over the box, each
// click of a double click included; Space or Enter released while the box has
// the focus, when the box received the key's press; BM_CLICK) gives the box the
// focus when it can take it, inverts Checked through SetChecked and only then
// raises OnClick. SetChecked (and BM_SETCHECK) raises nothing and repaints only
// when the state changes.
#pragma once

#include "sui_button_control.h"

class TsuiCheckBox : public TsuiButtonControl {
 public:
  TsuiCheckBox(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  bool Checked() const { return m_bChecked; }
  void SetChecked(bool checked);

  // When set, the box takes the width of its square and its text.
  bool AutoSize() const { return m_bAutoSize; }
  void SetAutoSize(bool autoSize);

  // One activation: the focus, the inverted state, then OnClick.
  void Click() override;

  // The width that AutoSize gives beyond the text's own.
  static constexpr int kAutoSizeExtra = 21;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  void TextChanged() override { FitToText(); }
  void FontChanged() override { FitToText(); }

 private:
  void FitToText();

  // Where the text begins, right of the square.
  static constexpr int kTextLeft = 19;

  bool m_bChecked = false;
  bool m_bAutoSize = false;
};
