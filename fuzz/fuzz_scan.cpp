// libFuzzer target: arbitrary bytes through the scanner's inspection core, and
// then through ScanFile itself on a file holding them, with the refusal box
// replaced by a recorder. AddressSanitizer catches any read outside the input
// (libFuzzer hands it over in a heap block of exactly its size); a disagreement
// with the plain reading of the rules, or between ScanFile and the core, aborts
// like a crash, so it is kept as a finding too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "inspect_bytes.h"
#include "qorvixdll.h"
#include "win32_api.h"

namespace {

const char* g_box_text = nullptr;
int g_boxes = 0;

int record_box(HWND, LPCSTR text, LPCSTR, UINT) {
  g_box_text = text;
  ++g_boxes;
  return 1;
}

// One file name per fuzzing process; the file lives only while it is scanned.
const std::string& scratch_path() {
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/qorvix-fuzz-" + std::to_string(getpid()) + ".bin";
  return path;
}

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetMessageBoxStandIn(&record_box);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qorvix::fuzz::Inspection seen = qorvix::fuzz::inspect_bytes(data, size);
  if (!seen.mismatch.empty()) finding("scanner and plain reading differ: " + seen.mismatch);

  std::FILE* f = std::fopen(scratch_path().c_str(), "wb");
  if (!f) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  g_box_text = nullptr;
  g_boxes = 0;
  const int result = ScanFile(scratch_path().c_str());
  std::remove(scratch_path().c_str());
  if (result != seen.result || CheckMultiHead() != seen.multi || CheckExeLoader() != seen.loader ||
      CheckRegEdit() != seen.reg || CheckNetwork() != seen.net)
    finding("ScanFile on the file and the inspection core differ");
  if (g_boxes != (seen.box_text ? 1 : 0) || (seen.box_text && std::string(g_box_text) != seen.box_text))
    finding("ScanFile showed another refusal box than the core names");
  return 0;
}
