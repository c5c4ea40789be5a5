// A stand-in for qorvixdll.dll that writes what happens to it into the file
// named by the environment variable QORVIX_PROBE_LOG, one line each:
//   attach                 loaded
//   scan <path>            ScanFile called
//   scan-end               ScanFile returning
//   detach-free            unloaded by FreeLibrary
//   detach-exit            still loaded when the process ended
// ScanFile("pump") dispatches the waiting messages before it returns, as the
// library's refusal box does with its own message loop; it returns 0. Any
// other path gives 1, and the four checks give 1, 0, 1, 0.
#include <windows.h>

#include <cstring>
#include <string>

namespace {

void Log(const std::string& line) {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("QORVIX_PROBE_LOG", path, MAX_PATH)) return;
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

void PumpWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl ScanFile(const char* path) {
  Log(std::string("scan ") + (path ? path : "(null)"));
  int result = 1;
  if (path && std::strcmp(path, "pump") == 0) {
    PumpWaitingMessages();
    result = 0;
  }
  Log("scan-end");
  return result;
}

__declspec(dllexport) unsigned char __cdecl CheckMultiHead() { return 1; }
__declspec(dllexport) unsigned char __cdecl CheckExeLoader() { return 0; }
__declspec(dllexport) unsigned char __cdecl CheckRegEdit() { return 1; }
__declspec(dllexport) unsigned char __cdecl CheckNetwork() { return 0; }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) Log("attach");
  if (reason == DLL_PROCESS_DETACH) Log(reserved ? "detach-exit" : "detach-free");
  return TRUE;
}
