#include "byte_scan.h"

#include <algorithm>
#include <cstring>

namespace qorvix {
namespace {

constexpr uint8_t kM = 0x4D, kZ = 0x5A, kP = 0x50, kE = 0x45;
constexpr uint64_t kLfanewAt = 60;       // e_lfanew, counted from the "MZ"
constexpr uint64_t kCandidateSpan = 64;  // "MZ" .. the end of e_lfanew
constexpr size_t kBlock = size_t{1} << 20;

int32_t LeI32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

// Index of the next 'M' in [from, to), or `to`. A look at the next two bytes
// before memchr keeps files dense with "MZ" from paying a call per offset.
size_t FindNextM(const uint8_t* d, size_t from, size_t to) {
  const size_t inline_end = std::min(to, from + 2);
  for (size_t i = from; i < inline_end; ++i)
    if (d[i] == kM) return i;
  if (inline_end == to) return to;
  const void* hit = std::memchr(d + inline_end, kM, to - inline_end);
  return hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - d) : to;
}

}  // namespace

ByteView ViewSource::window(uint64_t pos, size_t) {
  if (pos >= bytes_.size()) return {};
  return ByteView(bytes_.data() + pos, bytes_.size() - pos);
}

bool ViewSource::read(uint64_t pos, uint8_t* out, size_t n) {
  if (!bytes_.contains(pos, n)) return false;
  std::memcpy(out, bytes_.data() + pos, n);
  return true;
}

int CountImageStarts(ByteSource& source) {
  const uint64_t size = source.size();
  int count = 0;
  uint64_t k = 0;  // the next offset to examine

  // An offset needs two bytes for its "MZ", so the last one is size - 2.
  while (size >= 2 && k <= size - 2) {
    const ByteView w = source.window(k, kBlock + kCandidateSpan);
    const uint64_t base = k;
    const bool reaches_end = base + w.size() >= size;
    if (w.size() < 2 || (!reaches_end && w.size() <= kCandidateSpan)) return count;  // read error

    // Offsets examined in this window: their whole candidate span lies in it,
    // unless the window runs to the end of the source.
    const size_t last = reaches_end ? static_cast<size_t>(size - base) - 1 : w.size() - kCandidateSpan;
    const uint8_t* d = w.data();
    size_t i = 0;
    bool moved = false;
    while ((i = FindNextM(d, i, last)) < last) {
      k = base + i;
      if (d[i + 1] != kZ || k + kCandidateSpan > size) {
        ++i;
        continue;
      }
      const int64_t p = static_cast<int64_t>(k) + LeI32(d + i + kLfanewAt);
      if (p < 0 || static_cast<uint64_t>(p) + 2 > size) {
        ++i;
        continue;
      }
      const uint64_t probe = static_cast<uint64_t>(p);
      uint8_t pe[2];
      if (probe >= base && probe + 2 <= base + w.size()) {
        pe[0] = d[probe - base];
        pe[1] = d[probe - base + 1];
      } else if (!source.read(probe, pe, 2)) {
        return count;  // read error
      }
      if (pe[0] != kP || pe[1] != kE) {
        ++i;
        continue;
      }
      if (++count == 2) return count;
      const uint64_t next = std::max(probe + 2, k + 1);
      if (next >= base + last) {  // beyond what this window examines
        k = next;
        moved = true;
        break;
      }
      i = static_cast<size_t>(next - base);
    }
    if (!moved) k = base + last;
  }
  return count;
}

}  // namespace qorvix
