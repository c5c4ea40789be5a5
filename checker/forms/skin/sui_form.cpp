/*
 * Drives a form's skin frame. The constructor removes the form's system frame and makes this
 * object the form's painter. ButtonRects is the one source of button positions for painting, hit
 * testing and the control-box menu. Mouse messages map through HitButton to indices in m_Mouse,
 * whose changes repaint only the title bar. A release on the pressed button runs PressButton, and
 * a press elsewhere on the bar starts the system move of the form.
 */
#include "sui_form.h"

#include <windowsx.h>


namespace {

// Owns a menu handle.
class MenuHandle {
 public:
  explicit MenuHandle(HMENU menu) : m_Menu(menu) {}
  // The menu is destroyed on every exit from the owning scope; a null handle is skipped.
  ~MenuHandle() {
    if (m_Menu) DestroyMenu(m_Menu);
  }
  // Copies are deleted, so one handle is destroyed once only.
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
  HMENU Get() const { return m_Menu; }

 private:
  HMENU m_Menu;
};

// Any value outside the three types draws the Close picture.
xp::TitleButton PictureOf(TsuiTitleBarButtonType type) {
  switch (type) {
    case suiControlBox:
      return xp::TitleButton::ControlBox;
    case suiMin:
      return xp::TitleButton::Minimize;
    case suiClose:
    default:
      return xp::TitleButton::Close;
  }
}

// Space between the title bar's buttons, and between a button and the bar's end.
constexpr int kButtonGap = 2;
constexpr int kBarMargin = 6;
// The caption keeps this distance from the nearest button at each side.
constexpr int kCaptionGap = 4;

}  // namespace

TsuiForm::TsuiForm(TComponent* AOwner, TForm* AForm) : TWinControl(AOwner, AForm), m_pForm(AForm) {
  SetColor(clBtnFace);
  m_TitleFont.Name = L"Tahoma";
  m_TitleFont.Height = -11;
  m_TitleFont.Style = fsBold;
  m_TitleFont.Color = clWhite;
  m_TitleFontHandle = CreateFontHandle(m_TitleFont);
  // CS_DBLCLKS lets the frame receive WM_LBUTTONDBLCLK, which the control box needs.
  // WS_CLIPCHILDREN keeps the frame's painting off its child controls.
  CreateHandle(L"TsuiForm", WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, false, CS_DBLCLKS);
  m_pForm->SetBorderStyle(bsNone);
  // From here the form paints its visible strips through PaintForm.
  m_pForm->SetPainter(this);
}

TsuiForm::~TsuiForm() {
  // Detaching stops the form from calling PaintForm on a destroyed frame.
  if (m_pForm) m_pForm->SetPainter(nullptr);
}

void TsuiForm::SetBorderColor(TColor color) {
  m_BorderColor = color;
  // The strips are the form's surface, not the frame's, so the form is repainted without erasing.
  InvalidateRect(m_pForm->Handle(), nullptr, FALSE);
}

void TsuiForm::SetBorderWidth(int width) {
  m_BorderWidth = width;
  // For example, width 4 on a form client 400 by 300 places the frame at x 4, y 0, sized 392 by
  // 296.
  SetBounds(width, 0, m_pForm->ClientWidth() - 2 * width, m_pForm->ClientHeight() - width);
  InvalidateRect(m_pForm->Handle(), nullptr, FALSE);
}

void TsuiForm::SetRoundCorner(int size) {
  m_RoundCorner = size;
  UpdateRegion();
}

void TsuiForm::SetTitleFont(const TFont& font) {
  m_TitleFont = font;
  m_TitleFontHandle = CreateFontHandle(font);
  InvalidateTitleBar();
}

void TsuiForm::SetTitleBarButtons(const std::vector<TsuiTitleBarButton>& buttons) {
  m_Buttons = buttons;
  // The tracker's indices refer to the old list, so the hover and press are cleared.
  m_Mouse.Reset();
}

void TsuiForm::SetTitleBarSections(const std::vector<TsuiTitleBarSection>& sections) {
  m_Sections = sections;
  InvalidateTitleBar();
}

void TsuiForm::UpdateRegion() {
  RECT window{};
  GetWindowRect(m_pForm->Handle(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // A size of 0 or less removes the region, so the window keeps its full rectangle.
  if (m_RoundCorner <= 0) {
    SetWindowRgn(m_pForm->Handle(), nullptr, TRUE);
    return;
  }
  // Rounded all round, then the lower part made square again.
  GdiRegion outline(CreateRoundRectRgn(0, 0, width + 1, height + 1, m_RoundCorner, m_RoundCorner));
  // For example, with RoundCorner 8 on a 300 by 200 window, this rectangle from y 8 downward
  // squares the bottom corners again, leaving only the top two rounded.
  GdiRegion lower(CreateRectRgn(0, m_RoundCorner, width, height));
  CombineRgn(outline.Get(), outline.Get(), lower.Get(), RGN_OR);
  // The window takes the region over.
  SetWindowRgn(m_pForm->Handle(), outline.Release(), TRUE);
}

// Every entry of m_Buttons gets a rectangle at the same index; a hidden one gets an empty
// rectangle. ControlBox buttons fill from the left and the others from the right, each step moving
// by its width plus kButtonGap. For example, with a client 400 wide and 21-wide Close then Min
// buttons, Close spans 373 to 394 and Min spans 350 to 371.
std::vector<RECT> TsuiForm::ButtonRects() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  int left = kBarMargin;
  int right = client.right - kBarMargin;
  std::vector<RECT> rects;
  for (const TsuiTitleBarButton& button : m_Buttons) {
    RECT rect{0, 0, 0, 0};
    if (button.Visible) {
      if (button.ButtonType == suiControlBox) {
        rect = RECT{left, button.Top, left + button.Width, button.Top + button.Height};
        left += button.Width + kButtonGap;
      } else {
        rect = RECT{right - button.Width, button.Top, right, button.Top + button.Height};
        right -= button.Width + kButtonGap;
      }
    }
    rects.push_back(rect);
  }
  return rects;
}

RECT TsuiForm::TitleBarButtonRect(TsuiTitleBarButtonType type) const {
  const std::vector<RECT> rects = ButtonRects();
  for (size_t i = 0; i < m_Buttons.size(); ++i) {
    // The first visible button of that type wins.
    if (m_Buttons[i].ButtonType == type && m_Buttons[i].Visible) return rects[i];
  }
  return RECT{0, 0, 0, 0};
}

int TsuiForm::HitButton(POINT point) const {
  const std::vector<RECT> rects = ButtonRects();
  for (size_t i = 0; i < rects.size(); ++i) {
    // Where rectangles overlap, the lowest index wins.
    if (m_Buttons[i].Visible && PtInRect(&rects[i], point)) return static_cast<int>(i);
  }
  return MouseTracker::kNone;
}

void TsuiForm::InvalidateTitleBar() {
  // Setters called before the window exists invalidate nothing.
  if (!Handle()) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  RECT bar{0, 0, client.right, xp::kTitleBarHeight};
  // Only the strip of kTitleBarHeight at the top is repainted, with no erase, since Paint fills it
  // itself.
  InvalidateRect(Handle(), &bar, FALSE);
}

HMENU TsuiForm::CreateControlBoxMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, cmMinimize, L"Minimize");
  // A greyed item cannot be chosen, so cmMaximize never comes back from the menu.
  AppendMenuW(menu, MF_STRING | MF_GRAYED, cmMaximize, L"Maximize/Restore");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, cmClose, L"Close");
  return menu;
}

void TsuiForm::PressButton(int index) {
  // `index` must be a valid index of m_Buttons.
  switch (m_Buttons[static_cast<size_t>(index)].ButtonType) {
    case suiClose:
      m_pForm->Close();
      break;
    case suiMin:
      MinimizeForm();
      break;
    case suiControlBox:
      ShowControlBoxMenu(index);
      break;
  }
}

void TsuiForm::ShowControlBoxMenu(int index) {
  const RECT button = ButtonRects()[static_cast<size_t>(index)];
  m_Mouse.ShowPressed(index);
  // The pressed look is painted now, because TrackPopupMenuEx runs its own modal loop before the
  // frame would repaint.
  UpdateWindow(Handle());

  MenuHandle menu(CreateControlBoxMenu());
  POINT at{button.left, button.bottom};
  ClientToScreen(Handle(), &at);
  // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed. TPM_NONOTIFY sends the
  // frame no menu notifications.
  const int command = static_cast<int>(TrackPopupMenuEx(
      menu.Get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_NONOTIFY, at.x, at.y,
      Handle(), nullptr));

  // The pressed look ends once the menu closes, whatever was chosen.
  m_Mouse.Reset();
  switch (command) {
    case cmMinimize:
      MinimizeForm();
      break;
    case cmClose:
      m_pForm->Close();
      break;
    // A dismissed menu (0) lands here and does nothing.
    default:
      break;
  }
}

void TsuiForm::MinimizeForm() { ShowWindow(m_pForm->Handle(), SW_MINIMIZE); }

// This fills the form's whole client area, but only the strips around the frame stay visible.
void TsuiForm::PaintForm(HDC dc, const RECT& client) { FillColor(dc, client, ColorToRGB(m_BorderColor)); }

void TsuiForm::Paint(HDC dc, const RECT& client) {
  FillColor(dc, client, BackgroundRGB());

  // The title bar: the left and right sections at the ends, the client
  // section between them.
  const int barBottom = xp::kTitleBarHeight;
  int left = 0;
  int right = client.right;
  for (const TsuiTitleBarSection& section : m_Sections) {
    // An AutoSize section takes the edge picture's width and ignores Width.
    const int width = section.AutoSize ? xp::kTitleEdgeWidth : section.Width;
    // Left sections stack rightward from 0 and right sections stack leftward from the edge. For
    // example, a 10-wide left section and a 10-wide right section on a 400-wide bar leave 10 to
    // 390 for the client sections.
    if (section.Align == suiLeft) {
      xp::DrawTitleSection(dc, RECT{left, 0, left + width, barBottom}, xp::TitleSection::Left);
      left += width;
    } else if (section.Align == suiRight) {
      xp::DrawTitleSection(dc, RECT{right - width, 0, right, barBottom}, xp::TitleSection::Right);
      right -= width;
    }
  }
  // Client sections are drawn only after all the edge sections, once `left` and `right` are final.
  for (const TsuiTitleBarSection& section : m_Sections) {
    if (section.Align == suiClient) xp::DrawTitleSection(dc, RECT{left, 0, right, barBottom}, xp::TitleSection::Client);
  }

  const std::vector<RECT> rects = ButtonRects();
  int captionLeft = kBarMargin;
  int captionRight = client.right - kBarMargin;
  for (size_t i = 0; i < m_Buttons.size(); ++i) {
    if (!m_Buttons[i].Visible) continue;
    const int index = static_cast<int>(i);
    xp::ButtonState state = xp::ButtonState::Normal;
    // A button looks pressed only while both press and hover are on it. It shows hover only while
    // nothing is pressed, so a press dragged off shows Normal.
    if (index == m_Mouse.PressedPart() && index == m_Mouse.HotPart()) {
      state = xp::ButtonState::MouseDown;
    } else if (index == m_Mouse.HotPart() && !m_Mouse.Pressed()) {
      state = xp::ButtonState::MouseOn;
    }
    xp::DrawTitleButton(dc, rects[i].left, rects[i].top, PictureOf(m_Buttons[i].ButtonType), state);
    if (m_Buttons[i].ButtonType == suiControlBox) {
      // The caption starts right of the rightmost control box and ends left of the leftmost
      // right-hand button. With the example above, it ends at 346.
      if (rects[i].right + kCaptionGap > captionLeft) captionLeft = rects[i].right + kCaptionGap;
    } else if (rects[i].left - kCaptionGap < captionRight) {
      captionRight = rects[i].left - kCaptionGap;
    }
  }

  const std::wstring caption = Caption();
  RECT captionRect{captionLeft, 0, captionRight, barBottom};
  SelectGuard font(dc, m_TitleFontHandle.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(m_TitleFont.Color));
  // A caption too long is cut with an ellipsis. DT_NOPREFIX shows '&' as itself.
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &captionRect,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
}

LRESULT TsuiForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The region is rebuilt from the form's window size on each resize, and the message still
      // reaches the base handler.
      UpdateRegion();
      break;
    case WM_MOUSEMOVE:
      // Hover is tracked by button index; kNone means the mouse is off the buttons.
      m_Mouse.Move(HitButton(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    case WM_MOUSELEAVE:
      m_Mouse.Leave();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int hit = HitButton(point);
      if (hit >= 0) {
        // Only buttons react; the bar itself ignores a double click.
        if (m_Buttons[static_cast<size_t>(hit)].ButtonType == suiControlBox) {
          // A double click on the control box closes the form; a single one
          // opens its menu.
          if (message == WM_LBUTTONDBLCLK) {
            m_pForm->Close();
          } else {
            ShowControlBoxMenu(hit);
          }
        } else {
          // Setting the hover before the press makes the button show MouseDown at once.
          m_Mouse.Move(hit);
          m_Mouse.Press(hit);
        }
      } else if (point.y < xp::kTitleBarHeight && message == WM_LBUTTONDOWN) {
        // Dragging the title bar moves the form.
        POINT screen = point;
        ClientToScreen(Handle(), &screen);
        // The capture is released so the system can run its move loop. SC_MOVE with HTCAPTION
        // starts a drag of the form from this screen point.
        ReleaseCapture();
        SendMessageW(m_pForm->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(screen.x, screen.y));
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // A click when the press and the release are on the same button.
      const int pressed = m_Mouse.PressedPart();
      // The pressed index is read before the release goes to the tracker, so PressButton gets the
      // button the press began on.
      if (m_Mouse.Release(HitButton(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) PressButton(pressed);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The message goes on to the base handler after the tracker has seen it.
      m_Mouse.CaptureChanged();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
