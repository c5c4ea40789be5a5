// ScanFile and the four Check functions: the library's whole face. One scan
// runs its stages in a fixed order and leaves its verdicts in module state
// until the next scan starts.
#include "file_stream.h"
#include "image_view.h"
#include "import_walk.h"
#include "qorvixdll.h"

namespace {

// The verdicts of the most recently started scan; one set per loaded library.
unsigned char g_bMultiHead = 0;
unsigned char g_bExeLoader = 0;
unsigned char g_bRegEdit = 0;
unsigned char g_bNetwork = 0;

void WalkImportDirectory(const qorvix::ImageView& view) {
  qorvix::ImportVerdicts found;
  qorvix::FindImportVerdicts(view.bytes(), view.ntHeadersOffset, found);
  if (found.exe_loader) g_bExeLoader = 1;
  if (found.reg_edit) g_bRegEdit = 1;
  if (found.network) g_bNetwork = 1;
}

int RunScan(const char* path) {
  using namespace qorvix;
  g_bMultiHead = 0;
  g_bExeLoader = 0;
  g_bRegEdit = 0;
  g_bNetwork = 0;
  if (path == nullptr) return 0;

  const ImageCount images = CountEmbeddedImages(path);
  if (!images.opened) return 0;
  g_bMultiHead = images.count > 1 ? 1 : 0;

  ImageView view;
  if (!OpenImageView(path, view)) return 0;
  // A refusal box may let the caller start another scan before it returns;
  // that scan's verdicts stand, so nothing is touched after a refusal.
  if (!CheckImageHeaders(view)) return 0;
  WalkImportDirectory(view);
  CloseImageView(view);
  return 1;
}

}  // namespace

extern "C" {

QORVIX_API int QORVIX_CALL ScanFile(const char* path) {
  // No exception of any kind crosses the export: running out of memory, or
  // whatever a call beneath the scan throws, ends it with 0.
  try {
    return RunScan(path);
  } catch (...) {
    return 0;
  }
}

QORVIX_API unsigned char QORVIX_CALL CheckMultiHead(void) { return g_bMultiHead; }
QORVIX_API unsigned char QORVIX_CALL CheckExeLoader(void) { return g_bExeLoader; }
QORVIX_API unsigned char QORVIX_CALL CheckRegEdit(void) { return g_bRegEdit; }
QORVIX_API unsigned char QORVIX_CALL CheckNetwork(void) { return g_bNetwork; }

}  // extern "C"
