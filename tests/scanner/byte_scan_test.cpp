/*
 * Checks how embedded executable images are counted: an "MZ" whose e_lfanew leads to a "PE", with
 * counting capped at two. Two readers are tested, CountImageStarts over an in-memory view and
 * CountEmbeddedImages over a file read in blocks. Fixed cases give expected counts.
 * reference_count spells the scan out offset by offset, and the block and random tests require
 * both readers to match it. A file that cannot be opened reports opened false rather than a count.
 */
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "file_stream.h"
#include "pe_builder.h"
#include "temp_files.h"

namespace qorvix {
namespace {

using test::Bytes;
using test::put_image;

// Runs the in-memory reader, so the fixed cases test the counting rule without any file reading.
int count_in(const Bytes& b) {
  ViewSource source(ByteView(b.data(), b.size()));
  return CountImageStarts(source);
}

struct ByteScanCase {
  const char* name;
  Bytes (*make)();
  int count;
};

// Each make builds its bytes afresh. put_image(b, k, p) is used as in the layouts below, with "MZ"
// at k and its "PE" at p.
const ByteScanCase kCases[] = {
    {"empty", [] { return Bytes(); }, 0},
    {"no MZ at all", [] { return Bytes(4096, 0x41); }, 0},
    {"one image", [] { Bytes b(1024); put_image(b, 0, 0x80); return b; }, 1},
    {"two images", [] { Bytes b(4096); put_image(b, 0, 0x80); put_image(b, 2000, 2100); return b; }, 2},
    {"three images count two", [] { Bytes b(4096); put_image(b, 0, 0x80); put_image(b, 1000, 1100); put_image(b, 2000, 2100); return b; }, 2},
    {"image inside a file that does not begin with MZ", [] { Bytes b(4096, 0x90); put_image(b, 700, 800); return b; }, 1},
    // A stray "MZ" whose e_lfanew points past the end fails only itself.
    {"stray MZ pointing past the end hides nothing", [] {
       // The image at 0 counts, and the scan resumes at 0x82. The stray at 500 reads an offset far
       // past 4096, fails, and the scan steps to 501, so the image at 2000 makes 2.
       Bytes b(4096); put_image(b, 0, 0x80); b.str(500, "MZ", false).u32(560, 0x7FFFFFF0); put_image(b, 2000, 2100); return b; }, 2},
    {"stray MZ pointing before the start hides nothing", [] {
       // 0xFFFFF000 read as signed is -4096, so the probe lands at 10 - 4096, below zero, and
       // fails.
       Bytes b(4096); b.str(10, "MZ", false).u32(70, 0xFFFFF000); put_image(b, 1000, 1100); put_image(b, 2000, 2100); return b; }, 2},
    // e_lfanew 0 or 1: the probe meets the candidate's own "MZ".
    {"header offset 0", [] { Bytes b(512); b.str(0, "MZ", false).u32(60, 0); return b; }, 0},
    {"header offset 1", [] { Bytes b(512); b.str(0, "MZ", false).u32(60, 1); return b; }, 0},
    // After a match the scan goes on behind that "PE", never back before it.
    {"negative offset back to an earlier PE counts once", [] { Bytes b(1024); put_image(b, 100, 10); return b; }, 1},
    {"MZ between an image and its PE is not examined", [] {
       // The first match jumps the scan to 0x402, past the "MZ" at 0x100, so that candidate and
       // its PE at 0x200 are never tried: count 1.
       Bytes b(4096); put_image(b, 0, 0x400); put_image(b, 0x100, 0x200); return b; }, 1},
    {"image after the first PE counts", [] {
       // Here the second "MZ" at 0x500 lies beyond the jump to 0x402, so it is examined and
       // counts.
       Bytes b(4096); put_image(b, 0, 0x400); put_image(b, 0x500, 0x600); return b; }, 2},
    {"PE as the last two bytes counts", [] { Bytes b(300); put_image(b, 0, 298); return b; }, 1},
    {"probe at the last byte fails", [] { Bytes b(300); b.str(0, "MZ", false).u32(60, 299).u8(299, 'P'); return b; }, 0},
    {"probe at the last byte, then an image", [] {
       // The probe at 2999 needs bytes 2999 and 3000, but the file ends at 3000, so it fails. The
       // scan moves on one byte and later finds the image at 100.
       Bytes b(3000); b.str(0, "MZ", false).u32(60, 2999).u8(2999, 'P'); put_image(b, 100, 200); return b; }, 1},
    {"e_lfanew cut short by the end", [] { Bytes b(100); put_image(b, 0, 0x40); b.resize(100); b.str(90, "MZ", false); return b; }, 1},
    {"MZ as the last two bytes", [] { Bytes b(100); b.str(98, "MZ", false); return b; }, 0},
    {"M as the last byte", [] { Bytes b(100); b.u8(99, 'M'); return b; }, 0},
    {"lower case and reversed letters never count", [] {
       // Only uppercase "MZ" followed by uppercase "PE" matches; each of the four blocks breaks
       // one letter's case or order.
       Bytes b(4096); b.str(0, "mz", false).u32(60, 0x80).str(0x80, "PE", false);
       b.str(1000, "ZM", false).u32(1060, 0x80).str(1080, "PE", false);
       b.str(2000, "MZ", false).u32(2060, 0x80).str(2080, "pe", false);
       b.str(3000, "MZ", false).u32(3060, 0x80).str(3080, "EP", false); return b; }, 0},
    {"PE counts whatever follows it", [] { Bytes b(1024); put_image(b, 0, 0x80); b.str(0x82, "XY", false); return b; }, 1},
    {"CR, LF and EOF bytes take one offset each", [] {
       // These bytes are read as raw bytes, so the image at 5 is found with its PE at 205. A read
       // that translated or stopped at them would shift or lose it.
       Bytes b(1024, 0x0A); b.u8(3, 0x0D).u8(4, 0x1A); put_image(b, 5, 205); return b; }, 1},
};

class ByteScan : public testing::TestWithParam<ByteScanCase> {};

TEST_P(ByteScan, CountsImages) { EXPECT_EQ(count_in(GetParam().make()), GetParam().count); }

// Parameter names may hold only letters, digits and underscores, so every other character of a
// case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, ByteScan, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// The offsets examined, one by one, as the scan is defined; the block reader
// must agree with it wherever candidates and probes fall against its blocks.
int reference_count(const Bytes& b) {
  // A candidate needs "MZ" at k and all four e_lfanew bytes at k+60..k+63 inside the file. Its
  // probe needs both "PE" bytes inside. Counting stops at two.
  const int64_t size = static_cast<int64_t>(b.size());
  int count = 0;
  for (int64_t k = 0; k + 1 < size;) {
    const uint8_t* d = b.data();
    if (d[k] == 'M' && d[k + 1] == 'Z' && k + 64 <= size) {
      // The cast to int32_t makes an e_lfanew of 0x80000000 or more a backward offset.
      const int64_t p = k + static_cast<int32_t>(b.get32(static_cast<size_t>(k + 60)));
      if (p >= 0 && p + 2 <= size && d[p] == 'P' && d[p + 1] == 'E') {
        if (++count == 2) break;
        // After a match the scan resumes behind the "PE". When the PE lies before k, max falls
        // back to k+1: k=100 with p=10 gives max(12, 101) = 101.
        k = std::max(p + 2, k + 1);
        continue;
      }
    }
    ++k;
  }
  return count;
}

TEST(ByteScanFile, AgreesWithTheDefinitionAcrossBlockBoundaries) {
  const size_t mib = size_t{1} << 20;
  // Candidates whose "MZ", e_lfanew or "PE" straddle the reader's 1 MiB
  // blocks, probes far behind and far ahead, and a jump past a block end.
  const std::vector<std::pair<size_t, size_t>> layouts[] = {
      {{mib - 1, mib + 200}, {2 * mib + 5, 2 * mib + 300}},
      {{mib - 30, mib + 10}, {mib + 100, mib + 500}},
      {{mib - 64, 3 * mib - 2}},
      {{10, 20}, {mib - 63, 2 * mib - 1}},
      {{2 * mib, 100}, {2 * mib + 10, 2 * mib + 500}},
      {{mib + 70, mib + 64}, {mib + 80, mib + 66}},
  };
  test::TempDir dir;
  for (const auto& layout : layouts) {
    Bytes b(3 * mib, 0x4D);  // every byte an 'M': every offset a look at "MZ"
    for (const auto& [k, p] : layout) put_image(b, k, p);
    const std::string path = dir.write("blocks.bin", b.vec());
    // CountEmbeddedImages reads the file through the block reader, while count_in checks the
    // in-memory reader on the same bytes.
    const ImageCount found = CountEmbeddedImages(path.c_str());
    EXPECT_TRUE(found.opened);
    EXPECT_EQ(found.count, reference_count(b)) << "first image at " << layout.front().first;
    EXPECT_EQ(count_in(b), reference_count(b));
  }
}

TEST(ByteScanFile, RandomFilesAgreeWithTheDefinition) {
  // A fixed seed, so a failing round repeats with the same bytes.
  std::mt19937 rng(20261216);
  test::TempDir dir;
  for (int round = 0; round < 40; ++round) {
    Bytes b(1 + rng() % 5000);
    // Bytes come only from M, Z, P, E, 0, 1 and 0xFF, so stray "MZ" and "PE" pairs arise often.
    for (size_t i = 0; i < b.size(); ++i) b.u8(i, "MZPE\0\x01\xFF"[rng() % 7]);
    const int images = rng() % 4;
    // The size floor leaves room: k below size-66 keeps "MZ" and e_lfanew inside, and p below
    // size-1 keeps both PE bytes inside. A later image may overwrite an earlier one, which the
    // reference counts on the same bytes.
    for (int i = 0; i < images && b.size() > 70; ++i) {
      const size_t k = rng() % (b.size() - 66);
      put_image(b, k, rng() % (b.size() - 1));
    }
    EXPECT_EQ(count_in(b), reference_count(b)) << "round " << round;
    const std::string path = dir.write("random.bin", b.vec());
    EXPECT_EQ(CountEmbeddedImages(path.c_str()).count, reference_count(b)) << "round " << round;
  }
}

// An empty path, a missing file and a directory report opened false. An empty file opens and
// counts 0, which separates nothing found from nothing read.
TEST(ByteScanFile, WhatCannotBeOpenedIsNotOpened) {
  test::TempDir dir;
  EXPECT_FALSE(CountEmbeddedImages("").opened);
  EXPECT_FALSE(CountEmbeddedImages(dir.path("missing.exe").c_str()).opened);
  EXPECT_FALSE(CountEmbeddedImages(dir.root().c_str()).opened);  // a directory
  const ImageCount empty = CountEmbeddedImages(dir.write("empty.bin", {}).c_str());
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.count, 0);
}

}  // namespace
}  // namespace qorvix
