// The tests' one PE writer: the raw byte helpers to put or bend any field, the
// parts of an image (headers, section table, import entry, import table) for
// files laid out by hand, a well-formed image with one import section built
// from them, and the small shapes the refusal and byte-scan cases need.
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

// The headers up to the data directories: "MZ" and e_lfanew, "PE\0\0", the
// file header (i386 or AMD64, NumberOfSections, SizeOfOptionalHeader, an
// executable image) and of the optional header its Magic, alignments and
// NumberOfRvaAndSizes (16).
struct HeaderSpec {
  uint32_t e_lfanew = 0x80;
  bool pe32plus = false;
  uint16_t sections = 0;       // NumberOfSections
  uint16_t optional_size = 0;  // SizeOfOptionalHeader; 0: the usual 0xE0 or 0xF0
  // Written only when not 0: at e_lfanew 4, SectionAlignment lies on e_lfanew itself.
  uint32_t section_alignment = 0, file_alignment = 0;
};

inline void write_headers(Bytes& b, const HeaderSpec& h) {
  const uint32_t nt = h.e_lfanew, opt = nt + 24;
  const uint16_t optional_size = h.optional_size ? h.optional_size : (h.pe32plus ? 0xF0 : 0xE0);
  b.u16(0, 0x5A4D).u32(0x3C, nt);
  b.u32(nt, 0x00004550);
  b.u16(nt + 4, h.pe32plus ? 0x8664 : 0x014C).u16(nt + 6, h.sections).u16(nt + 20, optional_size).u16(nt + 22, 0x0102);
  b.u16(opt, h.pe32plus ? 0x20B : 0x10B);
  if (h.section_alignment) b.u32(opt + 32, h.section_alignment);
  if (h.file_alignment) b.u32(opt + 36, h.file_alignment);
  b.u32(opt + (h.pe32plus ? 0x6C : 0x5C), 16);  // NumberOfRvaAndSizes
}

// One section header; VirtualSize and SizeOfRawData are both `raw_size`.
struct SectionSpec {
  uint32_t va = 0, raw_size = 0, ptr = 0;  // VirtualAddress, SizeOfRawData, PointerToRawData
  std::string name;
};

// NumberOfSections and the section headers from file offset `table_at` on.
inline void write_section_table(Bytes& b, uint32_t e_lfanew, size_t table_at, const std::vector<SectionSpec>& sections) {
  b.u16(e_lfanew + 6, static_cast<uint16_t>(sections.size()));
  for (size_t i = 0; i < sections.size(); ++i) {
    const size_t at = table_at + 40 * i;
    const SectionSpec& s = sections[i];
    if (!s.name.empty()) b.str(at, s.name, false);
    b.u32(at + 8, s.raw_size).u32(at + 12, s.va).u32(at + 16, s.raw_size).u32(at + 20, s.ptr);
  }
}

// The file offset of the import entry (data directory 1).
inline uint32_t import_entry_offset(uint32_t e_lfanew, bool pe32plus = false) {
  return e_lfanew + 24 + (pe32plus ? 0x78 : 0x68);
}

inline void write_import_entry(Bytes& b, uint32_t e_lfanew, uint32_t rva, uint32_t size, bool pe32plus = false) {
  const uint32_t at = import_entry_offset(e_lfanew, pe32plus);
  b.u32(at, rva).u32(at + 4, size);
}

// Where write_import_table puts a table and how it links it.
struct ImportPlacement {
  size_t descriptors = 0;  // file offset of the descriptor table
  size_t data = 0;         // file offset of the names, hint/name entries and thunk arrays
  uint32_t delta = 0;      // every rva is written as file offset - delta
  bool pe32plus = false;   // 8-byte thunk entries
  size_t thunk_alignment = 8;
  bool shared_thunk_array = false;  // one array per library serves as lookup and address table
  bool terminated = true;           // a zero descriptor ends the table
};

// Per library from `data` on: its name, its hint/name entries, and its thunk
// arrays (the lookup table, unless shared or left out, then the address
// table); the descriptors at `descriptors`. Returns the end of what was written.
inline size_t write_import_table(Bytes& b, const std::vector<ImportSpec>& imports, const ImportPlacement& at) {
  const size_t thunk = at.pe32plus ? 8 : 4;
  const auto rva = [&](size_t off) { return static_cast<uint32_t>(off - at.delta); };
  size_t cursor = at.data;
  for (size_t i = 0; i < imports.size(); ++i) {
    const ImportSpec& imp = imports[i];
    const size_t name = cursor;
    b.str(name, imp.library);
    cursor = (name + imp.library.size() + 2) & ~size_t{1};
    std::vector<uint64_t> entries;
    for (const std::string& fn : imp.functions) {
      b.u16(cursor, 0).str(cursor + 2, fn);
      entries.push_back(rva(cursor));
      cursor = (cursor + 2 + fn.size() + 2) & ~size_t{1};
    }
    for (uint16_t ord : imp.ordinals) entries.push_back((at.pe32plus ? uint64_t{1} << 63 : uint64_t{1} << 31) | ord);
    cursor = (cursor + at.thunk_alignment - 1) & ~(at.thunk_alignment - 1);
    const auto write_array = [&]() {
      const size_t start = cursor;
      for (size_t e = 0; e <= entries.size(); ++e) {
        const uint64_t value = e < entries.size() ? entries[e] : 0;  // a zero entry ends the array
        at.pe32plus ? (void)b.u64(start + e * thunk, value) : (void)b.u32(start + e * thunk, static_cast<uint32_t>(value));
      }
      cursor = start + (entries.size() + 1) * thunk;
      return rva(start);
    };
    uint32_t ilt = 0, iat = 0;
    if (at.shared_thunk_array) {
      iat = write_array();
      if (imp.lookup_table) ilt = iat;
    } else {
      if (imp.lookup_table) ilt = write_array();
      iat = write_array();
    }
    const size_t d = at.descriptors + 20 * i;
    b.u32(d + 0, ilt).u32(d + 12, rva(name)).u32(d + 16, iat);
  }
  size_t end = at.descriptors + 20 * imports.size();
  if (at.terminated) {
    end += 20;
    b.resize(std::max(b.size(), end));
  }
  return std::max(end, cursor);
}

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

// A well-formed image: the headers, one section ".idata" that holds the import
// descriptors, then the names and thunk arrays, all at
// rva = section_rva + (file offset - section_raw).
inline Bytes build_pe(const PeSpec& spec, PeLayout* layout_out = nullptr) {
  Bytes b;
  PeLayout L;
  L.nt = spec.e_lfanew;
  L.section_table = L.nt + 24 + (spec.pe32plus ? 0xF0 : 0xE0);
  L.import_entry = import_entry_offset(L.nt, spec.pe32plus);
  L.section_rva = spec.section_rva;
  L.section_raw = spec.section_raw;
  L.descriptors = spec.section_raw;

  write_headers(b, {spec.e_lfanew, spec.pe32plus, 1});
  const size_t table_size = 20 * (spec.imports.size() + 1);
  write_import_table(b, spec.imports,
                     {L.descriptors, L.descriptors + table_size, spec.section_raw - spec.section_rva, spec.pe32plus});
  L.section_size = static_cast<uint32_t>(b.size() - spec.section_raw);

  write_section_table(b, L.nt, L.section_table, {{spec.section_rva, L.section_size, spec.section_raw, ".idata"}});
  if (spec.import_directory) write_import_entry(b, L.nt, spec.section_rva, static_cast<uint32_t>(table_size), spec.pe32plus);
  if (layout_out) *layout_out = L;
  return b;
}

// The bytes of `parts` one after the other.
inline Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  size_t at = 0;
  for (const Bytes& p : parts) {
    for (size_t i = 0; i < p.size(); ++i) out.u8(at + i, p.data()[i]);
    at += p.size();
  }
  return out;
}

// `size` bytes: "MZ" whose header offset `e_lfanew` leads to the bytes of
// `signature`, as far as the file reaches (a refused header, or a bare "PE\0\0").
inline Bytes mz_leading_to(const std::string& signature, uint32_t e_lfanew = 0x80, size_t size = 0x100) {
  Bytes b(size);
  b.str(0, "MZ", false).u32(0x3C, e_lfanew);
  for (size_t i = 0; i < signature.size() && e_lfanew + i < size; ++i) b.u8(e_lfanew + i, static_cast<uint8_t>(signature[i]));
  return b.resize(size);
}

// What the byte scan counts as one image: an "MZ" at k whose e_lfanew names
// p - k, and "PE" at p.
inline void put_image(Bytes& b, size_t k, size_t p) {
  b.str(k, "MZ", false).u32(k + 60, static_cast<uint32_t>(static_cast<int64_t>(p) - static_cast<int64_t>(k)));
  b.str(p, "PE", false);
}

// 4 KiB that do not begin with "MZ" but hold two images for the byte scan.
inline Bytes two_embedded_images() {
  Bytes b(4096, 0x90);
  put_image(b, 100, 200);
  put_image(b, 1000, 1100);
  return b;
}

}  // namespace qorvix::test
