// A link label: its text in the link colour, underlined, in the hover colour
// while the mouse is over it. A press and a release of the left button that
// both happen over the label open its address through the shell ("open"),
// unless the address is blank. It takes no focus.
#pragma once

#include <string>

#include "mouse_tracker.h"
#include "win_control.h"

class TsuiURLLabel : public TWinControl {
 public:
  TsuiURLLabel(TComponent* AOwner, TWinControl* AParent);

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  // The address, in the system's ANSI code page.
  std::string URL;
  TColor FontLinkColor = clBlue;
  TColor FontHoverColor = clRed;

  bool MouseOver() const { return m_Mouse.Hot(); }
  // What a click does: opens URL unless it is blank after trimming.
  void Click();

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  // Hands the address to the shell.
  virtual void ShellOpen(const std::string& url);

 private:
  // The hover, and the press held with the capture until its release.
  MouseTracker m_Mouse{*this};
};
