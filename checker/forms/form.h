// A form: a top-level window that owns its components, with the create and
// close events.
//
// The form's window is made, hidden, by the constructor; the derived class's
// constructor then builds the components of its description. The create event
// fires after the whole constructor (AfterConstruction), so it sees whatever
// the derived constructor set up. Closing asks OnClose with a proposed action;
// closing the application's main form ends the message loop.
#pragma once

#include <functional>

#include "win_control.h"

// What closing a form does: nothing (caNone), or hide it (caHide).
enum TCloseAction { caNone, caHide };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum TFormBorderStyle { bsNone, bsSingle };

class TForm;

// What draws over the form's own surface: a skin frame that takes the place of
// the system frame fills the strips around itself.
class TFormPainter {
 public:
  virtual void PaintForm(HDC dc, const RECT& client) = 0;

 protected:
  ~TFormPainter() = default;
};

class TForm : public TWinControl {
 public:
  // `windowClassName` names the form's window class (the form class's name,
  // e.g. L"TfrmMain"), so that the window can be told by its class.
  TForm(TComponent* AOwner, const wchar_t* windowClassName);
  ~TForm() override;

  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }

  // The size of the client area; the window grows by its frame.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);
  // Keeps the window's place and the size of its client area.
  void SetBorderStyle(TFormBorderStyle style);

  // True: the create event fires at the end of the description (Loaded),
  // before the rest of the constructor; false: after the whole constructor.
  bool OldCreateOrder = false;

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;

  // The last step of creating a form, after its constructor: fires OnCreate
  // unless OldCreateOrder is set. An exception of the event goes to the
  // application's exception handler and creation goes on.
  void AfterConstruction();
  // The end of the description: fires OnCreate when OldCreateOrder is set.
  void Loaded();

  // Asks OnClose with the action caHide; then, unless the action became caNone,
  // terminates the application when this is its main form, or else hides the
  // form.
  void Close();
  void Show(int showCommand = SW_SHOWNORMAL);
  void Hide();

  void SetPainter(TFormPainter* painter) { m_pPainter = painter; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  void DoCreate();
  void FocusFirstControl();

  TFormBorderStyle m_BorderStyle = bsSingle;
  TFormPainter* m_pPainter = nullptr;
  HWND m_hSavedFocus = nullptr;
};
