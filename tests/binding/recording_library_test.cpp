// CVesk beside a complete qorvixdll.dll that records its calls: each
// forwarder makes exactly one call, hands the path pointer on unchanged (the
// empty path too) and returns the library's answer unchanged, of a check's
// result its low byte alone.
#include <gtest/gtest.h>

#include <memory>

#include "CVesk.h"
#include "recording_library.h"

namespace qorvix::test {
namespace {

class BindingToACompleteLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library_.found()) << "the recording qorvixdll.dll is not loaded"; }

  std::unique_ptr<CVesk> vesk_ = std::make_unique<CVesk>();
  RecordingLibrary library_;
};

TEST_F(BindingToACompleteLibrary, ScanFileHandsThePathOnAndReturnsTheResultUnchanged) {
  const char empty[] = "";
  const char path[] = "C:\\some folder\\\xB2\xE2\xCA\xD4.exe";  // a GBK name
  for (int answer : {0, 1, -1, 2}) {
    SCOPED_TRACE(answer);
    library_.set_answers(answer, 0, 0, 0, 0);
    const long before = library_.calls();
    EXPECT_EQ(vesk_->ScanFile(path), answer);
    EXPECT_EQ(library_.last_path(), path) << "not the caller's pointer";
    EXPECT_EQ(vesk_->ScanFile(empty), answer);
    EXPECT_EQ(library_.last_path(), empty) << "the empty path did not reach the library unchanged";
    EXPECT_EQ(library_.calls() - before, 2);
  }
}

TEST_F(BindingToACompleteLibrary, EachCheckReturnsTheLowByteOfItsOwnExport) {
  struct Answers {
    unsigned multi_head, exe_loader, reg_edit, network;
  };
  // One flag set at a time shows that each check calls its own export; bits
  // above the low byte are no part of the flag.
  const Answers cases[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
                           {0xABCDEF01, 0xFFFFFF00, 0x100, 0x12345601}};
  for (const Answers& a : cases) {
    library_.set_answers(0, a.multi_head, a.exe_loader, a.reg_edit, a.network);
    const long before = library_.calls();
    EXPECT_EQ(vesk_->CheckMultiHead(), (a.multi_head & 0xFF) != 0) << std::hex << a.multi_head;
    EXPECT_EQ(vesk_->CheckExeLoader(), (a.exe_loader & 0xFF) != 0) << std::hex << a.exe_loader;
    EXPECT_EQ(vesk_->CheckRegEdit(), (a.reg_edit & 0xFF) != 0) << std::hex << a.reg_edit;
    EXPECT_EQ(vesk_->CheckNetwork(), (a.network & 0xFF) != 0) << std::hex << a.network;
    EXPECT_EQ(library_.calls() - before, 4);
  }
}

}  // namespace
}  // namespace qorvix::test
