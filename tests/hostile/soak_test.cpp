// Long use: ScanFile called over and over on a mix of files (accepted, refused
// with a box, refused silently, missing) must leave nothing behind. The
// process's open descriptors (Linux) or handles (Windows) stand where they
// stood before, and every scanned file can be deleted afterwards. Natively the
// static library is scanned through; under Wine the real qorvixdll.dll, loaded
// by its path, with its import of MessageBoxA pointed at a recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "pe_builder.h"
#include "temp_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "qorvixdll.h"
#endif

namespace qorvix {
namespace {

using test::Bytes;

using ScanFileFn = int (*)(const char*);
using CheckFn = unsigned char (*)();

// The five entry points the soak calls.
struct Library {
  ScanFileFn scan = nullptr;
  CheckFn multi = nullptr, loader = nullptr, reg = nullptr, net = nullptr;
  bool usable() const { return scan && multi && loader && reg && net; }
};

#ifdef _WIN32
class LoadedDll {
 public:
  LoadedDll() : module_(LoadLibraryA(QORVIX_DLL_PATH)) {
    if (!module_) return;
    lib_.scan = entry<ScanFileFn>("ScanFile");
    lib_.multi = entry<CheckFn>("CheckMultiHead");
    lib_.loader = entry<CheckFn>("CheckExeLoader");
    lib_.reg = entry<CheckFn>("CheckRegEdit");
    lib_.net = entry<CheckFn>("CheckNetwork");
  }
  ~LoadedDll() {
    if (module_) FreeLibrary(module_);
  }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;
  HMODULE module() const { return module_; }
  const Library& library() const { return lib_; }

 private:
  template <typename Fn>
  Fn entry(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

  HMODULE module_;
  Library lib_;
};

// The process's handles as the system's handle table lists them. Used where
// GetProcessHandleCount has no answer (Wine's returns 0).
long handles_in_system_table() {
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

// What could be left behind: the process's handles.
long resources_held() {
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return static_cast<long>(n);
  return handles_in_system_table();
}
const char* const kResourceName = "handles";

// A handle of our own is seen by the count, and its closing too.
bool count_sees_a_handle() {
  const long before = resources_held();
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const long with_one = resources_held();
  CloseHandle(event);
  return with_one == before + 1 && resources_held() == before;
}

bool delete_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
#else
// What could be left behind: the process's open file descriptors.
long resources_held() {
  long n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}
const char* const kResourceName = "open descriptors";

bool count_sees_a_handle() {
  const long before = resources_held();
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const long with_one = resources_held();
  close(fd);
  return fd >= 0 && with_one == before + 1 && resources_held() == before;
}

bool delete_file(const std::string& path) { return std::remove(path.c_str()) == 0; }
#endif

struct Kind {
  const char* name;
  Bytes bytes;
  bool exists;
  int result, multi, loader, reg, net;
  size_t boxes;  // refusal boxes one scan shows
};

std::vector<Kind> kinds() {
  using test::build_pe;
  const Bytes accepted = build_pe({false, 0x80,
                                   {{"ws2_32.dll", {"socket"}, {}},
                                    {"advapi32.dll", {"RegOpenKeyExA"}, {}},
                                    {"kernel32.dll", {"LoadLibraryA"}, {}}}});
  Bytes sixteen_bit(256);
  sixteen_bit.str(0, "MZ", false).u32(0x3C, 0x80).str(0x80, "NE", false);
  Bytes two_images(4096, 0x90);  // not "MZ" at 0: refused silently after the byte scan counted two
  two_images.str(100, "MZ", false).u32(160, 100).str(200, "PE", false);
  two_images.str(1000, "MZ", false).u32(1060, 100).str(1100, "PE", false);
  return {
      {"accepted", accepted, true, 1, 0, 1, 1, 1, 0},
      {"refused with a box", sixteen_bit, true, 0, 0, 0, 0, 0, 1},
      {"refused silently, two images", two_images, true, 0, 1, 0, 0, 0, 0},
      {"refused silently, empty", Bytes(), true, 0, 0, 0, 0, 0, 0},
      {"missing", Bytes(), false, 0, 0, 0, 0, 0, 0},
  };
}

TEST(Soak, NothingAccumulatesOverManyScans) {
#ifdef _WIN32
  LoadedDll dll;
  ASSERT_NE(dll.module(), nullptr) << QORVIX_DLL_PATH;
  const Library lib = dll.library();
  test::BoxRecording recording(dll.module());
#else
  const Library lib{&ScanFile, &CheckMultiHead, &CheckExeLoader, &CheckRegEdit, &CheckNetwork};
  test::BoxRecording recording;
#endif
  ASSERT_TRUE(lib.usable());
  ASSERT_TRUE(recording.installed());

  test::TempDir dir;
  const std::vector<Kind> mix = kinds();
  std::vector<std::string> paths;
  for (size_t i = 0; i < mix.size(); ++i) {
    const std::string name = "soak-" + std::to_string(i) + ".bin";
    paths.push_back(mix[i].exists ? dir.write(name, mix[i].bytes.vec()) : dir.path(name));
  }

  // One round first, so that whatever the runtime sets up once is in place.
  for (const std::string& p : paths) lib.scan(p.c_str());
  test::recorded_boxes().clear();
  const long before = resources_held();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(count_sees_a_handle()) << "the count of " << kResourceName << " misses a new one";

  const int iterations = QORVIX_SOAK_ITERATIONS;
  size_t wrong = 0, boxes_expected = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    const Kind& k = mix[i % mix.size()];
    const int result = lib.scan(paths[i % mix.size()].c_str());
    boxes_expected += k.boxes;
    if (result != k.result || lib.multi() != k.multi || lib.loader() != k.loader || lib.reg() != k.reg ||
        lib.net() != k.net) {
      if (wrong++ < 5) {
        ADD_FAILURE() << "scan " << i << " of the " << k.name << " file answered wrong";
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long after = resources_held();

  std::printf("[ soak ] %d scans in %.1f s (%.0f us a scan); %s before %ld, after %ld; %zu boxes recorded\n",
              iterations, seconds, 1e6 * seconds / iterations, kResourceName, before, after,
              test::recorded_boxes().size());
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(after, before) << kResourceName;
  EXPECT_EQ(test::recorded_boxes().size(), boxes_expected);

  for (size_t i = 0; i < mix.size(); ++i) {
    if (!mix[i].exists) continue;
    EXPECT_TRUE(delete_file(paths[i])) << mix[i].name;
  }
}

}  // namespace
}  // namespace qorvix
