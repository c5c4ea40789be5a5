#include "form.h"

#include <exception>

#include "application.h"

namespace {

DWORD StyleFor(TFormBorderStyle style) {
  // No maximise box: the forms of this program have a fixed size.
  if (style == bsNone) return WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
}

}  // namespace

TForm::TForm(TComponent* AOwner, const wchar_t* windowClassName) : TWinControl(AOwner, nullptr) {
  SetColor(clBtnFace);
  CreateHandle(windowClassName, StyleFor(m_BorderStyle), WS_EX_CONTROLPARENT | WS_EX_APPWINDOW, false, CS_DBLCLKS);
}

// The window goes first, while the form and its components are whole (it is
// gone already when the owner called BeforeDestruction); then the components,
// while the form is still whole: a skin frame unhooks itself from the form as
// it goes.
TForm::~TForm() {
  BeforeDestruction();
  DestroyComponents();
}

int TForm::ClientWidth() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return client.right;
}

int TForm::ClientHeight() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return client.bottom;
}

void TForm::SetClientSize(int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  SetWindowPos(Handle(), nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == m_BorderStyle) return;
  // The window keeps its place on the screen and the size of its client area.
  const int width = ClientWidth();
  const int height = ClientHeight();
  RECT window{};
  GetWindowRect(Handle(), &window);
  m_BorderStyle = style;
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
  SetWindowLongPtrW(Handle(), GWL_STYLE, StyleFor(style) | (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE));
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, StyleFor(style), FALSE, exStyle);
  SetWindowPos(Handle(), nullptr, window.left, window.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::AfterConstruction() {
  if (!OldCreateOrder) DoCreate();
}

void TForm::Loaded() {
  if (OldCreateOrder) DoCreate();
}

void TForm::DoCreate() {
  try {
    if (OnCreate) OnCreate(this);
  } catch (...) {
    Application->HandleException(this, std::current_exception());
  }
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::Show(int showCommand) {
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
  if (!GetFocus() || !IsChild(Handle(), GetFocus())) FocusFirstControl();
}

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm::FocusFirstControl() {
  if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) ::SetFocus(first);
}

void TForm::Paint(HDC dc, const RECT& client) {
  if (m_pPainter) {
    m_pPainter->PaintForm(dc, client);
  } else {
    FillColor(dc, client, BackgroundRGB());
  }
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_SIZE:
          return 0;  // a fixed size, whatever asks
        default:
          break;
      }
      break;
    case WM_ACTIVATE:
      // Give the focus back to the control that had it when the form was left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) m_hSavedFocus = focus;
      } else if (!HIWORD(wParam)) {
        if (m_hSavedFocus && IsWindow(m_hSavedFocus) && IsChild(Handle(), m_hSavedFocus)) {
          ::SetFocus(m_hSavedFocus);
        } else {
          FocusFirstControl();
        }
      }
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
