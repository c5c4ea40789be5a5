/*
 * Builds the application object, whose Title defaults to the running module's file name without
 * folder or extension. Initialize registers the standard and Win95 common-control classes. Run
 * shows the main form and pumps messages, and ProcessMessages drains the waiting ones; both route
 * each message through DispatchOne and set the terminated flag on a quit message, so Run stops
 * after ProcessMessages has seen one. HandleException reports any exception as an Exception.
 */
#include "application.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

namespace {

// Example: C:\apps\checker.exe gives "checker"; a name with no dot is kept whole.
std::string ProgramName() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path);
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

int StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  // A hidden or absent show request becomes SW_SHOWNORMAL, so the main form appears.
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow != SW_HIDE) return startup.wShowWindow;
  return SW_SHOWNORMAL;
}

TApplication g_Application;

}  // namespace

TApplication* Application = &g_Application;

TApplication::TApplication() : TComponent(nullptr), Title(ProgramName()) {}

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);
}

void TApplication::Run() {
  if (!m_pMainForm) return;
  m_pMainForm->Show(StartupShowCommand());
  while (!m_bTerminated) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; either ends the loop.
    if (got == 0 || got == -1) {
      m_bTerminated = true;
      break;
    }
    DispatchOne(message);
  }
}

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      m_bTerminated = true;
      break;
    }
    DispatchOne(message);
  }
}

void TApplication::DispatchOne(MSG& message) {
  // Keyboard navigation (Tab, arrows, accelerators) inside the forms of the
  // layer, as in a dialog.
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // Only roots that map to a TForm go through IsDialogMessageW, and a message it handled is not
  // dispatched again.
  if (root && dynamic_cast<TForm*>(TWinControl::FromHandle(root)) && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const Exception& E) {
  HWND owner = nullptr;
  // The box has the main form as owner only while that form is visible.
  if (m_pMainForm && IsWindowVisible(m_pMainForm->Handle())) owner = m_pMainForm->Handle();
  MessageBoxA(owner, E.Message.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr error) noexcept {
  if (!error) return;
  try {
    auto report = [&](Exception& E) {
      if (OnException) {
        OnException(Sender, E);
      } else {
        ShowException(E);
      }
    };
    // Rethrowing recovers the exception's type; the outer catch keeps the noexcept promise when
    // the report throws.
    try {
      std::rethrow_exception(error);
    } catch (Exception& E) {
      report(E);
    } catch (const std::bad_alloc&) {
      Exception E("Out of memory");
      report(E);
    } catch (const std::exception& e) {
      Exception E(e.what());
      report(E);
    } catch (...) {
      Exception E("Unknown error");
      report(E);
    }
  } catch (...) {
    // A report that fails itself is dropped: the program goes on.
  }
}
