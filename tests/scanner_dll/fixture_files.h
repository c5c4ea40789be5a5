// The files that the DLL tests scan, built with the tiny PE writer.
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

// The bytes of `parts` one after the other.
inline Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  size_t at = 0;
  for (const Bytes& p : parts) {
    for (size_t i = 0; i < p.size(); ++i) out.u8(at + i, p.data()[i]);
    at += p.size();
  }
  return out;
}

// `n` bytes that hold no "MZ".
inline Bytes filler(size_t n) { return Bytes(n, 'x'); }

// "MZ" whose header offset 0x40 leads to `signature` (two or four bytes).
inline Bytes mz_leading_to(const std::string& signature) {
  Bytes b(0x80);
  b.u16(0, 0x5A4D).u32(0x3C, 0x40).str(0x40, signature, false);
  return b;
}

}  // namespace qorvix::test
