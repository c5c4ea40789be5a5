/*
 * Binds Win32 windows to TWinControl objects and routes every message of those windows through one
 * static procedure into the virtual WndProc. Windows of the layer's own classes are attached on
 * WM_NCCREATE through the creation parameter. Windows of standard classes are attached and
 * subclassed right after creation, and their old procedure is kept for DefaultHandler. Own-painted
 * controls draw through a memory buffer, first themselves and then their graphic controls. Parents
 * keep their children in creation order, which feeds window IDs, tab-order arrangement, the
 * clipping of later siblings and font inheritance.
 */
#include "win_control.h"

#include <algorithm>
#include <exception>

#include "application.h"
#include "exception.h"
#include "graphic_control.h"

namespace {

// The window property that ties a window to its control.
const wchar_t kControlProperty[] = L"Qorvix.TWinControl";

// Registers the class only when GetClassInfoExW does not find it already registered for this
// module; registration failure throws.
void RegisterLayerClass(const wchar_t* className, UINT classStyle, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = classStyle;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = className;
  if (!RegisterClassExW(&windowClass)) throw Exception("RegisterClassEx failed");
}

}  // namespace

// The child joins its parent's list here, before its window exists, and starts with the parent's
// font, which it inherits until SetFont is called.
TWinControl::TWinControl(TComponent* AOwner, TWinControl* AParent) : TComponent(AOwner), m_pParent(AParent) {
  if (m_pParent) {
    m_pParent->m_Children.push_back(this);
    m_Font = m_pParent->m_Font;
  }
}

// Runs in this order: owned components, then clearing the back-pointers of children and graphics
// that survive, then leaving the parent's list, and only last the window. After BeforeDestruction,
// m_hWnd is already null, so that final step does nothing.
TWinControl::~TWinControl() {
  DestroyComponents();
  for (TWinControl* child : m_Children) child->m_pParent = nullptr;
  for (TGraphicControl* graphic : m_Graphics) graphic->m_pParent = nullptr;
  if (m_pParent) {
    auto& siblings = m_pParent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  DestroyHandle();
}

void TWinControl::BeforeDestruction() { DestroyHandle(); }

// DestroyWindow ends in WM_NCDESTROY, whose Detach nulls m_hWnd, so a second call does nothing.
void TWinControl::DestroyHandle() {
  // The window procedure lets go of the window on WM_NCDESTROY.
  if (m_hWnd) DestroyWindow(m_hWnd);
}

TWinControl* TWinControl::FromHandle(HWND window) {
  if (!window) return nullptr;
  // Windows without the property yield null.
  return static_cast<TWinControl*>(GetPropW(window, kControlProperty));
}

void TWinControl::Attach(HWND window, TWinControl* control) {
  SetPropW(window, kControlProperty, control);
  control->m_hWnd = window;
}

void TWinControl::Detach(HWND window, TWinControl* control) {
  RemovePropW(window, kControlProperty);
  control->m_hWnd = nullptr;
}

void TWinControl::CreateHandle(const wchar_t* className, DWORD style, DWORD exStyle, bool standardClass,
                               UINT classStyle) {
  HWND parent = m_pParent ? m_pParent->Handle() : nullptr;
  HMENU id = nullptr;
  if (parent) {
    style |= WS_CHILD;
    // The control is already in its parent's list, so the first child gets ID 101 and the third
    // gets 103.
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + m_pParent->m_Children.size()));
  }
  if (!standardClass) {
    RegisterLayerClass(className, classStyle, StaticWndProc);
    // Own classes pass `this` as the creation parameter so that StaticWndProc can attach during
    // WM_NCCREATE. This happens before CreateWindowExW returns, so the control handles the
    // messages sent during creation.
    m_bOwnPainted = true;
  }
  HWND window = CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr),
                                standardClass ? nullptr : this);
  if (!window) throw Exception("CreateWindowEx failed");
  if (standardClass) {
    // A standard class is attached only after creation. SetWindowLongPtrW returns the class
    // procedure, which DefaultHandler forwards to from then on.
    Attach(window, this);
    m_pClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StaticWndProc)));
  }
  ApplyFont(m_Font);
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = FromHandle(window);
  if (!control && message == WM_NCCREATE) {
    // Until the property is set, WM_NCCREATE carries the control in CREATESTRUCTW::lpCreateParams.
    control = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (control) Attach(window, control);
  }
  // Messages for a window with no control go straight to DefWindowProcW, including any message
  // that arrives before WM_NCCREATE.
  if (!control) return DefWindowProcW(window, message, wParam, lParam);

  LRESULT result = 0;
  try {
    // If WndProc throws, the message's result stays 0.
    result = control->WndProc(message, wParam, lParam);
  } catch (...) {
    // No exception leaves a window procedure: the application reports it and
    // the program goes on.
    Application->HandleException(control, std::current_exception());
  }
  // Detach runs after WndProc, so the control still handles WM_NCDESTROY itself.
  if (message == WM_NCDESTROY) Detach(window, control);
  return result;
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pClassProc) return CallWindowProcW(m_pClassProc, m_hWnd, message, wParam, lParam);
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased, so nothing is drawn under the buffered copy.
      if (m_bOwnPainted) return 1;  // the double buffer covers everything
      break;
    case WM_PAINT:
      if (m_bOwnPainted) {
        PaintScope paint(m_hWnd);
        // Clips out visible later siblings so that the copy does not paint over windows that lie
        // above this one.
        ExcludeLaterSiblings(paint.Dc());
        RECT client;
        GetClientRect(m_hWnd, &client);
        MemoryCanvas canvas(paint.Dc(), client.right, client.bottom);
        // If the memory canvas cannot be made, the control paints straight into the paint DC,
        // without the buffer.
        if (canvas.Ok()) {
          PaintWindow(canvas.Dc(), client);
          BitBlt(paint.Dc(), 0, 0, client.right, client.bottom, canvas.Dc(), 0, 0, SRCCOPY);
        } else {
          PaintWindow(paint.Dc(), client);
        }
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (m_bOwnPainted) {
        RECT client;
        GetClientRect(m_hWnd, &client);
        // For WM_PRINTCLIENT, wParam is the target DC, and it is painted directly without a
        // buffer.
        PaintWindow(reinterpret_cast<HDC>(wParam), client);
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      // The parent receives these messages with the child's window in lParam. The child's CtlColor
      // decides the brush, and a null brush falls through to the default handling.
      if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_SETTEXT: {
      // The default handler runs first so that the new text is stored before TextChanged reads it.
      const LRESULT result = DefaultHandler(message, wParam, lParam);
      if (m_bOwnPainted) Invalidate();
      TextChanged();
      return result;
    }
    case WM_GETFONT:
      if (m_bOwnPainted) return reinterpret_cast<LRESULT>(m_FontHandle.Get());
      break;
    default:
      break;
  }
  return DefaultHandler(message, wParam, lParam);
}

void TWinControl::Paint(HDC dc, const RECT& client) { FillColor(dc, client, BackgroundRGB()); }

void TWinControl::PaintWindow(HDC dc, const RECT& client) {
  Paint(dc, client);
  // Graphic controls paint in list order, so later ones lie over earlier ones. SaveDC/RestoreDC
  // undo each clip before the next.
  for (TGraphicControl* graphic : m_Graphics) {
    const RECT bounds = graphic->BoundsRect();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    graphic->Paint(dc);
    RestoreDC(dc, saved);
  }
}

void TWinControl::ExcludeLaterSiblings(HDC dc) const {
  // The window order of siblings follows the tab order; what lies above what
  // follows the order in which they were made, the last on top.
  if (!m_pParent) return;
  const auto& siblings = m_pParent->m_Children;
  auto later = std::find(siblings.begin(), siblings.end(), this);
  if (later == siblings.end()) return;
  for (++later; later != siblings.end(); ++later) {
    const HWND sibling = (*later)->m_hWnd;
    if (!sibling || !IsWindowVisible(sibling)) continue;
    RECT rect{};
    GetWindowRect(sibling, &rect);
    // Two POINTs map the whole RECT from screen coordinates into this window's client coordinates.
    MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
}

HBRUSH TWinControl::CtlColor(HDC) { return nullptr; }

COLORREF TWinControl::BackgroundRGB() const {
  // Follows the chain up to the first control with its own colour, or to the top control.
  if (m_bParentColor && m_pParent) return m_pParent->BackgroundRGB();
  return ColorToRGB(m_Color);
}

HBRUSH TWinControl::SolidBrush(COLORREF color) {
  // The brush is recreated only when the colour changes, so the handle returned stays valid until
  // a call with another colour.
  if (!m_Brush || m_BrushColor != color) {
    m_Brush.Reset(CreateSolidBrush(color));
    m_BrushColor = color;
  }
  return m_Brush.Get();
}

namespace {

RECT BoundsInParent(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Without a parent, the rectangle stays in screen coordinates.
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

int TWinControl::Left() const { return BoundsInParent(m_hWnd, m_pParent ? m_pParent->Handle() : nullptr).left; }
int TWinControl::Top() const { return BoundsInParent(m_hWnd, m_pParent ? m_pParent->Handle() : nullptr).top; }
int TWinControl::Width() const {
  // Size does not depend on the mapping, so the screen rectangle is used as it is.
  const RECT rect = BoundsInParent(m_hWnd, nullptr);
  return rect.right - rect.left;
}
int TWinControl::Height() const {
  const RECT rect = BoundsInParent(m_hWnd, nullptr);
  return rect.bottom - rect.top;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring TWinControl::Text() const {
  const int length = GetWindowTextLengthW(m_hWnd);
  // One extra character leaves room for the terminator. If GetWindowTextW fails, copied is 0 and
  // the result is empty.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(m_hWnd, &text[0], length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

std::string TWinControl::TextA() const { return WideToAnsi(Text()); }

void TWinControl::SetText(const std::wstring& text) { SetWindowTextW(m_hWnd, text.c_str()); }

void TWinControl::SetText(const std::string& ansiText) { SetText(AnsiToWide(ansiText)); }

void TWinControl::SetFont(const TFont& font) {
  m_bParentFont = false;
  ApplyFont(font);
}

void TWinControl::ApplyFont(const TFont& font) {
  m_Font = font;
  m_FontHandle = CreateFontHandle(font);
  // Only standard-class windows are told through WM_SETFONT. Own-painted windows answer WM_GETFONT
  // from m_FontHandle instead.
  if (m_hWnd && m_pClassProc) SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_FontHandle.Get()), TRUE);
  for (TWinControl* child : m_Children) {
    // Children that set their own font are skipped, and with them their whole subtree.
    if (child->m_bParentFont) child->ApplyFont(font);
  }
  for (TGraphicControl* graphic : m_Graphics) graphic->FontChanged();
  FontChanged();
  Invalidate();
}

void TWinControl::SetColor(TColor color) {
  m_Color = color;
  m_bParentColor = false;
  Invalidate();
}

void TWinControl::SetTabOrder(int order) {
  m_TabOrder = order;
  if (m_pParent) m_pParent->ArrangeTabOrder();
}

void TWinControl::ArrangeTabOrder() {
  std::vector<TWinControl*> ordered = m_Children;
  // Children with an order of 0 or more come first, in ascending order; those at -1 follow in
  // creation order, since the sort is stable. Example: orders {-1, 2, 0} become 0, 2, -1.
  std::stable_sort(ordered.begin(), ordered.end(), [](const TWinControl* a, const TWinControl* b) {
    const bool aOrdered = a->m_TabOrder >= 0;
    const bool bOrdered = b->m_TabOrder >= 0;
    if (aOrdered != bOrdered) return aOrdered;
    return aOrdered && a->m_TabOrder < b->m_TabOrder;
  });
  HWND previous = HWND_TOP;
  for (TWinControl* child : ordered) {
    if (!child->m_hWnd) continue;
    // Each child is placed just below the previous one, starting at the top; children without a
    // window are skipped.
    SetWindowPos(child->m_hWnd, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = child->m_hWnd;
  }
}

int TWinControl::ControlId() const { return GetDlgCtrlID(m_hWnd); }

void TWinControl::SetControlId(int id) { SetWindowLongPtrW(m_hWnd, GWLP_ID, id); }

void TWinControl::SetTabStop(bool tabStop) {
  LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  style = tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
}

bool TWinControl::CanFocus() const {
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return false;
  // Walks up through WS_CHILD windows and stops after the first top-level window. A disabled
  // window anywhere on that chain blocks focus.
  for (HWND window = m_hWnd; window; window = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr) {
    if (!IsWindowEnabled(window)) return false;
  }
  return true;
}

bool TWinControl::Focused() const { return m_hWnd && GetFocus() == m_hWnd; }

void TWinControl::SetFocus() {
  if (m_hWnd) ::SetFocus(m_hWnd);
}

void TWinControl::Invalidate() {
  // FALSE skips erasing; own-painted controls cover the whole area anyway.
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void TWinControl::InvalidateArea(const RECT& rect) {
  if (m_hWnd) InvalidateRect(m_hWnd, &rect, FALSE);
}
