// The scanner's refusal box replaced by a recorder for as long as a
// BoxRecording lives: the native stand-in's hook, or on Windows the import
// address table slot of user32!MessageBoxA in the module that holds ScanFile
// (the test program itself for the static library, or the loaded DLL).
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "iat_patch.h"
#else
#include "win32_api.h"
#endif

namespace qorvix::test {

struct RecordedBox {
  std::string text, caption;
  bool owned;
};

inline std::vector<RecordedBox>& recorded_boxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

#ifdef _WIN32
inline int WINAPI record_box(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  recorded_boxes().push_back({text ? text : "", caption ? caption : "", owner != nullptr});
  return IDOK;
}

class BoxRecording {
 public:
  // `module`: the module whose ScanFile shows the box; null for this program.
  explicit BoxRecording(HMODULE module = nullptr) : module_(module ? module : GetModuleHandleA(nullptr)) {
    previous_ = patch_import(module_, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(&record_box));
  }
  ~BoxRecording() {
    if (previous_) patch_import(module_, "user32.dll", "MessageBoxA", previous_);
  }
  bool installed() const { return previous_ != nullptr; }

 private:
  HMODULE module_;
  void* previous_ = nullptr;
};
#else
inline int record_box(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  recorded_boxes().push_back({text ? text : "", caption ? caption : "", owner != nullptr});
  return 1;
}

class BoxRecording {
 public:
  BoxRecording() : previous_(SetMessageBoxStandIn(&record_box)) {}
  ~BoxRecording() { SetMessageBoxStandIn(previous_); }
  bool installed() const { return true; }

 private:
  MessageBoxFn previous_;
};
#endif


}  // namespace qorvix::test
