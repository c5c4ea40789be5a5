// A stand-in for qorvixdll.dll, built only for the binding's tests. It counts
// every call of the scanner's exports, keeps the last path pointer it was
// given and answers what the test tells it to. Built with all five exports,
// or without CheckNetwork (QORVIX_WITHOUT_CHECK_NETWORK) to be incomplete.
//
// The checks deliberately return a whole 32-bit value: only its low byte is
// the flag, and the test puts other bits above it.
#include <windows.h>

namespace {

long g_calls = 0;
const char* g_last_path = nullptr;
int g_scan_result = 0;
unsigned g_multi_head = 0, g_exe_loader = 0, g_reg_edit = 0, g_network = 0;

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl ScanFile(const char* path) {
  ++g_calls;
  g_last_path = path;
  return g_scan_result;
}
__declspec(dllexport) unsigned __cdecl CheckMultiHead() { return ++g_calls, g_multi_head; }
__declspec(dllexport) unsigned __cdecl CheckExeLoader() { return ++g_calls, g_exe_loader; }
__declspec(dllexport) unsigned __cdecl CheckRegEdit() { return ++g_calls, g_reg_edit; }
#ifndef QORVIX_WITHOUT_CHECK_NETWORK
__declspec(dllexport) unsigned __cdecl CheckNetwork() { return ++g_calls, g_network; }
#endif

// Test-only: what reached the library, and what it answers next.
__declspec(dllexport) long __cdecl RecordedCalls() { return g_calls; }
__declspec(dllexport) const char* __cdecl RecordedPath() { return g_last_path; }
__declspec(dllexport) void __cdecl SetAnswers(int scan, unsigned multi_head, unsigned exe_loader, unsigned reg_edit,
                                              unsigned network) {
  g_scan_result = scan;
  g_multi_head = multi_head;
  g_exe_loader = exe_loader;
  g_reg_edit = reg_edit;
  g_network = network;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
