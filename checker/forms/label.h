// A plain text label: a system static control on its parent's background,
// taking no focus.
#pragma once

#include "win_control.h"

class TLabel : public TWinControl {
 public:
  TLabel(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  // When set, the label takes the size of its text whenever the text or the
  // font changes; otherwise it keeps its bounds.
  bool AutoSize() const { return m_bAutoSize; }
  void SetAutoSize(bool autoSize);

 protected:
  HBRUSH CtlColor(HDC dc) override;
  void TextChanged() override { FitToText(); }
  void FontChanged() override { FitToText(); }

 private:
  void FitToText();

  bool m_bAutoSize = false;
};
