#include "win32_standin.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace {

// What a stand-in handle stands for: an open file, or a mapping of one.
struct Handle {
  enum class Kind { File, Mapping } kind;
  int fd;         // owned by a File handle; a Mapping holds its own duplicate
  uint64_t size;  // the file's size when the handle was made
};

Handle* as_handle(HANDLE h) {
  return (h == nullptr || h == INVALID_HANDLE_VALUE) ? nullptr : static_cast<Handle*>(h);
}

// A view of a small file is a private copy read into memory: mapping and
// unmapping it costs more than reading it (munmap alone took about 170 us per
// call on our test machines, against 25 us to read a 100 KB file). Larger
// files are mapped, so only the pages the scan touches are read.
constexpr uint64_t kCopiedViewLimit = uint64_t{1} << 20;

struct View {
  size_t length;
  bool copied;  // heap copy (delete[]) rather than a mapping (munmap)
};

// Views by address: UnmapViewOfFile is given only the address.
std::mutex views_lock;
std::map<const void*, View>& views() {
  static std::map<const void*, View> v;
  return v;
}

void* read_copy(int fd, size_t length) {
  uint8_t* copy = new (std::nothrow) uint8_t[length];
  if (!copy) return nullptr;
  size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd, copy + done, length - done, static_cast<off_t>(done));
    if (got <= 0) {
      delete[] copy;
      return nullptr;
    }
    done += static_cast<size_t>(got);
  }
  return copy;
}

std::string gbk_to_utf8(const char* gbk) {
  std::string in = gbk ? gbk : "";
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out(in.size() * 3 + 4, '\0');
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return in;
  out.resize(out.size() - dst_left);
  return out;
}

int print_box(HWND, LPCSTR text, LPCSTR caption, UINT) {
  std::fprintf(stderr, "%s: %s\n", gbk_to_utf8(caption).c_str(), gbk_to_utf8(text).c_str());
  return 1;  // IDOK
}

MessageBoxFn current_box = print_box;

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD, DWORD, LPVOID, DWORD, DWORD, HANDLE) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not block the open
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  Handle* h = new (std::nothrow) Handle{Handle::Kind::File, fd, static_cast<uint64_t>(st.st_size)};
  if (!h) ::close(fd);
  return h ? h : INVALID_HANDLE_VALUE;
}

HANDLE CreateFileMappingA(HANDLE file, LPVOID, DWORD, DWORD, DWORD, LPCSTR) {
  Handle* f = as_handle(file);
  if (!f || f->kind != Handle::Kind::File || f->size == 0) return nullptr;  // an empty file cannot be mapped
  const int fd = ::dup(f->fd);
  if (fd < 0) return nullptr;
  Handle* m = new (std::nothrow) Handle{Handle::Kind::Mapping, fd, f->size};
  if (!m) ::close(fd);
  return m;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD, DWORD, DWORD, size_t) {
  Handle* m = as_handle(mapping);
  if (!m || m->kind != Handle::Kind::Mapping || m->size > SIZE_MAX) return nullptr;
  const size_t length = static_cast<size_t>(m->size);
  const bool copied = m->size <= kCopiedViewLimit;
  void* base = copied ? read_copy(m->fd, length) : ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, m->fd, 0);
  if (base == nullptr || base == MAP_FAILED) return nullptr;
  std::lock_guard<std::mutex> lock(views_lock);
  views()[base] = {length, copied};
  return base;
}

BOOL UnmapViewOfFile(LPCVOID base) {
  std::lock_guard<std::mutex> lock(views_lock);
  auto it = views().find(base);
  if (it == views().end()) return 0;
  if (it->second.copied)
    delete[] static_cast<const uint8_t*>(base);
  else
    ::munmap(const_cast<void*>(base), it->second.length);
  views().erase(it);
  return 1;
}

BOOL CloseHandle(HANDLE handle) {
  Handle* h = as_handle(handle);
  if (!h) return 0;
  ::close(h->fd);
  delete h;
  return 1;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  Handle* f = as_handle(file);
  if (!f || f->kind != Handle::Kind::File) return 0;
  size->QuadPart = static_cast<int64_t>(f->size);
  return 1;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return current_box(owner, text, caption, type); }

MessageBoxFn SetMessageBoxStandIn(MessageBoxFn box) {
  MessageBoxFn previous = current_box;
  current_box = box ? box : print_box;
  return previous;
}
