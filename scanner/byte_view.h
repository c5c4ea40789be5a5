// The one way the scanner reads file bytes: a bounded, read-only view with
// readers that fail instead of leaving it. Whatever offsets a file names, no
// read made through a ByteView can fall outside the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qorvix {

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  uint64_t size() const { return size_; }

  // True when [offset, offset + length) lies wholly inside the view. Subtracts
  // before it compares, so no sum can wrap.
  bool contains(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  [[nodiscard]] bool read_u8(uint64_t offset, uint8_t& out) const {
    if (!contains(offset, 1)) return false;
    out = data_[offset];
    return true;
  }
  [[nodiscard]] bool read_u16(uint64_t offset, uint16_t& out) const { return read_le(offset, out); }
  [[nodiscard]] bool read_u32(uint64_t offset, uint32_t& out) const { return read_le(offset, out); }
  [[nodiscard]] bool read_u64(uint64_t offset, uint64_t& out) const { return read_le(offset, out); }

  // True when the zero-terminated name at `offset` equals `literal` with the
  // letters A-Z and a-z taken as equal and nothing else folded. A name that
  // runs off the end of the view before its zero matches nothing. Reads at
  // most strlen(literal) + 1 bytes.
  bool name_equals_ascii_ci(uint64_t offset, const char* literal) const {
    for (size_t i = 0;; ++i) {
      uint8_t byte;
      if (!read_u8(offset + i, byte)) return false;
      const uint8_t want = static_cast<uint8_t>(literal[i]);
      if (fold(byte) != fold(want)) return false;
      if (want == 0) return true;
    }
  }

 private:
  static uint8_t fold(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 0x20) : c; }

  template <typename T>
  bool read_le(uint64_t offset, T& out) const {
    if (!contains(offset, sizeof(T))) return false;
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(data_[offset + i]) << (8 * i);
    out = value;
    return true;
  }

  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace qorvix
