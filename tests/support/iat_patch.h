// Redirecting one imported function of a loaded module by rewriting its slot
// in the module's import address table (32-bit images, Windows only).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace qorvix::test {

// Points `module`'s import slot of `library`!`function` (imported by name) at
// `replacement`; returns what the slot held, or null when there is no such import.
inline void* patch_import(HMODULE module, const char* library, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0) return nullptr;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0; ++d) {
    if (_stricmp(reinterpret_cast<const char*>(base + d->Name), library) != 0) continue;
    const DWORD lookup = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + lookup);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
    for (size_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal)) continue;
      const auto* entry = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(entry->Name), function) != 0) continue;
      DWORD protect;
      if (!VirtualProtect(&slots[i], sizeof slots[i], PAGE_READWRITE, &protect)) return nullptr;
      void* previous = reinterpret_cast<void*>(slots[i].u1.Function);
      slots[i].u1.Function = reinterpret_cast<DWORD>(replacement);
      VirtualProtect(&slots[i], sizeof slots[i], protect, &protect);
      return previous;
    }
  }
  return nullptr;
}

}  // namespace qorvix::test
