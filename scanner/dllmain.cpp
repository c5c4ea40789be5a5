#include <windows.h>

// The library has no start-up or shut-down work of its own.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
