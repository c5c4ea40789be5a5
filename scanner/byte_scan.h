// Embedded-image byte scan: counts the places in a run of bytes where an
// executable image begins ("MZ" whose e_lfanew, counted from that "MZ", leads
// to "PE"), reading them as plain bytes with no regard to their structure.
// Counting stops at two. The bytes come from a ByteSource; which file they
// are, and how it is opened, is the caller's business (file_stream.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_view.h"

namespace qorvix {

// Where the byte scan takes its bytes from: a file read in blocks, or bytes
// that are already in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // The bytes from `pos` on: at least min(want, size() - pos) of them, or
  // fewer only when the source cannot be read there. Valid until the next call.
  virtual ByteView window(uint64_t pos, size_t want) = 0;
  // Copies the `n` bytes at `pos`; false when they cannot all be read.
  [[nodiscard]] virtual bool read(uint64_t pos, uint8_t* out, size_t n) = 0;
};

// Bytes already in memory: the fuzzer's input, a test's fixture.
class ViewSource final : public ByteSource {
 public:
  explicit ViewSource(ByteView bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  ByteView window(uint64_t pos, size_t) override;
  bool read(uint64_t pos, uint8_t* out, size_t n) override;

 private:
  ByteView bytes_;
};

// Counts the embedded images in `source`: 0, 1 or 2.
//
// Offsets k are examined from 0 on. A candidate is "MZ" at k with a whole
// 4-byte e_lfanew at k + 60 whose probe p = k + e_lfanew (signed) holds "PE"
// inside the source. A candidate whose field or probe reaches outside the
// source simply fails, and the scan goes on at k + 1. After the first match
// the scan goes on at max(p + 2, k + 1), so no offset is examined twice; the
// second match ends it. A read error ends it with the count found so far.
int CountImageStarts(ByteSource& source);

}  // namespace qorvix
