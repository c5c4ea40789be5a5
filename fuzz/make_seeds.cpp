// Writes the hand-made seeds of fuzz/corpus/: the shapes the scanner's tests
// build, so the fuzzer starts from every path of the inspection.
//   make_fuzz_seeds <folder>
#include <cstdio>
#include <string>

#include "pe_builder.h"

using qorvix::test::Bytes;
using qorvix::test::build_pe;
using qorvix::test::ImportSpec;
using qorvix::test::PeLayout;
using qorvix::test::PeSpec;

namespace {

std::string g_dir;

void put(const std::string& name, const Bytes& b) {
  const std::string path = g_dir + "/seed-" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
}

const std::vector<ImportSpec> kAllSix = {
    {"ws2_32.dll", {"socket"}, {}},
    {"ADVAPI32.dll", {"RegOpenKeyExA", "RegCloseKey"}, {}},
    {"KERNEL32.dll", {"LoadLibraryA", "GetProcAddress"}, {}, false},
    {"WSOCK32.DLL", {}, {3, 23}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  g_dir = argv[1];

  put("pe32-all-six", build_pe({false, 0x80, kAllSix}));
  put("pe32plus-all-six", build_pe({true, 0x80, kAllSix}));
  put("pe32-no-imports", build_pe({false, 0x80, {}, false}));
  put("pe32-ordinals-only", build_pe({false, 0x80, {{"ws2_32.dll", {}, {1, 2, 3}}}}));

  // Headers overlapping the DOS header, imports inside the headers.
  PeSpec small{false, 4, {{"kernel32.dll", {"GetProcAddress"}, {}}}};
  small.section_raw = 0x120;
  small.section_rva = 0x120;
  put("pe32-lfanew-4", build_pe(small));

  // Two sections whose ranges both hold the import rva, with their own differences.
  PeLayout L;
  Bytes two = build_pe({false, 0x80, kAllSix}, &L);
  two.u16(L.nt + 6, 2);
  const uint32_t s1 = L.section_table + 40;
  two.u32(s1 + 12, L.section_rva).u32(s1 + 16, L.section_size).u32(s1 + 20, L.section_raw + 8);
  put("pe32-two-walks", two);

  Bytes refusal(256);
  refusal.str(0, "MZ", false).u32(0x3C, 0x80);
  put("mz-ne", Bytes(refusal).str(0x80, "NE", false));
  put("mz-le", Bytes(refusal).str(0x80, "LE", false));
  put("mz-mz", Bytes(refusal).u32(0x3C, 0));
  put("mz-unknown", Bytes(refusal).str(0x80, "PE\1\0", false));
  put("mz-lfanew-negative", Bytes(refusal).u32(0x3C, 0xFFFFFFF0u));
  put("mz-short", Bytes(40).str(0, "MZ", false));

  Bytes embedded(4096, 0x90);
  embedded.str(100, "MZ", false).u32(160, 100).str(200, "PE", false);
  embedded.str(1000, "MZ", false).u32(1060, 100).str(1100, "PE", false);
  put("two-embedded", embedded);
  Bytes back(512, 0);
  back.str(0, "PE", false).str(100, "MZ", false).u32(160, static_cast<uint32_t>(-100));
  put("embedded-lfanew-back", back);
  return 0;
}
