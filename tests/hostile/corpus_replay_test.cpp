// Every file of fuzz/corpus/ (the hand-made seeds, a few real DLLs, and every
// input that ever broke the fuzzer) replayed in an ordinary test: the
// inspection core over the bytes must agree with the plain reading of the
// rules, and ScanFile on the file itself must give the same result, verdicts
// and refusal box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "file_stream.h"
#include "inspect_bytes.h"
#include "qorvixdll.h"
#include "temp_files.h"

namespace qorvix {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_files() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(QORVIX_CORPUS_DIR))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplay, CorpusIsThere) {
  // The seeds alone are more than this; an empty folder would pass every test below.
  EXPECT_GE(corpus_files().size(), 10u) << QORVIX_CORPUS_DIR;
}

TEST(CorpusReplay, CoreAgreesWithThePlainReading) {
  for (const fs::path& file : corpus_files()) {
    const std::vector<uint8_t> bytes = read_all(file);
    const fuzz::Inspection seen = fuzz::inspect_bytes(bytes.data(), bytes.size());
    EXPECT_EQ(seen.mismatch, "") << file.filename().string();
  }
}

TEST(CorpusReplay, ScanFileAnswersAsTheCoreDoes) {
  test::BoxRecording recording;
  ASSERT_TRUE(recording.installed());
  std::vector<test::RecordedBox>& boxes = test::BoxRecorder::instance().boxes;
  for (const fs::path& file : corpus_files()) {
    const std::vector<uint8_t> bytes = read_all(file);
    const fuzz::Inspection want = fuzz::inspect_bytes(bytes.data(), bytes.size());
    boxes.clear();
    const std::string name = file.filename().string();

    const int result = ScanFile(file.string().c_str());
    EXPECT_EQ(result, want.result) << name;
    EXPECT_EQ(CheckMultiHead(), want.multi) << name;
    EXPECT_EQ(CheckExeLoader(), want.loader) << name;
    EXPECT_EQ(CheckRegEdit(), want.reg) << name;
    EXPECT_EQ(CheckNetwork(), want.net) << name;
    if (want.box_text) {
      ASSERT_EQ(boxes.size(), 1u) << name;
      EXPECT_EQ(boxes[0].text, want.box_text) << name;
    } else {
      EXPECT_TRUE(boxes.empty()) << name;
    }
  }
}

// The byte scan reads a file in blocks of 1 MiB. Each corpus file behind a run
// of zeros that puts a block edge halfway through it: zeros hold no "M" and no
// "P", so the count is that of the file alone.
TEST(CorpusReplay, ByteScanOfAFileAcrossABlockEdge) {
  constexpr size_t kBlock = size_t{1} << 20;
  test::TempDir dir;
  for (const fs::path& file : corpus_files()) {
    const std::vector<uint8_t> bytes = read_all(file);
    const std::string path = dir.path("padded.bin");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Written behind a seek past the end: the gap reads as zeros.
    const long pad = static_cast<long>(kBlock - std::min(bytes.size() / 2, kBlock));
    EXPECT_EQ(std::fseek(f, pad, SEEK_SET), 0);
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    EXPECT_EQ(written, bytes.size());
    std::fclose(f);

    const ImageCount images = CountEmbeddedImages(path.c_str());
    EXPECT_TRUE(images.opened) << file.filename().string();
    EXPECT_EQ(images.count, reference::count_images(reference::Bytes(bytes.data(), bytes.size())))
        << file.filename().string();
  }
}

}  // namespace
}  // namespace qorvix
