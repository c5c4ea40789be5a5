// The export directory of the built qorvixdll.dll, read from the file: the
// module name, the ordinal base, exactly five named code exports in byte
// order, no forwarders and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scanner_library.h"

namespace {

// The DLL beside this test program.
std::string dll_path() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self, n);
  return dir.substr(0, dir.find_last_of("\\/") + 1) + "qorvixdll.dll";
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
    std::fclose(f);
  }
  return bytes;
}

struct Section {
  uint32_t rva, virtual_size, raw, raw_size, characteristics;
};

// The file's headers and sections, with bounded reads that fail the test
// instead of reading past the end.
class PeFile {
 public:
  explicit PeFile(std::vector<uint8_t> bytes) : b_(std::move(bytes)) {
    nt_ = u32(0x3C);
    const uint32_t opt = nt_ + 24;
    const uint32_t sections = opt + u16(nt_ + 20);
    for (uint32_t i = 0; i < u16(nt_ + 6); ++i) {
      const uint32_t s = sections + 40 * i;
      sections_.push_back({u32(s + 12), u32(s + 8), u32(s + 20), u32(s + 16), u32(s + 36)});
    }
  }
  uint32_t nt() const { return nt_; }
  uint16_t u16(uint64_t at) const { return static_cast<uint16_t>(byte(at) | byte(at + 1) << 8); }
  uint32_t u32(uint64_t at) const { return u16(at) | uint32_t{u16(at + 2)} << 16; }
  // The file offset of `rva`, and the section that holds it.
  uint64_t offset(uint32_t rva, const Section** in = nullptr) const {
    for (const Section& s : sections_) {
      if (rva - s.rva < std::max(s.virtual_size, s.raw_size)) {
        if (in) *in = &s;
        return s.raw + (rva - s.rva);
      }
    }
    ADD_FAILURE() << "rva " << rva << " lies in no section";
    return b_.size();
  }
  std::string str(uint32_t rva) const {
    std::string s;
    for (uint64_t at = offset(rva); byte(at) != 0; ++at) s += static_cast<char>(byte(at));
    return s;
  }

 private:
  uint8_t byte(uint64_t at) const {
    if (at >= b_.size()) {
      ADD_FAILURE() << "read past the end of the file at " << at;
      return 0;
    }
    return b_[at];
  }
  std::vector<uint8_t> b_;
  uint32_t nt_ = 0;
  std::vector<Section> sections_;
};

TEST(ExportDirectory, HoldsExactlyTheFiveFunctionsByNameAndOrdinal) {
  const std::vector<uint8_t> bytes = read_file(dll_path());
  ASSERT_GT(bytes.size(), 0x400u) << dll_path();
  const PeFile pe(bytes);
  ASSERT_EQ(pe.u32(pe.nt()), 0x00004550u);
  ASSERT_EQ(pe.u16(pe.nt() + 24), 0x10B) << "a 32-bit image";
  ASSERT_NE(pe.u16(pe.nt() + 22) & IMAGE_FILE_DLL, 0);

  const uint32_t dir_rva = pe.u32(pe.nt() + 24 + 0x60), dir_size = pe.u32(pe.nt() + 24 + 0x64);
  ASSERT_NE(dir_rva, 0u);
  const uint64_t dir = pe.offset(dir_rva);
  const uint32_t name = pe.u32(dir + 12), base = pe.u32(dir + 16);
  const uint32_t functions = pe.u32(dir + 20), names = pe.u32(dir + 24);
  const uint32_t address_table = pe.u32(dir + 28), name_table = pe.u32(dir + 32), ordinal_table = pe.u32(dir + 36);

  EXPECT_EQ(pe.str(name), "qorvixdll.dll");
  EXPECT_EQ(base, 1u);
  ASSERT_EQ(functions, 5u);
  ASSERT_EQ(names, 5u);

  // Names in ascending byte order; the n-th name is bound to the n-th address.
  const char* const expected[] = {"CheckExeLoader", "CheckMultiHead", "CheckNetwork", "CheckRegEdit", "ScanFile"};
  const qorvix::test::LoadedDll dll;
  const HMODULE loaded = dll.module();
  ASSERT_NE(loaded, nullptr);
  for (uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(pe.str(pe.u32(pe.offset(name_table) + 4 * i)), expected[i]);
    EXPECT_EQ(pe.u16(pe.offset(ordinal_table) + 2 * i), i) << "ordinal " << base + i;

    const uint32_t rva = pe.u32(pe.offset(address_table) + 4 * i);
    ASSERT_NE(rva, 0u) << "an empty slot in the address table";
    EXPECT_FALSE(rva - dir_rva < dir_size) << "a forwarder";
    const Section* section = nullptr;
    pe.offset(rva, &section);
    ASSERT_NE(section, nullptr);
    EXPECT_NE(section->characteristics & IMAGE_SCN_MEM_EXECUTE, 0u) << "exported data, not code";
    // What the loader finds under the name and under the ordinal is this entry.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProcAddress(loaded, expected[i])), reinterpret_cast<uintptr_t>(loaded) + rva);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetProcAddress(loaded, MAKEINTRESOURCEA(base + i))),
              reinterpret_cast<uintptr_t>(loaded) + rva);
  }
}

}  // namespace
