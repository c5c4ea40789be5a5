// ScanAndShow and the verdict boxes in this test program, beside a stand-in
// library that calls back into the test whenever it is called: the test sees
// the four boxes at the moment of each check, counts the boxes' OnClick, and
// closes the form from inside a call into the library.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "Unit1.h"
#include "gui_support.h"
#include "scanner_library.h"

namespace {

using qorvix::test::ApplicationScope;

// What the test saw from inside the library's calls, in order.
std::vector<std::string> g_seen;

// The four marks, in the order Mhd, Eld, Reg, Ntw.
std::string Marks() {
  std::string marks;
  for (TsuiCheckBox* box : {frmMain->schkMhd, frmMain->schkEld, frmMain->schkReg, frmMain->schkNtw})
    marks += box->Checked() ? '1' : '0';
  return marks;
}

void OnScan(const char* path) {
  g_seen.push_back(path ? std::string("scan \"") + path + "\"" : "scan (null)");
  if (path && std::strcmp(path, "close") == 0) {
    // The main window closed while this call runs, as under a refusal box.
    TCloseAction action = caHide;
    frmMain->FormClose(frmMain, action);
    g_seen.push_back(GetModuleHandleA("qorvixdll") ? "still loaded" : "unloaded under the call");
  }
}

void OnCheck(const char* name) { g_seen.push_back(std::string(name) + " " + Marks()); }

class ScanRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    Application->CreateForm(frmMain);
    ASSERT_NE(frmMain, nullptr);
    using SetProbe = void(__cdecl*)(void (*)(const char*), void (*)(const char*));
    auto set_probe = qorvix::test::entry_point<SetProbe>(GetModuleHandleA("qorvixdll"), "SetProbe");
    ASSERT_NE(set_probe, nullptr) << "the stand-in library is not the one loaded";
    set_probe(OnScan, OnCheck);
    for (TsuiCheckBox* box : {frmMain->schkMhd, frmMain->schkEld, frmMain->schkReg, frmMain->schkNtw}) {
      box->OnClick = [this, handler = box->OnClick](TObject* sender) {
        ++clicks;
        handler(sender);
      };
    }
  }
  void TearDown() override {
    if (g_pEngine) {
      TCloseAction action = caHide;
      frmMain->FormClose(frmMain, action);
    }
    frmMain = nullptr;
  }
  void Scan(const std::string& path) {
    g_seen.clear();
    g_FileName = path;
    ScanAndShow();
  }

  ApplicationScope scope;
  int clicks = 0;
};

TEST_F(ScanRequests, EachBoxIsSetRightAfterItsOwnCheck) {
  Scan("flags:1111");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"scan \"flags:1111\"", "mhd 0000", "eld 1000", "reg 1100", "ntw 1110"}));
  EXPECT_EQ(Marks(), "1111");

  // All four are set from every successful scan, whatever they showed.
  Scan("flags:0101");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"scan \"flags:0101\"", "mhd 1111", "eld 0111", "reg 0111", "ntw 0101"}));
  EXPECT_EQ(Marks(), "0101");
  EXPECT_EQ(clicks, 0) << "a scan runs no handler of the boxes";
}

TEST_F(ScanRequests, AResultOfZeroTouchesNothingAndAnEmptyNameGoesAsAnEmptyPath) {
  Scan("flags:1010");
  Scan("C:\\nothing\\here.exe");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"scan \"C:\\nothing\\here.exe\""})) << "no check after a result of 0";
  EXPECT_EQ(Marks(), "1010");
  Scan("");
  EXPECT_EQ(g_seen, (std::vector<std::string>{"scan \"\""}));
  EXPECT_EQ(Marks(), "1010");
}

TEST_F(ScanRequests, AVerdictBoxActivatedKeepsItsMark) {
  Scan("flags:1010");
  for (TsuiCheckBox* box : {frmMain->schkMhd, frmMain->schkEld, frmMain->schkReg, frmMain->schkNtw}) {
    box->Click();
    box->Click();
  }
  EXPECT_EQ(clicks, 8);
  EXPECT_EQ(Marks(), "1010");
}

TEST_F(ScanRequests, TheFormClosedDuringTheCallLeavesTheLibraryLoadedUntilItReturns) {
  Scan("flags:0110");
  Scan("close");
  // The call returned 1, but the binding is gone: nothing is asked or shown.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"scan \"close\"", "still loaded"}));
  EXPECT_EQ(Marks(), "0110");
  EXPECT_EQ(g_pEngine, nullptr);
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "released once the call returned";
}

}  // namespace
