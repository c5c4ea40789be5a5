// qorvixdll.dll loaded by module name, as the checker loads it, with its five
// entry points and its import of MessageBoxA redirected to a recorder, so the
// refusal boxes can be checked byte for byte and nothing waits for a click.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "iat_patch.h"
#include "temp_files.h"

namespace qorvix::test {

// One refusal box as the library asked for it.
struct ShownBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Every box shown since the last clear, and what to do while one is "up".
struct BoxRecorder {
  std::vector<ShownBox> boxes;
  std::function<void()> while_shown;  // runs inside the box, before it "closes"

  static BoxRecorder& instance() {
    static BoxRecorder recorder;
    return recorder;
  }
  static int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    BoxRecorder& r = instance();
    r.boxes.push_back({owner, text ? text : "(null)", caption ? caption : "(null)", type});
    // A copy: the hook may replace itself while it runs.
    if (const std::function<void()> hook = r.while_shown) hook();
    return IDOK;
  }
};

using ScanFileFn = int(__cdecl*)(const char*);
using CheckFn = unsigned char(__cdecl*)();

// The four verdicts in the order of the checker's display.
struct Verdicts {
  int multi_head, exe_loader, reg_edit, network;
  bool operator==(const Verdicts& o) const {
    return multi_head == o.multi_head && exe_loader == o.exe_loader && reg_edit == o.reg_edit && network == o.network;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Verdicts& v) {
  return os << "{multi " << v.multi_head << ", loader " << v.exe_loader << ", reg " << v.reg_edit << ", net " << v.network << "}";
}

class LoadedDll {
 public:
  LoadedDll() : module_(LoadLibraryA("qorvixdll")) {
    if (!module_) return;
    scan_ = entry<ScanFileFn>("ScanFile");
    multi_head_ = entry<CheckFn>("CheckMultiHead");
    exe_loader_ = entry<CheckFn>("CheckExeLoader");
    reg_edit_ = entry<CheckFn>("CheckRegEdit");
    network_ = entry<CheckFn>("CheckNetwork");
    boxes_redirected_ = patch_import(module_, "USER32.dll", "MessageBoxA",
                                     reinterpret_cast<void*>(&BoxRecorder::MessageBoxA)) != nullptr;
  }
  ~LoadedDll() { unload(); }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;

  void unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }
  // Ready to scan: all five entry points found and no real box can appear.
  bool ready() const {
    return module_ && scan_ && multi_head_ && exe_loader_ && reg_edit_ && network_ && boxes_redirected_;
  }
  HMODULE module() const { return module_; }

  int scan(const std::string& path) const { return scan_(path.c_str()); }
  // Only the low byte of a Check function's result is defined.
  Verdicts verdicts() const {
    return {multi_head_() & 0xFF, exe_loader_() & 0xFF, reg_edit_() & 0xFF, network_() & 0xFF};
  }

 private:
  template <typename Fn>
  Fn entry(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  HMODULE module_;
  ScanFileFn scan_ = nullptr;
  CheckFn multi_head_ = nullptr, exe_loader_ = nullptr, reg_edit_ = nullptr, network_ = nullptr;
  bool boxes_redirected_ = false;
};

// A test beside the loaded DLL, with no box recorded before it starts nor left
// behind, and a folder for its files.
class LoadedDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BoxRecorder::instance() = {};
    ASSERT_TRUE(dll_.ready()) << "qorvixdll.dll not loaded, an export missing, or MessageBoxA not redirected";
  }
  void TearDown() override { BoxRecorder::instance() = {}; }

  LoadedDll dll_;
  TempDir dir_;
};

// The caption and the three refusal texts, as GBK bytes.
inline const std::string kCaption = "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC";  // 检测失败
inline const std::string kText16Bit = "\xB2\xBB\xD6\xA7\xB3\xD6" "16" "\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持16位可执行文件
inline const std::string kTextDos = "\xB2\xBB\xD6\xA7\xB3\xD6" "DOS" "\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持DOS可执行文件
inline const std::string kTextUnknown = "\xCE\xB4\xD6\xAA\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD";  // 未知文件格式

}  // namespace qorvix::test
