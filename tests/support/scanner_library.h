// The scanner library as the tests call it: its five entry points and the
// answers they give. On Windows the one loader of qorvixdll.dll, by module
// name or path, with its refusal box pointed at the BoxRecorder; in either
// build the entry points of the library linked into the test program.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "box_recorder.h"
#endif
#if __has_include("qorvixdll.h")
#include "qorvixdll.h"
#endif

namespace qorvix::test {

// The four verdicts in the order of the checker's display.
struct Verdicts {
  int multi_head, exe_loader, reg_edit, network;
  bool operator==(const Verdicts& o) const {
    return multi_head == o.multi_head && exe_loader == o.exe_loader && reg_edit == o.reg_edit && network == o.network;
  }
  bool operator!=(const Verdicts& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Verdicts& v) {
  return os << "{multi " << v.multi_head << ", loader " << v.exe_loader << ", reg " << v.reg_edit << ", net " << v.network << "}";
}

// ScanFile's result and the four verdicts read after it.
struct ScanAnswer {
  int result;
  Verdicts verdicts;
  bool operator==(const ScanAnswer& o) const { return result == o.result && verdicts == o.verdicts; }
  bool operator!=(const ScanAnswer& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const ScanAnswer& a) {
  return os << "{result " << a.result << ", " << a.verdicts << "}";
}

#ifdef _WIN32
using ScanFileFn = int(__cdecl*)(const char*);
using CheckFn = unsigned char(__cdecl*)();
#else
using ScanFileFn = int (*)(const char*);
using CheckFn = unsigned char (*)();
#endif

// The five entry points of one scanner library.
struct ScannerEntries {
  ScanFileFn scan_file = nullptr;
  CheckFn multi_head = nullptr, exe_loader = nullptr, reg_edit = nullptr, network = nullptr;

  bool complete() const { return scan_file && multi_head && exe_loader && reg_edit && network; }
  // The four checks in the order of the checker's display.
  std::array<CheckFn, 4> checks() const { return {multi_head, exe_loader, reg_edit, network}; }
  int scan(const std::string& path) const { return scan_file(path.c_str()); }
  // Only the low byte of a Check function's result is defined.
  Verdicts verdicts() const {
    return {multi_head() & 0xFF, exe_loader() & 0xFF, reg_edit() & 0xFF, network() & 0xFF};
  }
};

#ifdef QORVIXDLL_H
// The library linked into this program.
inline ScannerEntries linked_scanner() {
  return {&ScanFile, &CheckMultiHead, &CheckExeLoader, &CheckRegEdit, &CheckNetwork};
}
#endif

#ifdef _WIN32
// The export `name` of `module` as a function of type Fn; null when it is missing.
template <typename Fn>
Fn entry_point(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The entry points of a scanner library that is already loaded; no reference is taken.
inline ScannerEntries scanner_entries(HMODULE module) {
  return {entry_point<ScanFileFn>(module, "ScanFile"), entry_point<CheckFn>(module, "CheckMultiHead"),
          entry_point<CheckFn>(module, "CheckExeLoader"), entry_point<CheckFn>(module, "CheckRegEdit"),
          entry_point<CheckFn>(module, "CheckNetwork")};
}

// qorvixdll.dll loaded (by module name, as the checker loads it, or by path)
// for as long as this lives, with its import of MessageBoxA pointed at the
// BoxRecorder, so the refusal boxes are recorded and nothing waits for a click.
class LoadedDll {
 public:
  explicit LoadedDll(const char* name = "qorvixdll") : module_(LoadLibraryA(name)) {
    if (!module_) return;
    entries_ = scanner_entries(module_);
    recording_.emplace(module_);
  }
  ~LoadedDll() { unload(); }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;

  void unload() {
    recording_.reset();
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }
  // Ready to scan: all five entry points found and no real box can appear.
  bool ready() const { return module_ && entries_.complete() && recording_ && recording_->installed(); }
  HMODULE module() const { return module_; }
  const ScannerEntries& entries() const { return entries_; }

  int scan(const std::string& path) const { return entries_.scan(path); }
  Verdicts verdicts() const { return entries_.verdicts(); }

 private:
  HMODULE module_;
  ScannerEntries entries_;
  std::optional<BoxRecording> recording_;
};
#endif

}  // namespace qorvix::test
