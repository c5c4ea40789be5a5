// ScanFile over real files in the native build: the result and the four
// verdicts of every path, and what the refusal box showed (recorded in place
// of the stand-in's box).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "open_handles.h"
#include "pe_builder.h"
#include "qorvixdll.h"
#include "scanner_library.h"
#include "temp_files.h"

namespace qorvix {
namespace {

using test::BoxRecorder;
using test::Bytes;
using test::build_pe;
using test::mz_leading_to;
using test::PeSpec;
using test::ScanAnswer;
using test::two_embedded_images;

// Pairs a ScanFile result with the four verdicts read right after it, so a test compares the
// result and every flag of one scan in a single value.
ScanAnswer verdicts(int result) { return {result, test::linked_scanner().verdicts()}; }
ScanAnswer scan(const std::string& path) { return verdicts(ScanFile(path.c_str())); }

// One import of each kind the scanner reports: LoadLibraryA by name, RegOpenKeyExA by name, and
// ws2_32.dll with no names and only the entry 3, so the network verdict cannot depend on a
// function name.
const PeSpec kAllImports = [] {
  PeSpec s;
  s.imports = {{"kernel32.dll", {"LoadLibraryA"}}, {"advapi32.dll", {"RegOpenKeyExA"}}, {"ws2_32.dll", {}, {3}}};
  return s;
}();

// Every refusal box recorded; `while_shown` runs while the box is "up".
class ScanFileTest : public testing::Test {
 protected:
  // The recorder is one static instance shared by every test, so boxes and hooks from an earlier
  // test must not leak into this one.
  void SetUp() override { BoxRecorder::instance() = {}; }
  void TearDown() override { BoxRecorder::instance() = {}; }
  std::string file(const std::string& name, const Bytes& b) { return dir_.write(name, b.vec()); }

  test::TempDir dir_;
  const test::BoxRecording recording_;
  // These references stay valid across SetUp and TearDown, because assigning `{}` resets the
  // instance's contents, not its address.
  std::vector<test::RecordedBox>& boxes_ = BoxRecorder::instance().boxes;
  std::function<void()>& during_ = BoxRecorder::instance().while_shown;
};

// Runs first in this program: nothing has been scanned yet.
TEST_F(ScanFileTest, ChecksAreZeroBeforeAnyScan) {
  // Passing 0 reads the verdicts without scanning; reading them twice shows that reading does not
  // change them.
  EXPECT_EQ(verdicts(0), (ScanAnswer{0, 0, 0, 0, 0}));
  EXPECT_EQ(verdicts(0), (ScanAnswer{0, 0, 0, 0, 0}));
}

TEST_F(ScanFileTest, ResultAndVerdictsOfEveryPath) {
  // Builds a second image at the end of the first and pads the file to second + 0x80 bytes, so a
  // scan sees two images; for a first image of N bytes the file is N + 0x80 bytes.
  Bytes image_after_another = build_pe(kAllImports);
  const size_t second = image_after_another.size();
  test::put_image(image_after_another, second, second + 0x40);
  image_after_another.resize(second + 0x80);

  struct Row {
    const char* name;
    std::string path;
    ScanAnswer expected;
    // Points at the expected box text, checked byte for byte against the recording.
    const std::string* box;  // null: no box
  } rows[] = {
      {"empty path", "", {0, 0, 0, 0, 0}, nullptr},
      {"missing file", dir_.path("missing.exe"), {0, 0, 0, 0, 0}, nullptr},
      {"directory", dir_.root(), {0, 0, 0, 0, 0}, nullptr},
      {"empty file", file("empty.exe", Bytes()), {0, 0, 0, 0, 0}, nullptr},
      {"one byte", file("one.exe", Bytes(1, 'M')), {0, 0, 0, 0, 0}, nullptr},
      {"not MZ", file("text.exe", Bytes().str(0, "hello world")), {0, 0, 0, 0, 0}, nullptr},
      {"not MZ, two embedded images", file("two.bin", two_embedded_images()), {0, 1, 0, 0, 0}, nullptr},
      {"NE", file("ne.exe", mz_leading_to("NE")), {0, 0, 0, 0, 0}, &test::kText16Bit},
      {"LE", file("le.exe", mz_leading_to("LE")), {0, 0, 0, 0, 0}, &test::kText16Bit},
      {"LX", file("lx.exe", mz_leading_to("LX")), {0, 0, 0, 0, 0}, &test::kTextUnknown},
      {"PE without zeros", file("pex.exe", mz_leading_to("PEXX")), {0, 0, 0, 0, 0}, &test::kTextUnknown},
      {"header offset 0", file("dos0.exe", Bytes(256).str(0, "MZ", false)), {0, 0, 0, 0, 0}, &test::kTextDos},
      {"MZ shorter than 64 bytes", file("short.exe", Bytes(20).str(0, "MZ", false)), {0, 0, 0, 0, 0}, &test::kTextDos},
      {"header offset past the end", file("far.exe", Bytes(256).str(0, "MZ", false).u32(0x3C, 0x7FFFFFFF)), {0, 0, 0, 0, 0}, &test::kTextDos},
      {"PE, no imports", file("plain.exe", build_pe({})), {1, 0, 0, 0, 0}, nullptr},
      {"PE with all three imports", file("all.exe", build_pe(kAllImports)), {1, 0, 1, 1, 1}, nullptr},
      {"PE followed by a second image", file("double.exe", image_after_another), {1, 1, 1, 1, 1}, nullptr},
      {"PE32+", file("64.exe", [] { PeSpec s = kAllImports; s.pe32plus = true; return build_pe(s); }()), {1, 0, 1, 1, 1}, nullptr},
  };
  for (const Row& row : rows) {
    // A scan that sets every flag first: each row must clear what it does not set.
    ScanFile(file("before.exe", image_after_another).c_str());
    // Only the row's own scan may add boxes; the priming scan's state is dropped here.
    boxes_.clear();
    EXPECT_EQ(scan(row.path), row.expected) << row.name;
    if (row.box) {
      // A refusal is exactly one box with the fixed caption, no owner window and an OK button.
      ASSERT_EQ(boxes_.size(), 1u) << row.name;
      EXPECT_EQ(boxes_[0].text, *row.box) << row.name;
      EXPECT_EQ(boxes_[0].caption, test::kCaption) << row.name;
      EXPECT_EQ(boxes_[0].owner, nullptr) << row.name;
      EXPECT_EQ(boxes_[0].type, MB_OK) << row.name;
    } else {
      EXPECT_TRUE(boxes_.empty()) << row.name;
    }
  }
}

TEST_F(ScanFileTest, NullPathIsRefusedSilently) {
  // Unlike the NE, LE and DOS rows, a null path gives 0 with no box at all.
  EXPECT_EQ(verdicts(ScanFile(nullptr)), (ScanAnswer{0, 0, 0, 0, 0}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ScanFileTest, NothingOfTheFileIsHeldWhileTheBoxIsUpOrAfter) {
  const std::string ne = file("ne.exe", mz_leading_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  const long before = test::open_handles();
  long during = -1;
  // The hook records the handle count while the box is up; an equal count means the file was
  // closed before the box appeared.
  during_ = [&] { during = test::open_handles(); };
  EXPECT_EQ(ScanFile(ne.c_str()), 0);
  EXPECT_EQ(during, before);
  EXPECT_EQ(ScanFile(pe.c_str()), 1);
  EXPECT_EQ(test::open_handles(), before);
}

TEST_F(ScanFileTest, ScanStartedWhileTheBoxIsUpKeepsItsVerdicts) {
  const std::string ne = file("ne.exe", mz_leading_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  int nested = -1;
  during_ = [&] {
    // The hook clears itself before the nested scan, so any box that scan shows cannot start yet
    // another scan.
    during_ = nullptr;
    nested = ScanFile(pe.c_str());
  };
  // The NE scan returns 0, but the verdicts read afterwards are the nested PE scan's, because the
  // outer call touches no flag after its box.
  EXPECT_EQ(verdicts(ScanFile(ne.c_str())), (ScanAnswer{0, 0, 1, 1, 1}));
  EXPECT_EQ(nested, 1);
}

// Whatever a call beneath ScanFile throws stays inside the library: the scan
// returns 0, as it does when memory runs out, and holds nothing of the file.
TEST_F(ScanFileTest, NoExceptionCrossesScanFile) {
  const std::string ne = file("ne.exe", mz_leading_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  const std::function<void()> throwers[] = {
      [] { throw std::runtime_error("from the box"); },
      [] { throw 42; },  // not derived from std::exception
  };
  const long before = test::open_handles();
  for (const auto& thrower : throwers) {
    // Each round first sets the flags with a PE scan, so the all-zero verdicts after the throw
    // prove they were cleared.
    ASSERT_EQ(ScanFile(pe.c_str()), 1);
    during_ = thrower;
    int result = -1;
    EXPECT_NO_THROW(result = ScanFile(ne.c_str()));
    EXPECT_EQ(verdicts(result), (ScanAnswer{0, 0, 0, 0, 0}));
    // The handle count matches the count taken before the loop, so a throw from inside the box
    // leaves no handle to the file open.
    EXPECT_EQ(test::open_handles(), before);
    // Cleared so that the next round's priming scan runs with no hook.
    during_ = nullptr;
  }
}

}  // namespace
}  // namespace qorvix
