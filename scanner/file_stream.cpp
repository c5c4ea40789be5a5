#include "file_stream.h"

#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qorvix {
namespace {

#ifdef _WIN32
int Seek64(std::FILE* f, uint64_t pos) { return _fseeki64(f, static_cast<__int64>(pos), SEEK_SET); }
#else
int Seek64(std::FILE* f, uint64_t pos) { return fseeko(f, static_cast<off_t>(pos), SEEK_SET); }
#endif

bool FileSize(std::FILE* f, uint64_t& size) {
#ifdef _WIN32
  struct _stat64 st;
  if (_fstat64(_fileno(f), &st) != 0) return false;
#else
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return false;
#endif
  if ((st.st_mode & S_IFMT) != S_IFREG) return false;  // a directory, a device: not a file to scan
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

// Opens the path for reading in binary mode. On POSIX the open does not wait:
// opening a FIFO would otherwise block until some writer came along. What is
// not a regular file is refused once it is open.
std::FILE* OpenForReading(const char* path) {
#ifdef _WIN32
  return std::fopen(path, "rb");
#else
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
#endif
}

}  // namespace

bool FileStream::open(const char* path) {
  file_.reset(OpenForReading(path));
  if (!file_ || !FileSize(file_.get(), size_)) {
    file_.reset();
    return false;
  }
  stream_pos_ = 0;
  buffer_len_ = 0;
  return true;
}

bool FileStream::seek(uint64_t pos) {
  if (pos == stream_pos_) return true;
  if (Seek64(file_.get(), pos) != 0) return false;
  stream_pos_ = pos;
  return true;
}

size_t FileStream::fill(uint8_t* out, size_t n) {
  const size_t got = std::fread(out, 1, n, file_.get());
  stream_pos_ += got;
  return got;
}

ByteView FileStream::window(uint64_t pos, size_t want) {
  if (pos >= size_) return {};
  if (size_ - pos < want) want = static_cast<size_t>(size_ - pos);
  if (capacity_ < want) {
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[want]);
    if (buffer_len_ > 0) std::memcpy(bigger.get(), buffer_.get(), buffer_len_);
    buffer_ = std::move(bigger);
    capacity_ = want;
  }

  // Keep what the last window already holds from `pos` on, and read the rest.
  size_t kept = 0;
  if (pos >= buffer_pos_ && pos < buffer_pos_ + buffer_len_) {
    kept = static_cast<size_t>(buffer_pos_ + buffer_len_ - pos);
    if (kept > want) kept = want;
    std::memmove(buffer_.get(), buffer_.get() + (pos - buffer_pos_), kept);
  }
  buffer_pos_ = pos;
  buffer_len_ = kept;
  if (kept < want && seek(pos + kept)) buffer_len_ += fill(buffer_.get() + kept, want - kept);
  return ByteView(buffer_.get(), buffer_len_);
}

bool FileStream::read(uint64_t pos, uint8_t* out, size_t n) {
  return seek(pos) && fill(out, n) == n;
}

ImageCount CountEmbeddedImages(const char* path) {
  FileStream file;
  if (!file.open(path)) return {};
  return {true, CountImageStarts(file)};
}

}  // namespace qorvix
