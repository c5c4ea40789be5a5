// What a scan could leave behind, counted: the process's open file
// descriptors (Linux) or its handles (Windows).
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qorvix::test {

#ifdef _WIN32
// The process's handles as the system's handle table lists them. Used where
// GetProcessHandleCount has no answer (Wine's returns 0).
inline long handles_in_system_table() {
  struct Entry {
    ULONG owner_pid;
    BYTE object_type, flags;
    USHORT value;
    PVOID object;
    ULONG access;
  };
  using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  ULONG count;
  std::memcpy(&count, buffer.data(), sizeof count);
  const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  long mine = 0;
  for (ULONG i = 0; i < count; ++i) mine += entries[i].owner_pid == GetCurrentProcessId();
  return mine;
}

inline long open_handles() {
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return static_cast<long>(n);
  return handles_in_system_table();
}
inline const char* const kOpenHandlesName = "handles";

// A handle of our own is seen by the count, and its closing too.
inline bool count_sees_a_new_handle() {
  const long before = open_handles();
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const long with_one = open_handles();
  CloseHandle(event);
  return with_one == before + 1 && open_handles() == before;
}
#else
inline long open_handles() {
  long n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}
inline const char* const kOpenHandlesName = "open descriptors";

// A descriptor of our own is seen by the count, and its closing too.
inline bool count_sees_a_new_handle() {
  const long before = open_handles();
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const long with_one = open_handles();
  close(fd);
  return fd >= 0 && with_one == before + 1 && open_handles() == before;
}
#endif

}  // namespace qorvix::test
