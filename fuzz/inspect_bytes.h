// Runs the scanner's inspection core over bytes in memory, the way ScanFile
// runs it over a file (byte scan, header test, import walk), and holds every
// answer against the plain reading in reference_reading.h. Shared by the
// libFuzzer target and the corpus replay tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "byte_scan.h"
#include "header_test.h"
#include "import_walk.h"
#include "reference_reading.h"

namespace qorvix::fuzz {

// Bytes handed out as a file read in blocks hands them out: no more than asked
// for, copied into a buffer of their own whose end is the end of an allocation,
// so a read past the window is caught even where the file goes on. The byte
// scan's block edges and its probes behind a block are exercised this way
// (bytes in memory would otherwise come in one piece).
class BlockSource final : public ByteSource {
 public:
  explicit BlockSource(ByteView bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  ByteView window(uint64_t pos, size_t want) override {
    if (pos >= bytes_.size()) return {};
    const size_t n = static_cast<size_t>(std::min<uint64_t>(want, bytes_.size() - pos));
    static std::vector<uint8_t> copy;
    if (copy.size() < n) std::vector<uint8_t>(n).swap(copy);
    uint8_t* const at = copy.data() + copy.size() - n;
    std::memcpy(at, bytes_.data() + pos, n);
    return ByteView(at, n);
  }
  bool read(uint64_t pos, uint8_t* out, size_t n) override {
    if (!bytes_.contains(pos, n)) return false;
    std::memcpy(out, bytes_.data() + pos, n);
    return true;
  }

 private:
  ByteView bytes_;
};

// The byte scan over the bytes placed behind a run of zeros, so that its first
// 1 MiB block ends halfway through them. Zeros hold no "M" and no "P", and a
// probe into them fails as one before the start of the bytes would: the count
// is that of the bytes alone.
inline int count_across_block_edge(const uint8_t* data, size_t size) {
  constexpr size_t kScanBlock = size_t{1} << 20;
  const size_t pad = size < kScanBlock ? kScanBlock - size / 2 : 0;
  // One zero-filled buffer for every call, the bytes copied to its very end (a
  // read past them leaves the allocation) and cleared again afterwards.
  static std::vector<uint8_t> buffer;
  if (buffer.size() < pad + size) std::vector<uint8_t>(pad + size + kScanBlock / 2).swap(buffer);
  uint8_t* const end = buffer.data() + buffer.size();
  if (size) std::memcpy(end - size, data, size);
  BlockSource source(ByteView(end - size - pad, pad + size));
  const int count = CountImageStarts(source);
  if (size) std::memset(end - size, 0, size);
  return count;
}

// What ScanFile would answer for a file holding these bytes, with the text of
// the refusal box it would show (null: none).
struct Inspection {
  int result = 0;
  bool multi = false, loader = false, reg = false, net = false;
  const char* box_text = nullptr;
  std::string mismatch;  // empty when the scanner and the plain reading agree
};

inline Inspection inspect_bytes(const uint8_t* data, size_t size) {
  Inspection out;
  const ByteView bytes(data, size);
  const reference::Bytes plain(data, size);

  ViewSource source(bytes);
  const int count = CountImageStarts(source);
  const int want_count = reference::count_images(plain);
  if (count != want_count)
    out.mismatch += "byte scan counted " + std::to_string(count) + ", expected " + std::to_string(want_count) + "; ";
  out.multi = count > 1;
  const int count_in_blocks = count_across_block_edge(data, size);
  if (count_in_blocks != want_count)
    out.mismatch += "byte scan across a block edge counted " + std::to_string(count_in_blocks) + "; ";

  const HeaderTest header = ReadHeaderVerdict(bytes);
  uint32_t want_nt = 0;
  const reference::Header want_header = reference::test_header(plain, want_nt);
  static constexpr HeaderVerdict kAs[] = {HeaderVerdict::PeImage, HeaderVerdict::NotMz, HeaderVerdict::DosProgram,
                                          HeaderVerdict::SixteenBit, HeaderVerdict::UnknownFormat};
  if (header.verdict != kAs[static_cast<int>(want_header)] ||
      (header.verdict == HeaderVerdict::PeImage && header.nt_offset != want_nt))
    out.mismatch += "header test differs; ";
  if (header.verdict != HeaderVerdict::PeImage) {
    // The box ScanFile would show, recorded instead of shown.
    out.box_text = RefusalText(header.verdict);
    if ((out.box_text == nullptr) != (header.verdict == HeaderVerdict::NotMz)) out.mismatch += "refusal text; ";
    return out;
  }

  out.result = 1;
  ImportVerdicts found;
  FindImportVerdicts(bytes, header.nt_offset, found);
  out.loader = found.exe_loader;
  out.reg = found.reg_edit;
  out.net = found.network;

  const reference::Imports want = reference::walk_imports(plain, header.nt_offset);
  if (out.loader != want.loader || out.reg != want.reg || out.net != want.net)
    out.mismatch += "import verdicts " + std::to_string(out.loader) + std::to_string(out.reg) +
                    std::to_string(out.net) + ", expected " + std::to_string(want.loader) +
                    std::to_string(want.reg) + std::to_string(want.net) + "; ";
  return out;
}

}  // namespace qorvix::fuzz
