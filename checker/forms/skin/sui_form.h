// The skin frame of a form: it takes the system frame away, paints a border of
// its own around itself and a title bar with its own buttons, and rounds the
// window's top corners.
//
// The frame is a child of the form that covers it but for a border strip on
// the left, right and bottom; the form's own surface shows only in those
// strips, which the frame paints in its border colour. Every visible control
// of the form lies inside the frame.
#pragma once

#include <string>
#include <vector>

#include "form.h"
#include "mouse_tracker.h"
#include "xp_pictures.h"

enum TsuiTitleBarButtonType { suiControlBox, suiClose, suiMin };

// A title-bar button. Its picture, 21 by 21 pixels, is drawn by
// xp::DrawTitleButton for its type, in three states: normal, under the mouse
// and pressed.
struct TsuiTitleBarButton {
  TsuiTitleBarButtonType ButtonType = suiClose;
  int Top = 5;
  bool Visible = true;
  int Width = xp::kTitleButtonSize;
  int Height = xp::kTitleButtonSize;
};

enum TsuiTitleBarAlign { suiLeft, suiRight, suiClient };

// A title-bar section: the left and right ones stand at the bar's ends, the
// client one fills the room between them.
struct TsuiTitleBarSection {
  TsuiTitleBarAlign Align = suiClient;
  bool AutoSize = false;  // take the picture's width
  int Width = 10;
};

class TsuiForm : public TWinControl, private TFormPainter {
 public:
  // Makes the frame on `AForm` and takes the form's system frame away.
  TsuiForm(TComponent* AOwner, TForm* AForm);
  ~TsuiForm() override;

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  // The strips of the form around the frame are painted in BorderColor.
  TColor BorderColor() const { return m_BorderColor; }
  void SetBorderColor(TColor color);
  // The width of those strips on the left, right and bottom: setting it lays
  // the frame out over the form's client area with that margin (none at the
  // top, where the title bar begins).
  int BorderWidth() const { return m_BorderWidth; }
  void SetBorderWidth(int width);
  // The width and height of the ellipse that cuts the two top corners; 0 for
  // square corners.
  int RoundCorner() const { return m_RoundCorner; }
  void SetRoundCorner(int size);

  const TFont& TitleFont() const { return m_TitleFont; }
  void SetTitleFont(const TFont& font);

  // The title bar's buttons and sections, in their order; ControlBox buttons
  // stand at the left end, the others at the right end, the first one
  // rightmost.
  void SetTitleBarButtons(const std::vector<TsuiTitleBarButton>& buttons);
  void SetTitleBarSections(const std::vector<TsuiTitleBarSection>& sections);
  const std::vector<TsuiTitleBarButton>& TitleBarButtons() const { return m_Buttons; }

  // Where a title-bar button of that type is, in the frame's client
  // coordinates; an empty rectangle when the frame has none.
  RECT TitleBarButtonRect(TsuiTitleBarButtonType type) const;

  // The menu of the control-box button: "Minimize", "Maximize/Restore"
  // (disabled: the form cannot be maximised), a separator and "Close". The
  // caller destroys it.
  static HMENU CreateControlBoxMenu();
  enum { cmMinimize = 1, cmMaximize = 2, cmClose = 3 };

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  void PaintForm(HDC dc, const RECT& client) override;
  void UpdateRegion();
  // The index of the visible title-bar button at `point`, or MouseTracker::kNone.
  int HitButton(POINT point) const;
  void PressButton(int index);
  void ShowControlBoxMenu(int index);
  void MinimizeForm();
  void InvalidateTitleBar();
  std::vector<RECT> ButtonRects() const;

  TForm* m_pForm;
  TColor m_BorderColor = clBtnFace;
  int m_BorderWidth = 0;
  int m_RoundCorner = 0;
  TFont m_TitleFont;
  GdiFont m_TitleFontHandle;
  std::vector<TsuiTitleBarButton> m_Buttons;
  std::vector<TsuiTitleBarSection> m_Sections;
  // The hover over the title bar's buttons and a press held on one of them,
  // by the button's index; their changes repaint the title bar only.
  MouseTracker m_Mouse{*this, [this] { InvalidateTitleBar(); }};
};
