// The scanner's refusal box replaced by the one recorder for as long as a
// BoxRecording lives: natively in place of the stand-in's box, on Windows in
// the import address table slot of user32!MessageBoxA of the module that holds
// ScanFile (the test program itself for the static library, or the loaded
// DLL). Every box is recorded byte for byte and answered at once, and a test
// can run code while a box is "up".
#pragma once

#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "iat_patch.h"
#else
#include "win32_api.h"
#endif

namespace qorvix::test {

// One refusal box as the library asked for it.
struct RecordedBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Every box shown since the last clear, and what to do while one is "up".
struct BoxRecorder {
  std::vector<RecordedBox> boxes;
  std::function<void()> while_shown;  // runs inside the box, before it "closes"

  static BoxRecorder& instance() {
    static BoxRecorder recorder;
    return recorder;
  }
#ifdef _WIN32
  static int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
#else
  static int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
#endif
    BoxRecorder& r = instance();
    r.boxes.push_back({owner, text ? text : "(null)", caption ? caption : "(null)", type});
    // A copy: the hook may replace itself while it runs.
    if (const std::function<void()> hook = r.while_shown) hook();
    return 1;  // IDOK
  }
};

#ifdef _WIN32
class BoxRecording {
 public:
  // `module`: the module whose ScanFile shows the box; null for this program.
  explicit BoxRecording(HMODULE module = nullptr) : module_(module ? module : GetModuleHandleA(nullptr)) {
    previous_ = patch_import(module_, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(&BoxRecorder::MessageBoxA));
  }
  ~BoxRecording() {
    if (previous_) patch_import(module_, "user32.dll", "MessageBoxA", previous_);
  }
  BoxRecording(const BoxRecording&) = delete;
  BoxRecording& operator=(const BoxRecording&) = delete;
  bool installed() const { return previous_ != nullptr; }

 private:
  HMODULE module_;
  void* previous_ = nullptr;
};
#else
class BoxRecording {
 public:
  BoxRecording() : previous_(SetMessageBoxStandIn(&BoxRecorder::MessageBoxA)) {}
  ~BoxRecording() { SetMessageBoxStandIn(previous_); }
  BoxRecording(const BoxRecording&) = delete;
  BoxRecording& operator=(const BoxRecording&) = delete;
  bool installed() const { return true; }

 private:
  MessageBoxFn previous_;
};
#endif

// The caption and the three refusal texts, as GBK bytes.
inline const std::string kCaption = "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC";  // 检测失败
inline const std::string kText16Bit = "\xB2\xBB\xD6\xA7\xB3\xD6" "16" "\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持16位可执行文件
inline const std::string kTextDos = "\xB2\xBB\xD6\xA7\xB3\xD6" "DOS" "\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持DOS可执行文件
inline const std::string kTextUnknown = "\xCE\xB4\xD6\xAA\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD";  // 未知文件格式

}  // namespace qorvix::test
