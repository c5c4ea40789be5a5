// The scanner's refusal box replaced by a recorder for as long as a
// BoxRecording lives: the native stand-in's hook, or on Windows the import
// address table slot of user32!MessageBoxA in the module that holds ScanFile
// (the test program itself for the static library, or the loaded DLL).
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#else
#include "win32_api.h"
#endif

namespace qorvix::test {

struct RecordedBox {
  std::string text, caption;
  bool owned;
};

inline std::vector<RecordedBox>& recorded_boxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

#ifdef _WIN32
inline int WINAPI record_box(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  recorded_boxes().push_back({text ? text : "", caption ? caption : "", owner != nullptr});
  return IDOK;
}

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

class BoxRecording {
 public:
  // `module`: the module whose ScanFile shows the box; null for this program.
  explicit BoxRecording(HMODULE module = nullptr) : module_(module ? module : GetModuleHandleA(nullptr)) {
    previous_ = patch_import(module_, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(&record_box));
  }
  ~BoxRecording() {
    if (previous_) patch_import(module_, "user32.dll", "MessageBoxA", previous_);
  }
  bool installed() const { return previous_ != nullptr; }

 private:
  HMODULE module_;
  void* previous_ = nullptr;
};
#else
inline int record_box(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  recorded_boxes().push_back({text ? text : "", caption ? caption : "", owner != nullptr});
  return 1;
}

class BoxRecording {
 public:
  BoxRecording() : previous_(SetMessageBoxStandIn(&record_box)) {}
  ~BoxRecording() { SetMessageBoxStandIn(previous_); }
  bool installed() const { return true; }

 private:
  MessageBoxFn previous_;
};
#endif


}  // namespace qorvix::test
