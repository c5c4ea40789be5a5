// A stand-in for qorvixdll.dll that lets the test look at the program from
// inside each call: SetProbe installs two callbacks, one run when ScanFile
// starts (with the path) and one run when a check is called (with its name).
// ScanFile("flags:MERN") returns 1 and leaves the four flags M, E, R, N
// ('1' or '0') for CheckMultiHead, CheckExeLoader, CheckRegEdit and
// CheckNetwork; ScanFile("close") returns 1 with all four flags set; any
// other path returns 0 and leaves the flags as they were.
#include <cstring>

namespace {

void (*g_onScan)(const char* path) = nullptr;
void (*g_onCheck)(const char* name) = nullptr;
unsigned char g_flags[4] = {};

unsigned char Check(const char* name, int index) {
  if (g_onCheck) g_onCheck(name);
  return g_flags[index];
}

}  // namespace

extern "C" {

__declspec(dllexport) void __cdecl SetProbe(void (*onScan)(const char*), void (*onCheck)(const char*)) {
  g_onScan = onScan;
  g_onCheck = onCheck;
}

__declspec(dllexport) int __cdecl ScanFile(const char* path) {
  if (g_onScan) g_onScan(path);
  if (!path) return 0;
  if (std::strncmp(path, "flags:", 6) == 0 && std::strlen(path) == 10) {
    for (int i = 0; i < 4; ++i) g_flags[i] = path[6 + i] == '1';
    return 1;
  }
  if (std::strcmp(path, "close") == 0) {
    for (unsigned char& flag : g_flags) flag = 1;
    return 1;
  }
  return 0;
}

__declspec(dllexport) unsigned char __cdecl CheckMultiHead() { return Check("mhd", 0); }
__declspec(dllexport) unsigned char __cdecl CheckExeLoader() { return Check("eld", 1); }
__declspec(dllexport) unsigned char __cdecl CheckRegEdit() { return Check("reg", 2); }
__declspec(dllexport) unsigned char __cdecl CheckNetwork() { return Check("ntw", 3); }

}  // extern "C"
