// Runs the scanner's inspection core over bytes in memory, the way ScanFile
// runs it over a file (byte scan, header test, import walk), and holds every
// answer against the plain reading in reference_reading.h. Shared by the
// libFuzzer target and the corpus replay tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "byte_scan.h"
#include "header_test.h"
#include "import_walk.h"
#include "reference_reading.h"

namespace qorvix::fuzz {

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
  const int count = count_embedded_images(source);
  const int want_count = reference::count_images(plain);
  if (count != want_count)
    out.mismatch += "byte scan counted " + std::to_string(count) + ", expected " + std::to_string(want_count) + "; ";
  out.multi = count > 1;

  const HeaderTest header = test_image_headers(bytes);
  uint32_t want_nt = 0;
  const reference::Header want_header = reference::test_header(plain, want_nt);
  static constexpr HeaderVerdict kAs[] = {HeaderVerdict::PeImage, HeaderVerdict::NotMz, HeaderVerdict::DosProgram,
                                          HeaderVerdict::SixteenBit, HeaderVerdict::UnknownFormat};
  if (header.verdict != kAs[static_cast<int>(want_header)] ||
      (header.verdict == HeaderVerdict::PeImage && header.nt_offset != want_nt))
    out.mismatch += "header test differs; ";
  if (header.verdict != HeaderVerdict::PeImage) {
    // The box ScanFile would show, recorded instead of shown.
    out.box_text = refusal_text(header.verdict);
    if ((out.box_text == nullptr) != (header.verdict == HeaderVerdict::NotMz)) out.mismatch += "refusal text; ";
    return out;
  }

  out.result = 1;
  ImportVerdicts found;
  walk_import_directory(bytes, header.nt_offset, found);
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
