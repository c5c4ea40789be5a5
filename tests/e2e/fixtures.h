// The files the end-to-end cases scan, written with the ANSI file functions so
// that folder and file names in the system's code page (GBK) come out as the
// program will see them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pe_builder.h"

namespace qorvix::e2e {

inline bool WriteAnsiFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  return ok;
}

// Imports RegOpenKeyExA and from ws2_32.dll: the registry and network boxes.
inline std::vector<uint8_t> RegistryAndNetworkPe() {
  test::PeSpec spec;
  spec.imports = {{"advapi32.dll", {"RegOpenKeyExA"}}, {"WS2_32.dll", {"socket", "connect"}}};
  return test::build_pe(spec).vec();
}

// Imports LoadLibraryA and carries a second PE image behind its own: the
// several-images and packer boxes.
inline std::vector<uint8_t> LoaderWithSecondImagePe() {
  test::PeSpec spec;
  spec.imports = {{"kernel32.dll", {"GetModuleHandleA", "LoadLibraryA"}}};
  test::Bytes first = test::build_pe(spec);
  first.resize((first.size() + 0x1FF) & ~size_t{0x1FF});
  return test::joined({first, test::build_pe(test::PeSpec{})}).vec();
}

// "MZ" whose header offset leads to "NE": a 16-bit program, refused with a box.
inline std::vector<uint8_t> SixteenBitProgram() {
  return test::mz_leading_to("NE").vec();
}

}  // namespace qorvix::e2e
