// libFuzzer target: arbitrary bytes through the scanner's inspection core.
// AddressSanitizer catches any read outside the input (libFuzzer hands it over
// in a heap block of exactly its size); a disagreement with the plain reading
// of the rules aborts like a crash, so it is kept as a finding too.
#include <cstdio>
#include <cstdlib>

#include "inspect_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qorvix::fuzz::Inspection seen = qorvix::fuzz::inspect_bytes(data, size);
  if (!seen.mismatch.empty()) {
    std::fprintf(stderr, "scanner and plain reading differ: %s\n", seen.mismatch.c_str());
    std::abort();
  }
  return 0;
}
