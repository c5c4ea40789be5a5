// ScanFile over real files in the native build: the result and the four
// verdicts of every path, and what the refusal box showed (recorded in place
// of the stand-in's box).
#include <dirent.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pe_builder.h"
#include "qorvixdll.h"
#include "temp_files.h"
#include "win32_api.h"

namespace qorvix {
namespace {

using test::Bytes;
using test::build_pe;
using test::PeSpec;

struct Box {
  std::string text, caption;
  bool owned;
  UINT type;
};

// Records every refusal box; `during` runs while the box is "up".
std::vector<Box> g_boxes;
std::function<void()> g_during;

int record_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  g_boxes.push_back({text, caption, owner != nullptr, type});
  if (g_during) g_during();
  return 1;
}

struct Scan {
  int result;
  unsigned char multi, loader, reg, net;
  bool operator==(const Scan& o) const {
    return result == o.result && multi == o.multi && loader == o.loader && reg == o.reg && net == o.net;
  }
};
std::ostream& operator<<(std::ostream& os, const Scan& s) {
  return os << "{result " << s.result << ", multi " << int(s.multi) << ", loader " << int(s.loader) << ", reg "
            << int(s.reg) << ", net " << int(s.net) << "}";
}

Scan verdicts(int result) { return {result, CheckMultiHead(), CheckExeLoader(), CheckRegEdit(), CheckNetwork()}; }
Scan scan(const std::string& path) { return verdicts(ScanFile(path.c_str())); }

int open_descriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

const char k16Bit[] = "\xB2\xBB\xD6\xA7\xB3\xD6\x31\x36\xCE\xBB\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";  // 不支持16位可执行文件
const char kDos[] = "\xB2\xBB\xD6\xA7\xB3\xD6\x44\x4F\x53\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE";         // 不支持DOS可执行文件
const char kUnknown[] = "\xCE\xB4\xD6\xAA\xCE\xC4\xBC\xFE\xB8\xF1\xCA\xBD";                               // 未知文件格式
const char kCaption[] = "\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC";                                              // 检测失败

Bytes mz_pointing_to(const char* sig) {
  Bytes b(256);
  b.str(0, "MZ", false).u32(0x3C, 0x80).str(0x80, sig, false);
  return b;
}

// Two embedded images inside a file that does not begin with "MZ".
Bytes two_embedded_images() {
  Bytes b(4096, 0x90);
  b.str(100, "MZ", false).u32(160, 100).str(200, "PE", false);
  b.str(1000, "MZ", false).u32(1060, 100).str(1100, "PE", false);
  return b;
}

const PeSpec kAllImports = [] {
  PeSpec s;
  s.imports = {{"kernel32.dll", {"LoadLibraryA"}}, {"advapi32.dll", {"RegOpenKeyExA"}}, {"ws2_32.dll", {}, {3}}};
  return s;
}();

class ScanFileTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxStandIn(record_box);
    g_boxes.clear();
    g_during = nullptr;
  }
  void TearDown() override {
    SetMessageBoxStandIn(previous_);
    g_during = nullptr;
  }
  std::string file(const std::string& name, const Bytes& b) { return dir_.write(name, b.vec()); }

  test::TempDir dir_;
  MessageBoxFn previous_ = nullptr;
};

// Runs first in this program: nothing has been scanned yet.
TEST_F(ScanFileTest, ChecksAreZeroBeforeAnyScan) {
  EXPECT_EQ(verdicts(0), (Scan{0, 0, 0, 0, 0}));
  EXPECT_EQ(verdicts(0), (Scan{0, 0, 0, 0, 0}));
}

TEST_F(ScanFileTest, ResultAndVerdictsOfEveryPath) {
  Bytes image_after_another = build_pe(kAllImports);
  const size_t second = image_after_another.size();
  image_after_another.str(second, "MZ", false).u32(second + 60, 0x40).str(second + 0x40, "PE", false);
  image_after_another.resize(second + 0x80);

  struct Row {
    const char* name;
    std::string path;
    Scan expected;
    const char* box;  // null: no box
  } rows[] = {
      {"empty path", "", {0, 0, 0, 0, 0}, nullptr},
      {"missing file", dir_.path("missing.exe"), {0, 0, 0, 0, 0}, nullptr},
      {"directory", dir_.root(), {0, 0, 0, 0, 0}, nullptr},
      {"empty file", file("empty.exe", Bytes()), {0, 0, 0, 0, 0}, nullptr},
      {"one byte", file("one.exe", Bytes(1, 'M')), {0, 0, 0, 0, 0}, nullptr},
      {"not MZ", file("text.exe", Bytes().str(0, "hello world")), {0, 0, 0, 0, 0}, nullptr},
      {"not MZ, two embedded images", file("two.bin", two_embedded_images()), {0, 1, 0, 0, 0}, nullptr},
      {"NE", file("ne.exe", mz_pointing_to("NE")), {0, 0, 0, 0, 0}, k16Bit},
      {"LE", file("le.exe", mz_pointing_to("LE")), {0, 0, 0, 0, 0}, k16Bit},
      {"LX", file("lx.exe", mz_pointing_to("LX")), {0, 0, 0, 0, 0}, kUnknown},
      {"PE without zeros", file("pex.exe", mz_pointing_to("PEXX")), {0, 0, 0, 0, 0}, kUnknown},
      {"header offset 0", file("dos0.exe", Bytes(256).str(0, "MZ", false)), {0, 0, 0, 0, 0}, kDos},
      {"MZ shorter than 64 bytes", file("short.exe", Bytes(20).str(0, "MZ", false)), {0, 0, 0, 0, 0}, kDos},
      {"header offset past the end", file("far.exe", Bytes(256).str(0, "MZ", false).u32(0x3C, 0x7FFFFFFF)), {0, 0, 0, 0, 0}, kDos},
      {"PE, no imports", file("plain.exe", build_pe({})), {1, 0, 0, 0, 0}, nullptr},
      {"PE with all three imports", file("all.exe", build_pe(kAllImports)), {1, 0, 1, 1, 1}, nullptr},
      {"PE followed by a second image", file("double.exe", image_after_another), {1, 1, 1, 1, 1}, nullptr},
      {"PE32+", file("64.exe", [] { PeSpec s = kAllImports; s.pe32plus = true; return build_pe(s); }()), {1, 0, 1, 1, 1}, nullptr},
  };
  for (const Row& row : rows) {
    // A scan that sets every flag first: each row must clear what it does not set.
    ScanFile(file("before.exe", image_after_another).c_str());
    g_boxes.clear();
    EXPECT_EQ(scan(row.path), row.expected) << row.name;
    if (row.box) {
      ASSERT_EQ(g_boxes.size(), 1u) << row.name;
      EXPECT_EQ(g_boxes[0].text, row.box) << row.name;
      EXPECT_EQ(g_boxes[0].caption, kCaption) << row.name;
      EXPECT_FALSE(g_boxes[0].owned) << row.name;
      EXPECT_EQ(g_boxes[0].type, MB_OK) << row.name;
    } else {
      EXPECT_TRUE(g_boxes.empty()) << row.name;
    }
  }
}

TEST_F(ScanFileTest, NullPathIsRefusedSilently) {
  EXPECT_EQ(verdicts(ScanFile(nullptr)), (Scan{0, 0, 0, 0, 0}));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ScanFileTest, NothingOfTheFileIsHeldWhileTheBoxIsUpOrAfter) {
  const std::string ne = file("ne.exe", mz_pointing_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  const int before = open_descriptors();
  int during = -1;
  g_during = [&] { during = open_descriptors(); };
  EXPECT_EQ(ScanFile(ne.c_str()), 0);
  EXPECT_EQ(during, before);
  EXPECT_EQ(ScanFile(pe.c_str()), 1);
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(ScanFileTest, ScanStartedWhileTheBoxIsUpKeepsItsVerdicts) {
  const std::string ne = file("ne.exe", mz_pointing_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  int nested = -1;
  g_during = [&] {
    g_during = nullptr;
    nested = ScanFile(pe.c_str());
  };
  EXPECT_EQ(verdicts(ScanFile(ne.c_str())), (Scan{0, 0, 1, 1, 1}));
  EXPECT_EQ(nested, 1);
}

// Whatever a call beneath ScanFile throws stays inside the library: the scan
// returns 0, as it does when memory runs out, and holds nothing of the file.
TEST_F(ScanFileTest, NoExceptionCrossesScanFile) {
  const std::string ne = file("ne.exe", mz_pointing_to("NE"));
  const std::string pe = file("pe.exe", build_pe(kAllImports));
  const std::function<void()> throwers[] = {
      [] { throw std::runtime_error("from the box"); },
      [] { throw 42; },  // not derived from std::exception
  };
  const int before = open_descriptors();
  for (const auto& thrower : throwers) {
    ASSERT_EQ(ScanFile(pe.c_str()), 1);
    g_during = thrower;
    int result = -1;
    EXPECT_NO_THROW(result = ScanFile(ne.c_str()));
    EXPECT_EQ(verdicts(result), (Scan{0, 0, 0, 0, 0}));
    EXPECT_EQ(open_descriptors(), before);
    g_during = nullptr;
  }
}

}  // namespace
}  // namespace qorvix
