// ScanFile and the four Check functions of the real DLL, called through
// LoadLibraryA("qorvixdll") + GetProcAddress: the result and the verdicts of
// every path, the refusal boxes byte for byte, and the module state's life.
#include <gtest/gtest.h>

#include <string>

#include "dll_test.h"
#include "exclusive_access.h"
#include "fixture_files.h"

namespace qorvix::test {
namespace {

// Uses LoadedDllTest's members dll_ and dir_, as the tests below show; this fixture adds nothing
// of its own.
class ScannerDll : public LoadedDllTest {};

// Which refusal box a case expects. None means the recorder must stay empty.
enum class Box { None, SixteenBit, Dos, Unknown };

struct PathCase {
  const char* name;
  Bytes contents;
  int result;
  Verdicts verdicts;
  Box box;
};

// Only called for an expected box. None never reaches it, because the test checks for an empty
// recorder instead, so the default serves Unknown alone.
const std::string& box_text(Box box) {
  switch (box) {
    case Box::SixteenBit: return kText16Bit;
    case Box::Dos: return kTextDos;
    default: return kTextUnknown;
  }
}

// Rewrites the first two bytes of a copy, so the rest of the image stays intact and only its
// leading signature differs.
Bytes with_first_bytes(Bytes b, uint8_t first, uint8_t second) { return b.u8(0, first).u8(1, second); }

// Built afresh on each call. Bytes are values, so edits of copies such as with_first_bytes leave
// `all` untouched.
std::vector<PathCase> path_cases() {
  const Bytes all = image_with_all_imports();
  const Bytes ne = small_mz_leading_to("NE");
  // 40 bytes with "MZ" at the start, too short to hold the four-byte header offset at 0x3C.
  Bytes short_mz(40);
  short_mz.u16(0, 0x5A4D);
  // "MZ" followed by zeros, so the header offset at 0x3C reads 0 and points back at the file's own
  // "MZ".
  Bytes offset_zero(0x80);
  offset_zero.u16(0, 0x5A4D);
  Bytes offset_past_end = small_mz_leading_to("PE");
  offset_past_end.u32(0x3C, 0x7E);  // two bytes short of a signature
  // A PE32+ image that imports by name from two libraries. Its expected verdicts are {0, 1, 0, 1}.
  PeSpec wide;
  wide.pe32plus = true;
  wide.imports = {{"ws2_32.dll", {"connect"}}, {"kernel32.dll", {"GetProcAddress"}}};
  // Each case gives the contents, ScanFile's result, the verdicts (multi_head, exe_loader,
  // reg_edit, network) and the box. The filler and NE cases show multi_head set to 1 while the
  // result stays 0.
  return {
      {"empty file", Bytes(), 0, {0, 0, 0, 0}, Box::None},
      {"one byte", Bytes(1, 'M'), 0, {0, 0, 0, 0}, Box::None},
      {"ZM in place of MZ", with_first_bytes(all, 'Z', 'M'), 0, {0, 0, 0, 0}, Box::None},
      {"lower-case mz", with_first_bytes(all, 'm', 'z'), 0, {0, 0, 0, 0}, Box::None},
      {"no MZ at 0, two images inside", joined({filler(16), all, all}), 0, {1, 0, 0, 0}, Box::None},
      {"MZ to NE", ne, 0, {0, 0, 0, 0}, Box::SixteenBit},
      {"MZ to LE", small_mz_leading_to("LE"), 0, {0, 0, 0, 0}, Box::SixteenBit},
      {"MZ to LX", small_mz_leading_to("LX"), 0, {0, 0, 0, 0}, Box::Unknown},
      {"MZ to PE\\1\\0", small_mz_leading_to(std::string("PE\x01\0", 4)), 0, {0, 0, 0, 0}, Box::Unknown},
      {"header offset 0: its own MZ", offset_zero, 0, {0, 0, 0, 0}, Box::Dos},
      {"MZ shorter than a DOS header", short_mz, 0, {0, 0, 0, 0}, Box::Dos},
      {"header offset past the end", offset_past_end, 0, {0, 0, 0, 0}, Box::Dos},
      {"MZ to NE, two images behind it", joined({ne, all, all}), 0, {1, 0, 0, 0}, Box::SixteenBit},
      {"PE image with all three kinds of import", all, 1, {0, 1, 1, 1}, Box::None},
      {"PE image with the registry import only", image_with_registry_import(), 1, {0, 0, 1, 0}, Box::None},
      {"PE image without imports", image_without_imports(), 1, {0, 0, 0, 0}, Box::None},
      {"PE image with an image appended", joined({all, image_without_imports()}), 1, {1, 1, 1, 1}, Box::None},
      {"64-bit PE image", build_pe(wide), 1, {0, 1, 0, 1}, Box::None},
  };
}

// Each case follows a scan that set every verdict, so it also shows that a
// scan replaces all of them. Afterwards nobody may hold the file.
TEST_F(ScannerDll, EveryPathGivesItsResultVerdictsAndBox) {
  // Two whole images back to back. Scanning them sets all four verdicts to 1, the state every case
  // starts from.
  const std::string everything = dir_.write("everything.exe", joined({image_with_all_imports(), image_with_all_imports()}).vec());
  int n = 0;
  for (const PathCase& c : path_cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(dll_.scan(everything), 1);
    ASSERT_EQ(dll_.verdicts(), (Verdicts{1, 1, 1, 1}));
    // Cleared after the priming scan, so only the boxes of the case's own scan are counted.
    BoxRecorder::instance().boxes.clear();

    // A fresh file name per case, so no earlier case's file is scanned again.
    const std::string path = dir_.write("case" + std::to_string(n++) + ".bin", c.contents.vec());
    EXPECT_EQ(dll_.scan(path), c.result);
    EXPECT_EQ(dll_.verdicts(), c.verdicts);
    const auto& boxes = BoxRecorder::instance().boxes;
    if (c.box == Box::None) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, box_text(c.box));
      EXPECT_EQ(boxes[0].caption, kCaption);
      EXPECT_EQ(boxes[0].owner, nullptr);
      EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    }
    EXPECT_EQ(take_over_and_delete(path), "");
  }
}

TEST_F(ScannerDll, PathsThatCannotBeOpenedGiveZeroSilently) {
  const std::string everything = dir_.write("everything.exe", joined({image_with_all_imports(), image_with_all_imports()}).vec());
  // The empty path, a missing file and the folder itself. Each must clear the four verdicts the
  // priming scan set.
  for (const std::string& path : {std::string(), dir_.path("no such file.exe"), dir_.root()}) {
    SCOPED_TRACE("path \"" + path + "\"");
    ASSERT_EQ(dll_.scan(everything), 1);
    EXPECT_EQ(dll_.scan(path), 0);
    EXPECT_EQ(dll_.verdicts(), (Verdicts{0, 0, 0, 0}));
  }
  // Checked once after the loop, since the recorder is not cleared between paths.
  EXPECT_TRUE(BoxRecorder::instance().boxes.empty());
}

TEST_F(ScannerDll, ChecksBeforeAnyScanAreZeroAndReadingThemChangesNothing) {
  EXPECT_EQ(dll_.verdicts(), (Verdicts{0, 0, 0, 0}));
  ASSERT_EQ(dll_.scan(dir_.write("all.exe", image_with_all_imports().vec())), 1);
  EXPECT_EQ(dll_.verdicts(), (Verdicts{0, 1, 1, 1}));
  // Read twice: calling the Check functions must not alter the state they report.
  EXPECT_EQ(dll_.verdicts(), (Verdicts{0, 1, 1, 1}));
}

TEST_F(ScannerDll, ALibraryLoadedAgainStartsWithZeroVerdicts) {
  ASSERT_EQ(dll_.scan(dir_.write("two.exe", joined({image_with_all_imports(), image_with_all_imports()}).vec())), 1);
  ASSERT_EQ(dll_.verdicts(), (Verdicts{1, 1, 1, 1}));
  // The module handle check proves the library left the process, so the next LoadLibraryA starts
  // from fresh module state.
  dll_.unload();
  ASSERT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "the library is still loaded";

  // Loaded by the default module name. ready() requires all five exports and the box recording to
  // be installed.
  LoadedDll again;
  ASSERT_TRUE(again.ready());
  EXPECT_EQ(again.verdicts(), (Verdicts{0, 0, 0, 0}));
}

}  // namespace
}  // namespace qorvix::test
