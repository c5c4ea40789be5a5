// Long use: ScanFile called over and over on a mix of files (accepted, refused
// with a box, refused silently, missing) must leave nothing behind. The
// process's open descriptors (Linux) or handles (Windows) stand where they
// stood before, and every scanned file can be deleted afterwards. Natively the
// static library is scanned through; under Wine the real qorvixdll.dll, loaded
// by its path, with its import of MessageBoxA pointed at a recorder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "open_handles.h"
#include "pe_builder.h"
#include "scanner_library.h"
#include "temp_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "box_recorder.h"
#endif

namespace qorvix {
namespace {

using test::Bytes;
using test::ScanAnswer;

#ifdef _WIN32
bool delete_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
#else
bool delete_file(const std::string& path) { return std::remove(path.c_str()) == 0; }
#endif

struct Kind {
  const char* name;
  Bytes bytes;
  bool exists;
  ScanAnswer answer;
  size_t boxes;  // refusal boxes one scan shows
};

std::vector<Kind> kinds() {
  using test::build_pe;
  const Bytes accepted = build_pe({false, 0x80,
                                   {{"ws2_32.dll", {"socket"}, {}},
                                    {"advapi32.dll", {"RegOpenKeyExA"}, {}},
                                    {"kernel32.dll", {"LoadLibraryA"}, {}}}});
  const Bytes sixteen_bit = test::mz_leading_to("NE");
  const Bytes two_images = test::two_embedded_images();  // not "MZ" at 0: refused silently after the byte scan counted two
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
  const test::LoadedDll dll(QORVIX_DLL_PATH);
  ASSERT_NE(dll.module(), nullptr) << QORVIX_DLL_PATH;
  const test::ScannerEntries lib = dll.entries();
  ASSERT_TRUE(dll.ready()) << "an entry point missing, or MessageBoxA not redirected";
#else
  const test::ScannerEntries lib = test::linked_scanner();
  const test::BoxRecording recording;
  ASSERT_TRUE(recording.installed());
#endif
  ASSERT_TRUE(lib.complete());

  test::TempDir dir;
  const std::vector<Kind> mix = kinds();
  std::vector<std::string> paths;
  for (size_t i = 0; i < mix.size(); ++i) {
    const std::string name = "soak-" + std::to_string(i) + ".bin";
    paths.push_back(mix[i].exists ? dir.write(name, mix[i].bytes.vec()) : dir.path(name));
  }

  // One round first, so that whatever the runtime sets up once is in place.
  for (const std::string& p : paths) lib.scan(p);
  std::vector<test::RecordedBox>& boxes = test::BoxRecorder::instance().boxes;
  boxes.clear();
  const long before = test::open_handles();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(test::count_sees_a_new_handle()) << "the count of " << test::kOpenHandlesName << " misses a new one";

  const int iterations = QORVIX_SOAK_ITERATIONS;
  size_t wrong = 0, boxes_expected = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    const Kind& k = mix[i % mix.size()];
    const int result = lib.scan(paths[i % mix.size()]);
    boxes_expected += k.boxes;
    if (ScanAnswer{result, lib.verdicts()} != k.answer) {
      if (wrong++ < 5) {
        ADD_FAILURE() << "scan " << i << " of the " << k.name << " file answered wrong";
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long after = test::open_handles();

  std::printf("[ soak ] %d scans in %.1f s (%.0f us a scan); %s before %ld, after %ld; %zu boxes recorded\n",
              iterations, seconds, 1e6 * seconds / iterations, test::kOpenHandlesName, before, after,
              boxes.size());
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(after, before) << test::kOpenHandlesName;
  EXPECT_EQ(boxes.size(), boxes_expected);

  for (size_t i = 0; i < mix.size(); ++i) {
    if (!mix[i].exists) continue;
    EXPECT_TRUE(delete_file(paths[i])) << mix[i].name;
  }
}

}  // namespace
}  // namespace qorvix
