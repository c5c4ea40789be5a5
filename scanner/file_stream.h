// The file as a byte stream for the byte scan: opened with the C library in
// binary mode ("rb"), read in large blocks, with short positioned reads for
// the probes that land outside the current block. The stream is closed when
// the object goes, on every path. CountEmbeddedImages runs the byte scan over
// a file named by its path.
#pragma once

#include <cstdio>
#include <memory>

#include "byte_scan.h"

namespace qorvix {

class FileStream final : public ByteSource {
 public:
  // False when the path cannot be opened for reading or names a directory.
  [[nodiscard]] bool open(const char* path);

  uint64_t size() const override { return size_; }
  ByteView window(uint64_t pos, size_t want) override;
  bool read(uint64_t pos, uint8_t* out, size_t n) override;

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  bool seek(uint64_t pos);
  size_t fill(uint8_t* out, size_t n);

  std::unique_ptr<std::FILE, Closer> file_;
  uint64_t size_ = 0;
  uint64_t stream_pos_ = 0;  // where the stream stands after the last read
  std::unique_ptr<uint8_t[]> buffer_;  // not zero-filled: a small file must not pay for a large block
  size_t capacity_ = 0;
  uint64_t buffer_pos_ = 0;  // file offset of buffer_[0]
  size_t buffer_len_ = 0;
};

struct ImageCount {
  bool opened = false;  // the file could be opened for reading as a byte stream
  int count = 0;        // images found; 0 when not opened
};

// Opens the file at `path` for reading in binary mode, counts its images and
// closes it again before returning. A directory is not opened.
ImageCount CountEmbeddedImages(const char* path);

}  // namespace qorvix
