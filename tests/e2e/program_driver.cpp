/*
 * Starts prjqorvix.exe and drives it from outside by finding its windows and posting or sending
 * them messages. Top-level windows are found by owning process and class name: "TfrmMain" for the
 * main window and "#32770" for dialogs and boxes. Controls are found by control ID anywhere below
 * a parent. Every wait polls through WaitUntil, and every sent message carries a timeout, so a
 * hung program ends a test with a failure rather than hanging it.
 */
#include "program_driver.h"

#include <utility>

namespace qorvix::e2e {
namespace {

// Ten seconds, the most any SendMessageTimeoutA here waits for the program's GUI thread to answer.
constexpr UINT kSendTimeout = 10000;
constexpr int kOpenDialogNameField = 0x47C;     // the file-name combo box
constexpr int kOldOpenDialogNameField = 0x480;  // the same, in the older dialog
constexpr int kMessageBoxText = 0xFFFF;

// Class names longer than 63 characters come back cut short; a failed call leaves the buffer
// empty, so the result is "".
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

struct TopLevelSearch {
  DWORD pid;
  const char* class_name;
  std::vector<HWND> found;
};

// Always returns TRUE, so EnumWindows visits every top-level window and all matches are collected.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && ClassOf(window) == search->class_name) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD pid, const char* class_name) {
  TopLevelSearch search{pid, class_name, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ChildSearch {
  int id;
  HWND found;
};

// Returning FALSE stops at the first match. EnumChildWindows also reaches nested children, which
// GetDlgItem does not.
BOOL CALLBACK FindChild(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}

HWND Descendant(HWND parent, int id) {
  ChildSearch search{id, nullptr};
  if (parent) EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Client coordinates of the middle, e.g. a 100 x 30 control gives (50, 15).
LPARAM CenterOf(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  return MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
}

}  // namespace

// done is checked before the deadline, so a condition that already holds returns true even with ms
// 0. The unsigned subtraction stays right when GetTickCount wraps.
bool WaitUntil(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(20);
  }
}

// "<no answer>" marks a null window or a timed-out length query, so it cannot be mistaken for an
// empty text.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!window || !SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeout, &length))
    return "<no answer>";
  // One more byte for the terminator WM_GETTEXT writes. The copied count excludes it, and a failed
  // copy leaves copied 0 and gives "".
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                      kSendTimeout, &copied);
  text.resize(copied);
  return text;
}

bool IsChecked(HWND check_box) {
  DWORD_PTR state = 0;
  SendMessageTimeoutA(check_box, BM_GETCHECK, 0, 0, SMTO_NORMAL, kSendTimeout, &state);
  // A failed send leaves state 0, and an indeterminate box also reads as not checked.
  return state == BST_CHECKED;
}

std::string ProgramPath() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string folder(self);
  // Keeps the trailing backslash: "C:\t\e2e.exe" gives "C:\t\", then "..\..\bin" and
  // "\prjqorvix.exe".
  folder.erase(folder.find_last_of('\\') + 1);
  std::string relative = QORVIX_BIN_FROM_TESTS;  // e.g. "../../bin"
  for (char& c : relative)
    if (c == '/') c = '\\';
  return folder + relative + "\\prjqorvix.exe";
}

RunningProgram::RunningProgram(const std::string& exe, const std::string& arguments) {
  // Arguments are appended as given, so they must bring their own leading space.
  std::string command_line = "\"" + exe + "\"" + arguments;
  // Started in its own folder, so that the only qorvixdll.dll it can find is
  // one beside it.
  const std::string folder = exe.substr(0, exe.find_last_of('\\'));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // command_line is a modifiable string because CreateProcessA may write into the buffer it is
  // given.
  if (!CreateProcessA(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process_))
    process_ = {};
}

RunningProgram::~RunningProgram() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    // Exit code 99 marks a process that had to be ended here.
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND RunningProgram::MainWindow() const {
  const std::vector<HWND> found = TopLevelWindows(process_.dwProcessId, "TfrmMain");
  return found.empty() ? nullptr : found.front();
}

bool RunningProgram::MainWindowShown() const {
  const HWND main = MainWindow();
  return main && IsWindowVisible(main);
}

HWND RunningProgram::WaitMainWindowShown() {
  return WaitUntil([&] { return MainWindowShown(); }) ? MainWindow() : nullptr;
}

HWND RunningProgram::Control(int id) const { return Descendant(MainWindow(), id); }

std::vector<Dialog> RunningProgram::Dialogs() const {
  std::vector<Dialog> dialogs;
  // Hidden dialogs are skipped, so a dismissed box no longer counts once it is hidden.
  for (HWND window : TopLevelWindows(process_.dwProcessId, "#32770")) {
    if (!IsWindowVisible(window)) continue;
    Dialog d;
    d.window = window;
    d.caption = TextOf(window);
    if (HWND text = GetDlgItem(window, kMessageBoxText)) d.text = TextOf(text);
    dialogs.push_back(std::move(d));
  }
  return dialogs;
}

// On timeout the default Dialog is returned, with a null window.
Dialog RunningProgram::WaitDialog(const std::string& caption) {
  Dialog found;
  WaitUntil([&] {
    for (const Dialog& d : Dialogs())
      if (d.caption == caption) {
        found = d;
        return true;
      }
    return false;
  });
  return found;
}

HWND RunningProgram::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // dwThreadId is the program's first thread, the one asked about here.
  if (!GetGUIThreadInfo(process_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

void RunningProgram::PressScanButton() { PostMessageA(Control(1001), BM_CLICK, 0, 0); }

bool RunningProgram::ChooseInOpenDialog(const std::string& path) {
  const Dialog dialog = WaitDialog("\xB4\xF2\xBF\xAA");  // 打开
  if (!dialog.window) return false;
  HWND name = GetDlgItem(dialog.window, kOpenDialogNameField);
  // Falls back to the older dialog's field when the newer one is absent.
  if (!name) name = GetDlgItem(dialog.window, kOldOpenDialogNameField);
  if (!name) return false;
  DWORD_PTR ignored = 0;
  // Sent, not posted: the system copies the text into the program only for a sent WM_SETTEXT, and
  // the pointer must stay valid until it is read.
  SendMessageTimeoutA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, kSendTimeout,
                      &ignored);
  // Posted as the button's own notification to its parent, with the button's handle, so the driver
  // never waits in the dialog's loop.
  PostMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog.window, IDOK)));
  // A destroyed or hidden dialog both count as gone.
  return WaitUntil([&] { return !IsWindow(dialog.window) || !IsWindowVisible(dialog.window); });
}

bool RunningProgram::CancelOpenDialog() {
  const Dialog dialog = WaitDialog("\xB4\xF2\xBF\xAA");  // 打开
  if (!dialog.window) return false;
  PostMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog.window, IDCANCEL)));
  return WaitUntil([&] { return !IsWindow(dialog.window) || !IsWindowVisible(dialog.window); });
}

bool RunningProgram::PressOk(const Dialog& box) {
  PostMessageA(GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
  return WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
}

void RunningProgram::Click(HWND control) {
  const LPARAM at = CenterOf(control);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  // No button is held after the release, so wParam is 0.
  PostMessageA(control, WM_LBUTTONUP, 0, at);
}

void RunningProgram::DoubleClick(HWND control) {
  // What the system makes of two quick clicks: the second press is a double
  // click for a window class that asks for them.
  const LPARAM at = CenterOf(control);
  const bool wants_double = GetClassLongA(control, GCL_STYLE) & CS_DBLCLKS;
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
  // The second press of the pair.
  PostMessageA(control, wants_double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
}

void RunningProgram::Key(HWND control, WORD virtual_key) {
  // Scan code in bits 16 to 23 and repeat count 1. The key-up message sets bit 30 (key was down)
  // and bit 31 (being released).
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(control, WM_KEYDOWN, virtual_key, scan | 1);
  PostMessageA(control, WM_KEYUP, virtual_key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void RunningProgram::CloseMainWindow() { PostMessageA(MainWindow(), WM_CLOSE, 0, 0); }

bool RunningProgram::WaitExit(DWORD* exit_code, DWORD ms) {
  // exit_code is written only when true is returned.
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_.hProcess, exit_code);
  return true;
}

}  // namespace qorvix::e2e
