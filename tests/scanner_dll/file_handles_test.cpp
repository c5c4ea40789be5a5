// What the real DLL holds of the scanned file: a file that another handle has
// open for writing is read by the byte scan but refused for the view; no
// handle is left when ScanFile returns, nor while a refusal box is up; and a
// scan started from inside the box runs in full and its verdicts stand.
#include <gtest/gtest.h>

#include <string>

#include "dll_test.h"
#include "exclusive_access.h"
#include "fixture_files.h"

namespace qorvix::test {
namespace {

class ScannerDllFiles : public LoadedDllTest {};

// An image with all three kinds of import and a second image behind it.
Bytes two_images() { return joined({image_with_all_imports(), image_without_imports()}); }

TEST_F(ScannerDllFiles, AFileOpenForWritingIsCountedButNotViewed) {
  const std::string path = dir_.write("held.exe", two_images().vec());
  ASSERT_EQ(dll_.scan(path), 1);
  ASSERT_EQ(dll_.verdicts(), (Verdicts{1, 1, 1, 1}));

  const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(dll_.scan(path), 0);
  EXPECT_EQ(dll_.verdicts(), (Verdicts{1, 0, 0, 0}));
  EXPECT_TRUE(BoxRecorder::instance().boxes.empty());
  CloseHandle(writer);

  EXPECT_EQ(dll_.scan(path), 1) << "the writer is gone";
  EXPECT_EQ(take_over_and_delete(path), "");
}

TEST_F(ScannerDllFiles, NothingOfTheFileIsHeldWhileTheRefusalBoxIsUp) {
  const std::string path = dir_.write("ne.exe", joined({small_mz_leading_to("NE"), two_images()}).vec());
  std::string inside_box = "the box was not shown";
  BoxRecorder::instance().while_shown = [&] { inside_box = take_over_and_delete(path); };

  EXPECT_EQ(dll_.scan(path), 0);
  EXPECT_EQ(inside_box, "");
  ASSERT_EQ(BoxRecorder::instance().boxes.size(), 1u);
  EXPECT_EQ(BoxRecorder::instance().boxes[0].text, kText16Bit);
  // The outer call touches nothing after the box: the byte scan's verdict stays.
  EXPECT_EQ(dll_.verdicts(), (Verdicts{1, 0, 0, 0}));
}

TEST_F(ScannerDllFiles, AScanStartedInsideTheBoxRunsInFullAndItsVerdictsStand) {
  // The outer file holds two images (multi 1); the inner one is a single image
  // with every kind of import (multi 0), so each verdict shows whose it is.
  const std::string outer = dir_.write("outer.exe", joined({small_mz_leading_to("LE"), two_images()}).vec());
  const std::string inner = dir_.write("inner.exe", image_with_all_imports().vec());
  int inner_result = -1;
  Verdicts inner_verdicts{-1, -1, -1, -1};
  BoxRecorder::instance().while_shown = [&] {
    BoxRecorder::instance().while_shown = nullptr;
    inner_result = dll_.scan(inner);
    inner_verdicts = dll_.verdicts();
  };

  EXPECT_EQ(dll_.scan(outer), 0);
  EXPECT_EQ(inner_result, 1);
  EXPECT_EQ(inner_verdicts, (Verdicts{0, 1, 1, 1}));
  EXPECT_EQ(dll_.verdicts(), (Verdicts{0, 1, 1, 1}));
  EXPECT_EQ(BoxRecorder::instance().boxes.size(), 1u);
  EXPECT_EQ(take_over_and_delete(outer), "");
  EXPECT_EQ(take_over_and_delete(inner), "");
}

}  // namespace
}  // namespace qorvix::test
