// A second, deliberately plain reading of the scanner's rules, for the fuzzer
// and the corpus replay to hold the scanner against: every offset is checked
// against the file's size before a byte is taken, the byte scan examines one
// offset after another with no blocks and no memchr, and the import walk
// repeats every walk the rules ask for, counting its steps. Slow and simple on
// purpose; it shares no code with scanner/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

namespace qorvix::reference {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : d_(data), n_(size) {}
  size_t size() const { return n_; }
  bool has(uint64_t at, uint64_t len) const { return at <= n_ && len <= n_ - at; }
  uint64_t le(uint64_t at, int width) const {  // caller has checked has(at, width)
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | d_[at + i];
    return v;
  }
  uint8_t at(uint64_t i) const { return d_[i]; }

 private:
  const uint8_t* d_;
  size_t n_;
};

// The byte scan: "MZ" at k, a whole e_lfanew at k + 60, "PE" at k + e_lfanew
// inside the file. Next offset k + 1, or max(p + 2, k + 1) after the first
// match; the second match ends the scan.
inline int count_images(const Bytes& b) {
  int count = 0;
  uint64_t k = 0;
  while (b.has(k, 2)) {
    if (b.at(k) == 'M' && b.at(k + 1) == 'Z' && b.has(k + 60, 4)) {
      const int64_t p = static_cast<int64_t>(k) + static_cast<int32_t>(static_cast<uint32_t>(b.le(k + 60, 4)));
      if (p >= 0 && b.has(static_cast<uint64_t>(p), 2) && b.at(p) == 'P' && b.at(p + 1) == 'E') {
        if (++count == 2) return count;
        k = static_cast<uint64_t>(p) + 2 > k + 1 ? static_cast<uint64_t>(p) + 2 : k + 1;
        continue;
      }
    }
    ++k;
  }
  return count;
}

enum class Header { PeImage, NotMz, Dos, SixteenBit, Unknown };

inline Header test_header(const Bytes& b, uint32_t& nt) {
  if (!b.has(0, 2) || b.at(0) != 'M' || b.at(1) != 'Z') return Header::NotMz;
  if (!b.has(0x3C, 4)) return Header::Dos;
  const uint32_t lfanew = static_cast<uint32_t>(b.le(0x3C, 4));
  if (lfanew >= 0x80000000u || !b.has(lfanew, 4)) return Header::Dos;
  if (b.le(lfanew, 4) == 0x00004550) {
    nt = lfanew;
    return Header::PeImage;
  }
  const char c0 = static_cast<char>(b.at(lfanew)), c1 = static_cast<char>(b.at(lfanew + 1));
  if ((c0 == 'N' || c0 == 'L') && c1 == 'E') return Header::SixteenBit;
  if (c0 == 'M' && c1 == 'Z') return Header::Dos;
  return Header::Unknown;
}

struct Imports {
  bool loader = false, reg = false, net = false;
  uint64_t steps = 0;  // descriptors and thunk entries looked at, the ends included
};

// The work bound of one scan: this many descriptors and thunk entries looked
// at (the ones that end a table or an array included), then the walk stops.
inline uint64_t work_budget(size_t size) { return uint64_t{size} + 65536; }

// A walk remembers the starts of the first this many thunk arrays it went
// through, and skips an array that starts at one of them.
constexpr size_t kRememberedArrays = 65536;

inline bool name_is(const Bytes& b, uint64_t at, const char* lit) {
  for (size_t i = 0;; ++i) {
    if (!b.has(at + i, 1)) return false;
    uint8_t c = b.at(at + i), w = static_cast<uint8_t>(lit[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + 32);
    if (w >= 'A' && w <= 'Z') w = static_cast<uint8_t>(w + 32);
    if (c != w) return false;
    if (w == 0) return true;
  }
}

// The import walk. Two shortcuts change no verdict: a section whose difference
// an earlier section already walked with would walk the very same bytes again,
// and so would a thunk array that this walk already went through (of the first
// kRememberedArrays). After work_budget() steps the whole stage ends.
inline Imports walk_imports(const Bytes& b, uint32_t nt) {
  Imports r;
  const uint64_t budget = work_budget(b.size());
  if (!b.has(uint64_t{nt} + 6, 2) || !b.has(uint64_t{nt} + 0x18, 2)) return r;
  const uint32_t sections = static_cast<uint32_t>(b.le(uint64_t{nt} + 6, 2));
  const bool pe64 = b.le(uint64_t{nt} + 0x18, 2) == 0x20B;
  const uint64_t entry = uint64_t{nt} + (pe64 ? 0x90 : 0x80);
  const uint64_t table = uint64_t{nt} + (pe64 ? 0x108 : 0xF8);
  const int thunk = pe64 ? 8 : 4;
  if (!b.has(entry, 4)) return r;
  const uint32_t rva = static_cast<uint32_t>(b.le(entry, 4));
  if (rva == 0) return r;

  std::set<uint32_t> differences;
  for (uint32_t i = 0; i < sections; ++i) {
    const uint64_t sh = table + 40ull * i;
    if (!b.has(sh, 40)) break;
    const uint32_t va = static_cast<uint32_t>(b.le(sh + 12, 4));
    const uint32_t raw = static_cast<uint32_t>(b.le(sh + 16, 4));
    const uint32_t ptr = static_cast<uint32_t>(b.le(sh + 20, 4));
    if (!(va <= rva && rva < static_cast<uint32_t>(va + raw))) continue;
    const uint32_t d = ptr - va;
    if (!differences.insert(d).second) continue;

    std::set<uint32_t> arrays;
    for (uint64_t at = static_cast<uint32_t>(rva + d);; at += 20) {
      if (r.steps == budget) return r;
      ++r.steps;
      if (!b.has(at, 20)) break;
      const uint32_t oft = static_cast<uint32_t>(b.le(at, 4));
      const uint32_t name = static_cast<uint32_t>(b.le(at + 12, 4));
      const uint32_t ft = static_cast<uint32_t>(b.le(at + 16, 4));
      if (name == 0) break;
      const uint32_t lib = name + d;
      if (name_is(b, lib, "wsock32.dll") || name_is(b, lib, "ws2_32.dll")) r.net = true;
      const uint32_t start = (oft != 0 ? oft : ft) + d;
      if (arrays.count(start) != 0) continue;
      if (arrays.size() < kRememberedArrays) arrays.insert(start);
      for (uint64_t e = start;; e += thunk) {
        if (r.steps == budget) return r;
        ++r.steps;
        if (!b.has(e, thunk)) break;
        const uint64_t v = b.le(e, thunk);
        if (v == 0) break;
        if (v >> (thunk * 8 - 1)) continue;  // by ordinal
        const uint64_t fn = uint64_t{static_cast<uint32_t>(static_cast<uint32_t>(v) + d)} + 2;
        if (name_is(b, fn, "RegCloseKey") || name_is(b, fn, "RegOpenKeyExA")) r.reg = true;
        if (name_is(b, fn, "LoadLibraryA") || name_is(b, fn, "GetProcAddress")) r.loader = true;
      }
    }
  }
  return r;
}

}  // namespace qorvix::reference
