// The memory the import walk holds does not grow with a crafted file: a table
// of half a million descriptors, each with a thunk array of its own, is walked
// with a bounded amount of heap besides the file. Every allocation of this
// program is counted by its own operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "import_walk.h"
#include "pe_builder.h"

namespace {

size_t g_live = 0, g_peak = 0;

void* counted_alloc(size_t n) {
  auto* p = static_cast<size_t*>(std::malloc(n + 16));
  if (!p) throw std::bad_alloc();
  *p = n;
  g_live += n;
  if (g_live > g_peak) g_peak = g_live;
  return reinterpret_cast<char*>(p) + 16;
}

void counted_free(void* q) {
  if (!q) return;
  auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - 16);
  g_live -= *p;
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return counted_alloc(n); }
void* operator new[](size_t n) { return counted_alloc(n); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, size_t) noexcept { counted_free(p); }
void operator delete[](void* p, size_t) noexcept { counted_free(p); }

namespace qorvix {
namespace {

TEST(WalkMemory, StaysBoundedOnHalfAMillionThunkArrays) {
  // One section maps rva 0x1000 to file offset 0x200 and covers the file. The
  // descriptor table at 0x200 has n descriptors; descriptor i names the table
  // itself (no library) and a thunk array of its own, one zero entry each.
  constexpr uint32_t n = 500000, table = 0x200, arrays = table + 20 * (n + 1);
  const uint32_t size = arrays + 4 * n;
  test::Bytes b(size);
  test::write_headers(b, {0x80});
  test::write_section_table(b, 0x80, 0x80 + 0xF8, {{0x1000, size - 0x200, 0x200}});
  test::write_import_entry(b, 0x80, 0x1000, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t array_rva = arrays + 4 * i - 0x200 + 0x1000;
    b.u32(table + 20 * i + 0, array_rva).u32(table + 20 * i + 12, 0x1000).u32(table + 20 * i + 16, array_rva);
  }

  const size_t live_before = g_live;
  g_peak = g_live;
  ImportVerdicts found;
  FindImportVerdicts(ByteView(b.data(), b.size()), 0x80, found);
  const size_t held = g_peak - live_before;

  // Remembering every start would take about 24 bytes a descriptor (12 MB here).
  EXPECT_LT(held, size_t{4} << 20) << "bytes held by the walk";
  EXPECT_FALSE(found.network || found.reg_edit || found.exe_loader);
}

}  // namespace
}  // namespace qorvix
