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
  std::vector<uint8_t> bytes = test::build_pe(spec).vec();
  bytes.resize((bytes.size() + 0x1FF) & ~size_t{0x1FF});
  const std::vector<uint8_t> second = test::build_pe(test::PeSpec{}).vec();
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

// "MZ" whose header offset leads to "NE": a 16-bit program, refused with a box.
inline std::vector<uint8_t> SixteenBitProgram() {
  test::Bytes b(0x100);
  b.u16(0, 0x5A4D).u32(0x3C, 0x80).u16(0x80, 0x454E);
  return b.vec();
}

}  // namespace qorvix::e2e
