// The files that the DLL tests scan, built with the tests' PE writer.
#pragma once

#include <string>
#include <vector>

#include "pe_builder.h"

namespace qorvix::test {

// A 32-bit image that imports one function of each kind the scanner reports.
inline Bytes image_with_all_imports() {
  PeSpec spec;
  spec.imports = {{"KERNEL32.dll", {"LoadLibraryA"}},
                  {"ADVAPI32.dll", {"RegOpenKeyExA"}},
                  {"WS2_32.dll", {"send"}}};
  return build_pe(spec);
}

// A 32-bit image that imports only RegOpenKeyExA.
inline Bytes image_with_registry_import() {
  PeSpec spec;
  spec.imports = {{"ADVAPI32.dll", {"RegOpenKeyExA"}}};
  return build_pe(spec);
}

inline Bytes image_without_imports() {
  PeSpec spec;
  spec.import_directory = false;
  return build_pe(spec);
}

// `n` bytes that hold no "MZ".
inline Bytes filler(size_t n) { return Bytes(n, 'x'); }

// "MZ" whose header offset 0x40 leads to `signature`, in 0x80 bytes.
inline Bytes small_mz_leading_to(const std::string& signature) { return mz_leading_to(signature, 0x40, 0x80); }

}  // namespace qorvix::test
