// Drives prjqorvix.exe from outside, the way a person would: through its
// windows and the standard messages, as any accessibility tool sees them.
// Clicks that open a modal dialog or box are posted, never sent, so the
// driver itself never waits inside the program's modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace qorvix::e2e {

// Polls `done` every 20 ms until it holds or `ms` milliseconds have passed.
bool WaitUntil(const std::function<bool()>& done, DWORD ms = 20000);

// The window's text through WM_GETTEXT (ANSI, the system's code page).
std::string TextOf(HWND window);
bool IsChecked(HWND check_box);

// A dialog or message box of the program: a top-level "#32770" window.
struct Dialog {
  HWND window = nullptr;
  std::string caption;
  std::string text;  // a message box's text (its static control 0xFFFF)
};

class RunningProgram {
 public:
  // Starts `exe` in its own folder with the command line `"exe"` followed
  // by `arguments` (written as they go on the command line, e.g.
  // " \"C:\\a b.exe\"").
  RunningProgram(const std::string& exe, const std::string& arguments);
  ~RunningProgram();  // ends the process if a failed test left it running
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The main window (class "TfrmMain"), or null while it does not exist.
  HWND MainWindow() const;
  // Waits until the main window is shown; null when it never is.
  HWND WaitMainWindowShown();
  bool MainWindowShown() const;
  // A control of the main window by its control ID.
  HWND Control(int id) const;
  // The program's shown dialogs and boxes.
  std::vector<Dialog> Dialogs() const;
  // Waits for a shown dialog or box with this caption; window null when none comes.
  Dialog WaitDialog(const std::string& caption);
  // The window that has the keyboard focus in the program's GUI thread.
  HWND Focus() const;

  // The scan button pressed (posted: it opens the open dialog).
  void PressScanButton();
  // In the open dialog: the name typed and confirmed, or the dialog cancelled.
  // Each waits for the dialog and for it to be gone; false when it never came or went.
  bool ChooseInOpenDialog(const std::string& path);
  bool CancelOpenDialog();
  // The OK button of a message box pressed; waits until the box is gone.
  bool PressOk(const Dialog& box);

  // Activations of a control, as the mouse and the keyboard give them.
  void Click(HWND control);
  void DoubleClick(HWND control);
  void Key(HWND control, WORD virtual_key);  // pressed and released

  // Asks the main window to close (WM_CLOSE, posted).
  void CloseMainWindow();
  // Waits for the process to end; false when it does not end in time.
  bool WaitExit(DWORD* exit_code, DWORD ms = 20000);

 private:
  PROCESS_INFORMATION process_{};
};

// prjqorvix.exe beside qorvixdll.dll in the build's bin folder.
std::string ProgramPath();

}  // namespace qorvix::e2e
