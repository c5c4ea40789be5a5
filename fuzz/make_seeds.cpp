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

// Bare headers: "MZ", e_lfanew 0x80, "PE\0\0", the optional header's Magic and
// NumberOfSections; the caller adds sections, the import entry and the data.
Bytes bare_headers(uint16_t sections, bool pe32plus = false) {
  Bytes b;
  b.u16(0, 0x5A4D).u32(0x3C, 0x80).u32(0x80, 0x00004550).u16(0x86, sections);
  b.u16(0x80 + 20, pe32plus ? 0xF0 : 0xE0).u16(0x80 + 24, pe32plus ? 0x20B : 0x10B);
  return b;
}
void section(Bytes& b, int i, uint32_t va, uint32_t vsize, uint32_t raw, uint32_t ptr, bool pe32plus = false) {
  const size_t at = 0x80 + (pe32plus ? 0x108 : 0xF8) + 40 * i;
  b.u32(at + 8, vsize).u32(at + 12, va).u32(at + 16, raw).u32(at + 20, ptr);
}
// One descriptor at file offset `at` for "ws2_32.dll" whose thunk array names
// GetProcAddress and RegCloseKey; all of it behind the descriptor, every rva
// written as file offset - d.
void imports_at(Bytes& b, size_t at, uint32_t d, bool pe32plus = false) {
  const auto rva = [d](size_t off) { return static_cast<uint32_t>(off - d); };
  const size_t name = at + 40, f1 = at + 56, f2 = at + 76, thunks = at + 96;
  b.str(name, "ws2_32.dll").u16(f1, 0).str(f1 + 2, "GetProcAddress").u16(f2, 0).str(f2 + 2, "RegCloseKey");
  if (pe32plus) b.u64(thunks, rva(f1)).u64(thunks + 8, rva(f2)).u64(thunks + 16, 0);
  else b.u32(thunks, rva(f1)).u32(thunks + 4, rva(f2)).u32(thunks + 8, 0);
  b.u32(at, rva(thunks)).u32(at + 12, rva(name)).u32(at + 16, rva(thunks)).u32(at + 20 + 12, 0);
}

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

  // Edges of the section match. Each file holds readable imports that only a
  // wrong reading of the rule would walk; the rule gives no verdict.
  {  // the import rva is section 0's exclusive end (and section 1's start)
    Bytes b = bare_headers(2);
    section(b, 0, 0x1000, 0x200, 0x200, 0x400);
    section(b, 1, 0x1200, 0x200, 0x200, 0x200);
    b.u32(0x100, 0x1200);
    imports_at(b, 0x600, 0x400 - 0x1000);
    b.resize(0x800);
    put("edge-rva-at-section-end", b);
  }
  {  // VirtualAddress + SizeOfRawData wraps past 2^32
    Bytes b = bare_headers(1);
    section(b, 0, 0xFFFFF000, 0x2000, 0x2000, 0x200);
    b.u32(0x100, 0xFFFFF800);
    imports_at(b, 0xA00, 0x200 - 0xFFFFF000);
    b.resize(0xC00);
    put("edge-section-end-wraps", b);
  }
  {  // SizeOfRawData 0, VirtualSize covering the rva
    Bytes b = bare_headers(1);
    section(b, 0, 0x1000, 0x1000, 0, 0x200);
    b.u32(0x100, 0x1000);
    imports_at(b, 0x200, 0x200 - 0x1000);
    b.resize(0x400);
    put("edge-raw-size-zero", b);
  }
  {  // the library name is the file's last bytes, with no zero after it
    Bytes b = bare_headers(1);
    section(b, 0, 0x1000, 0x200, 0x200, 0x200);
    b.u32(0x100, 0x1000);
    imports_at(b, 0x200, 0x200 - 0x1000);
    b.u32(0x200 + 12, 0x1000 + 0x200).str(0x400, "ws2_32.dll", false);
    b.resize(0x400 + 10);
    put("edge-library-name-unterminated-at-end", b);
  }
  {  // a function name is the file's last bytes, with no zero after it
    Bytes b = bare_headers(1);
    section(b, 0, 0x1000, 0x200, 0x200, 0x200);
    b.u32(0x100, 0x1000);
    imports_at(b, 0x200, 0x200 - 0x1000);
    b.u32(0x200 + 96, 0x1000 + 0x200).u16(0x400, 0).str(0x402, "LoadLibraryA", false);
    b.resize(0x402 + 12);
    put("edge-function-name-unterminated-at-end", b);
  }
  {  // bit 31 of a thunk entry: an ordinal in PE32, part of the rva in PE32+
    for (bool plus : {false, true}) {
      Bytes b = bare_headers(1, plus);
      const uint32_t va = 0x80001000, d = static_cast<uint32_t>(0x200 - va);
      section(b, 0, va, 0x200, 0x200, 0x200, plus);
      b.u32(plus ? 0x110 : 0x100, va);
      imports_at(b, 0x200, d, plus);
      b.resize(0x400);
      put(plus ? "edge-bit31-pe32plus-name" : "edge-bit31-pe32-ordinal", b);
    }
  }
  return 0;
}
