// Stand-in for the Win32 calls the scanner makes, for the native Linux build:
// a file handle, a read-only mapping of the whole file, and a message box that
// writes to standard error. Only what the scanner uses, with the same
// arguments, results and failure values.
#pragma once

#include <cstddef>
#include <cstdint>

typedef void* HANDLE;
typedef void* HWND;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef const char* LPCSTR;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int BOOL;
typedef union {
  struct {
    uint32_t LowPart;
    int32_t HighPart;
  };
  int64_t QuadPart;
} LARGE_INTEGER;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x00000001u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define PAGE_READONLY 0x02u
#define SEC_COMMIT 0x08000000u
#define FILE_MAP_READ 0x0004u
#define MB_OK 0x00000000u

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPVOID security, DWORD disposition, DWORD flags,
                   HANDLE templ);
HANDLE CreateFileMappingA(HANDLE file, LPVOID security, DWORD protect, DWORD size_high, DWORD size_low, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low, size_t bytes);
BOOL UnmapViewOfFile(LPCVOID base);
BOOL CloseHandle(HANDLE handle);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);

// Writes "caption: text" to standard error, both turned from GBK into UTF-8,
// and returns IDOK at once; a test can put its own recorder in its place.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
using MessageBoxFn = int (*)(HWND, LPCSTR, LPCSTR, UINT);
MessageBoxFn SetMessageBoxStandIn(MessageBoxFn box);  // returns the one it replaces
