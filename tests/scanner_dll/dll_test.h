// The fixture of the DLL tests: qorvixdll.dll loaded beside the test program,
// with no box recorded before a test starts nor left behind, and a folder for
// its files.
#pragma once

#include <gtest/gtest.h>

#include "box_recorder.h"
#include "scanner_library.h"
#include "temp_files.h"

namespace qorvix::test {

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

}  // namespace qorvix::test
