// Helpers for the tests of the form layer and the main form, which run inside
// the test program under Wine on the test display.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "application.h"
#include "wine_files.h"

namespace qorvix::test {

// A fresh application object for one test; the forms it made are destroyed
// and the waiting messages (a quit message among them) dropped at the end.
class ApplicationScope {
 public:
  ApplicationScope() : previous_(Application), app_(std::make_unique<TApplication>()) {
    Application = app_.get();
    app_->Title = "Test";
  }
  ~ApplicationScope() {
    app_.reset();
    Application = previous_;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

  TApplication& app() { return *app_; }

 private:
  TApplication* previous_;
  std::unique_ptr<TApplication> app_;
};

// Dispatches messages through the application until `done` holds; false when
// `ms` milliseconds pass first.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
  const DWORD start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Dispatches the waiting messages and those that they lead to.
inline void Pump() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

// A message box or dialog as a person sees it.
struct SeenBox {
  std::string caption;
  std::string text;  // the static control 0xFFFF of a message box
  bool has_icon = false;
};

// Watches, from a thread of its own, for message boxes of this process,
// records each one and presses its OK button.
class BoxWatcher {
 public:
  BoxWatcher() : thread_([this] { Watch(); }) {}
  ~BoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  std::vector<SeenBox> boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && std::string(cls) == "#32770" && IsWindowVisible(window)) {
      reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
  }

  void Watch() {
    std::vector<HWND> answered;
    while (!stop_) {
      std::vector<HWND> found;
      EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
      for (HWND box : found) {
        bool seen = false;
        for (HWND a : answered) seen = seen || a == box;
        if (seen) continue;
        SeenBox record;
        char text[512] = {};
        GetWindowTextA(box, text, sizeof text);
        record.caption = text;
        text[0] = '\0';
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        record.text = text;
        // The icon of a message box: a static control showing an icon.
        record.has_icon = SendDlgItemMessageA(box, 1088, STM_GETICON, 0, 0) != 0;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          boxes_.push_back(record);
        }
        answered.push_back(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
      }
      Sleep(20);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::thread thread_;
};

}  // namespace qorvix::test
