// A folder of test files that is removed with everything in it when the test ends.
// Its paths are narrow strings as the code under test takes them: on Windows
// in the system's ANSI code page (the tests' prefix runs with code page 936).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qorvix::test {

// A narrow path as std::filesystem holds it, and back. On Windows the path is
// UTF-16 and the narrow text is in the ANSI code page: converted with that
// code page by name, never through the C library's locale, which need not
// know it.
#ifdef _WIN32
inline std::filesystem::path PathOf(const std::string& narrow) {
  const int n = MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), n);
  return wide;
}
inline std::string NarrowOf(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n, nullptr, nullptr);
  return narrow;
}
#else
inline std::filesystem::path PathOf(const std::string& narrow) { return narrow; }
inline std::string NarrowOf(const std::filesystem::path& path) { return path.native(); }
#endif

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("qorvix-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string root() const { return NarrowOf(root_); }
  std::string path(const std::string& name) const { return NarrowOf(root_ / PathOf(name)); }

  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string p = path(name);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return p;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace qorvix::test
