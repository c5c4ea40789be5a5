// Proof that nobody holds a file: it can be opened with no sharing at all,
// renamed and deleted. Each step that fails is named in the result.
#pragma once

#include <windows.h>

#include <string>

namespace qorvix::test {

// "" when the file could be opened exclusively, renamed and deleted; else what
// failed. The file is gone afterwards when all went well.
inline std::string take_over_and_delete(const std::string& path) {
  const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "exclusive open failed, error " + std::to_string(GetLastError());
  CloseHandle(h);
  const std::string moved = path + ".moved";
  if (!MoveFileA(path.c_str(), moved.c_str())) return "rename failed, error " + std::to_string(GetLastError());
  if (!DeleteFileA(moved.c_str())) return "delete failed, error " + std::to_string(GetLastError());
  return "";
}

}  // namespace qorvix::test
