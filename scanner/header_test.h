// The header test: is the file a PE image? It must begin with "MZ", and the
// four bytes where its e_lfanew points must be "PE\0\0". An "MZ" file without
// them is refused with a text that names what it is instead.
#pragma once

#include <cstdint>

#include "byte_view.h"

namespace qorvix {

enum class HeaderVerdict {
  PeImage,       // accepted
  NotMz,         // refused silently
  DosProgram,    // "MZ" with no new-style header inside the file, or one that is "MZ" again
  SixteenBit,    // "NE" or "LE" at the header offset
  UnknownFormat  // any other pair
};

struct HeaderTest {
  HeaderVerdict verdict = HeaderVerdict::NotMz;
  uint32_t nt_offset = 0;  // e_lfanew; meaningful for PeImage only
};

// Reads the header test's verdict from the file's bytes; for an accepted image
// also where its NT headers begin.
HeaderTest ReadHeaderVerdict(ByteView image);

// The text of the refusal box for a verdict (GBK bytes), or null where the
// file is accepted or refused without a box.
const char* RefusalText(HeaderVerdict verdict);

// Caption of every refusal box: "检测失败" (GBK).
extern const char kRefusalCaption[];

}  // namespace qorvix
