// A tiny PE writer for test fixtures: a well-formed image with one import
// section built from a list of libraries and functions, and the raw byte
// helpers to bend any field of it afterwards.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qorvix::test {

class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(size_t size, uint8_t fill = 0) : data_(size, fill) {}
  Bytes& u8(size_t at, uint8_t v) { grow(at + 1); data_[at] = v; return *this; }
  Bytes& u16(size_t at, uint16_t v) { return le(at, v, 2); }
  Bytes& u32(size_t at, uint32_t v) { return le(at, v, 4); }
  Bytes& u64(size_t at, uint64_t v) { return le(at, v, 8); }
  // The characters of s and, unless `terminate` is false, a zero.
  Bytes& str(size_t at, const std::string& s, bool terminate = true) {
    for (size_t i = 0; i < s.size(); ++i) u8(at + i, static_cast<uint8_t>(s[i]));
    if (terminate) u8(at + s.size(), 0);
    return *this;
  }
  Bytes& resize(size_t size) { data_.resize(size); return *this; }
  size_t size() const { return data_.size(); }
  const uint8_t* data() const { return data_.data(); }
  const std::vector<uint8_t>& vec() const { return data_; }
  uint32_t get32(size_t at) const {
    return uint32_t{data_[at]} | uint32_t{data_[at + 1]} << 8 | uint32_t{data_[at + 2]} << 16 | uint32_t{data_[at + 3]} << 24;
  }

 private:
  void grow(size_t size) { if (data_.size() < size) data_.resize(size); }
  Bytes& le(size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) u8(at + i, static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> data_;
};

struct ImportSpec {
  std::string library;
  std::vector<std::string> functions;  // imported by name
  std::vector<uint16_t> ordinals;      // imported by ordinal
  bool lookup_table = true;            // false: OriginalFirstThunk 0, only the address table
};

struct PeSpec {
  bool pe32plus = false;
  uint32_t e_lfanew = 0x80;
  std::vector<ImportSpec> imports;
  bool import_directory = true;  // false: data directory entry 1 stays 0
  uint32_t section_rva = 0x1000;
  uint32_t section_raw = 0x200;  // PointerToRawData
};

// Where the builder put things, for tests that bend them afterwards.
struct PeLayout {
  uint32_t nt = 0;             // e_lfanew
  uint32_t section_table = 0;  // file offset of section header 0
  uint32_t import_entry = 0;   // file offset of the import entry's VirtualAddress
  uint32_t descriptors = 0;    // file offset of the first import descriptor
  uint32_t section_rva = 0, section_raw = 0, section_size = 0;
};

inline Bytes build_pe(const PeSpec& spec, PeLayout* layout_out = nullptr) {
  Bytes b;
  PeLayout L;
  L.nt = spec.e_lfanew;
  const uint32_t opt = L.nt + 24;
  const uint32_t opt_size = spec.pe32plus ? 0xF0 : 0xE0;
  L.section_table = opt + opt_size;
  L.import_entry = opt + (spec.pe32plus ? 0x78 : 0x68);
  L.section_rva = spec.section_rva;
  L.section_raw = spec.section_raw;

  b.u16(0, 0x5A4D).u32(0x3C, L.nt);
  b.u32(L.nt, 0x00004550);
  b.u16(L.nt + 4, spec.pe32plus ? 0x8664 : 0x014C).u16(L.nt + 6, 1).u16(L.nt + 20, opt_size).u16(L.nt + 22, 0x0102);
  b.u16(opt, spec.pe32plus ? 0x20B : 0x10B);
  b.u32(opt + (spec.pe32plus ? 0x6C : 0x5C), 16);  // NumberOfRvaAndSizes

  // The import section: descriptors, then names, then the thunk arrays and
  // hint/name entries, all at rva = section_rva + (file offset - section_raw).
  const uint32_t thunk = spec.pe32plus ? 8 : 4;
  const auto rva = [&](size_t off) { return static_cast<uint32_t>(off - spec.section_raw + spec.section_rva); };
  L.descriptors = spec.section_raw;
  size_t cursor = L.descriptors + 20 * (spec.imports.size() + 1);
  for (size_t i = 0; i < spec.imports.size(); ++i) {
    const ImportSpec& imp = spec.imports[i];
    const size_t d = L.descriptors + 20 * i;
    const size_t name = cursor;
    b.str(name, imp.library);
    cursor = (name + imp.library.size() + 2) & ~size_t{1};
    std::vector<uint64_t> entries;
    for (const std::string& fn : imp.functions) {
      b.u16(cursor, 0).str(cursor + 2, fn);
      entries.push_back(rva(cursor));
      cursor = (cursor + 2 + fn.size() + 2) & ~size_t{1};
    }
    for (uint16_t ord : imp.ordinals) entries.push_back((spec.pe32plus ? uint64_t{1} << 63 : uint64_t{1} << 31) | ord);
    cursor = (cursor + 7) & ~size_t{7};
    const auto write_array = [&]() {
      const size_t at = cursor;
      for (size_t e = 0; e < entries.size(); ++e)
        spec.pe32plus ? (void)b.u64(at + e * thunk, entries[e]) : (void)b.u32(at + e * thunk, static_cast<uint32_t>(entries[e]));
      b.resize(std::max(b.size(), at + (entries.size() + 1) * thunk));
      cursor = at + (entries.size() + 1) * thunk;
      return rva(at);
    };
    const uint32_t ilt = imp.lookup_table ? write_array() : 0;
    const uint32_t iat = write_array();
    b.u32(d + 0, ilt).u32(d + 12, rva(name)).u32(d + 16, iat);
  }
  b.resize(std::max<size_t>(cursor, L.descriptors + 20 * (spec.imports.size() + 1)));
  L.section_size = static_cast<uint32_t>(b.size() - spec.section_raw);

  const uint32_t s = L.section_table;
  b.str(s, ".idata", false);
  b.u32(s + 8, L.section_size).u32(s + 12, spec.section_rva).u32(s + 16, L.section_size).u32(s + 20, spec.section_raw);
  if (spec.import_directory) b.u32(L.import_entry, spec.section_rva).u32(L.import_entry + 4, 20 * (spec.imports.size() + 1));
  if (layout_out) *layout_out = L;
  return b;
}

}  // namespace qorvix::test
