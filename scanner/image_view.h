// The read-only view of the scanned file for one ScanFile call: opened, tested
// and released here, read by the import walk. The header test lives on the
// view's bytes in header_test.h; this layer adds the platform resources, the
// release before a refusal box and the box itself.
#pragma once

#include <cstdint>

#include "byte_view.h"
#include "win32_api.h"

namespace qorvix {

struct ImageView {
  HANDLE hFile = INVALID_HANDLE_VALUE;
  HANDLE hMapping = nullptr;
  const uint8_t* pBase = nullptr;      // file offset n lies at pBase + n
  const uint8_t* pNtHeaders = nullptr;  // set when the header test accepts the file
  uint32_t ntHeadersOffset = 0;         // file offset of the NT headers, set together with pNtHeaders
  uint64_t size = 0;                    // the view's extent: the file's size when it was mapped

  ImageView() = default;
  ImageView(const ImageView&) = delete;
  ImageView& operator=(const ImageView&) = delete;
  ~ImageView();  // releases whatever is still held

  ByteView bytes() const { return ByteView(pBase, size); }
};

// Opens the file for reading (shared with readers only) and maps all of it
// read-only. False when any step fails; then nothing is held.
[[nodiscard]] bool OpenImageView(const char* path, ImageView& view);

// True when the file is a PE image; the view stays open, and pNtHeaders and
// ntHeadersOffset are set. False when it is refused: the view has been
// released and, for an "MZ" file without "PE\0\0" where it points, the
// refusal box has been shown and closed.
[[nodiscard]] bool CheckImageHeaders(ImageView& view);

// Unmaps the view and closes the file and the mapping, each only when held.
void CloseImageView(ImageView& view);

}  // namespace qorvix
