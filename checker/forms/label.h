// A plain text label, drawn by its parent (a graphic control): its text in
// its parent's font and text colour on the parent's background, beneath every
// child window of the parent. It takes no focus.
#pragma once

#include <string>

#include "graphic_control.h"

class TLabel : public TGraphicControl {
 public:
  TLabel(TComponent* AOwner, TWinControl* AParent) : TGraphicControl(AOwner, AParent) {}

  const std::wstring& Caption() const { return m_Caption; }
  void SetCaption(const std::wstring& caption);

  // When set, the label takes the size of its text whenever the text or the
  // font changes; otherwise it keeps its bounds.
  bool AutoSize() const { return m_bAutoSize; }
  void SetAutoSize(bool autoSize);

 protected:
  void Paint(HDC dc) override;
  void FontChanged() override { FitToText(); }

 private:
  void FitToText();

  std::wstring m_Caption;
  bool m_bAutoSize = false;
};
