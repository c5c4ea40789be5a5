// The test-only exports of the recording stand-in for qorvixdll.dll, reached
// through the module that is already loaded, so the test takes no reference;
// and what every binding without a usable library answers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "CVesk.h"
#include "scanner_library.h"

namespace qorvix::test {

class RecordingLibrary {
 public:
  // Null members when the module is not loaded.
  RecordingLibrary() : module_(GetModuleHandleA("qorvixdll")) {}
  bool found() const { return module_ != nullptr && entry("RecordedCalls") != nullptr; }
  HMODULE module() const { return module_; }

  long calls() const { return entry_point<long(__cdecl*)()>(module_, "RecordedCalls")(); }
  const char* last_path() const { return entry_point<const char*(__cdecl*)()>(module_, "RecordedPath")(); }
  void set_answers(int scan, unsigned multi_head, unsigned exe_loader, unsigned reg_edit, unsigned network) const {
    entry_point<void(__cdecl*)(int, unsigned, unsigned, unsigned, unsigned)>(module_, "SetAnswers")(
        scan, multi_head, exe_loader, reg_edit, network);
  }
  using Export = void (*)();
  Export entry(const char* name) const { return entry_point<Export>(module_, name); }

 private:
  HMODULE module_;
};

// A binding without a usable library: every forwarder answers 0.
inline void expect_zero_answers(CVesk& vesk) {
  EXPECT_EQ(vesk.ScanFile("C:\\windows\\system32\\kernel32.dll"), 0);
  EXPECT_EQ(vesk.ScanFile(""), 0);
  EXPECT_FALSE(vesk.CheckMultiHead());
  EXPECT_FALSE(vesk.CheckExeLoader());
  EXPECT_FALSE(vesk.CheckRegEdit());
  EXPECT_FALSE(vesk.CheckNetwork());
}

}  // namespace qorvix::test
