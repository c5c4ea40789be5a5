/*
 * Maps a file read-only and runs the header test over it. OpenImageView acquires the file handle,
 * a read-only mapping and a whole-file view, in that order; CheckImageHeaders then either records
 * where an accepted image's NT headers sit or closes the view and shows the refusal box.
 * CloseImageView releases whatever was acquired and resets every field.
 */
#include "image_view.h"

#include "header_test.h"

namespace qorvix {

// Because CloseImageView resets the fields it releases, a view closed earlier releases nothing
// here.
ImageView::~ImageView() { CloseImageView(*this); }

bool OpenImageView(const char* path, ImageView& view) {
  view.hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (view.hFile == INVALID_HANDLE_VALUE) return false;

  view.hMapping = CreateFileMappingA(view.hFile, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
  LARGE_INTEGER size;
  if (view.hMapping == nullptr || !GetFileSizeEx(view.hFile, &size)) {
    CloseImageView(view);
    return false;
  }
  view.pBase = static_cast<const uint8_t*>(MapViewOfFile(view.hMapping, FILE_MAP_READ, 0, 0, 0));
  if (view.pBase == nullptr) {
    CloseImageView(view);
    return false;
  }
  // The size is stored only after the view exists; every failure path leaves it 0 through
  // CloseImageView.
  view.size = static_cast<uint64_t>(size.QuadPart);
  return true;
}

bool CheckImageHeaders(ImageView& view) {
  const HeaderTest test = ReadHeaderVerdict(view.bytes());
  if (test.verdict == HeaderVerdict::PeImage) {
    // ReadHeaderVerdict accepts only after reading four bytes at nt_offset, so this pointer lies
    // inside the mapped bytes.
    view.pNtHeaders = view.pBase + test.nt_offset;
    view.ntHeadersOffset = test.nt_offset;
    return true;
  }
  // Nothing of the file is held while the user reads the box, so another
  // program may write, rename or delete it meanwhile.
  CloseImageView(view);
  if (const char* text = RefusalText(test.verdict)) MessageBoxA(nullptr, text, kRefusalCaption, MB_OK);
  return false;
}

void CloseImageView(ImageView& view) {
  if (view.pBase != nullptr) UnmapViewOfFile(view.pBase);
  if (view.hFile != INVALID_HANDLE_VALUE) CloseHandle(view.hFile);
  if (view.hMapping != nullptr) CloseHandle(view.hMapping);
  view.hFile = INVALID_HANDLE_VALUE;
  view.hMapping = nullptr;
  view.pBase = nullptr;
  view.pNtHeaders = nullptr;
  view.ntHeadersOffset = 0;
  view.size = 0;
}

}  // namespace qorvix
