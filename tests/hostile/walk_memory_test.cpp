// The memory the import walk holds does not grow with a crafted file: a table
// of half a million descriptors, each with a thunk array of its own, is walked
// with a bounded amount of heap besides the file. Every form of operator new
// and delete of this program is replaced, so that each block of the C++ heap,
// whoever allocates it (the walk, GoogleTest, the standard library), comes
// from malloc and is counted by the size malloc gave it.
#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "import_walk.h"
#include "pe_builder.h"

namespace {

size_t g_live = 0, g_peak = 0;

void* counted(void* p) {
  if (p) {
    g_live += malloc_usable_size(p);
    if (g_live > g_peak) g_peak = g_live;
  }
  return p;
}

void* counted_malloc(size_t n) noexcept { return counted(std::malloc(n ? n : 1)); }

void* counted_alloc(size_t n) {
  void* p = counted_malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}

void* counted_alloc(size_t n, std::align_val_t a) {
  const size_t align = std::max(static_cast<size_t>(a), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, align, n ? n : 1) != 0) throw std::bad_alloc();
  return counted(p);
}

void counted_free(void* p) noexcept {
  if (!p) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return counted_alloc(n); }
void* operator new[](size_t n) { return counted_alloc(n); }
void* operator new(size_t n, std::align_val_t a) { return counted_alloc(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return counted_alloc(n, a); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return counted_malloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return counted_malloc(n); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return counted_alloc(n, a); } catch (...) { return nullptr; }
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try { return counted_alloc(n, a); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, size_t) noexcept { counted_free(p); }
void operator delete[](void* p, size_t) noexcept { counted_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { counted_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { counted_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { counted_free(p); }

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
