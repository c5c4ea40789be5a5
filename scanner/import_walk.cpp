#include "import_walk.h"

#include <unordered_set>

namespace qorvix {
namespace {

// Where the two optional-header layouts keep what the walk reads, counted from
// the NT signature. Images in the 64-bit layout (Magic 0x20B) are read at its
// positions; every other image at those of the 32-bit layout, whatever its
// Magic says.
struct Layout {
  uint32_t import_entry;   // VirtualAddress of data directory entry 1
  uint32_t section_table;  // section header 0 when SizeOfOptionalHeader has its usual value
  uint32_t thunk_size;     // 4 or 8 bytes
};
constexpr Layout kPe32{0x80, 0xF8, 4};
constexpr Layout kPe32Plus{0x90, 0x108, 8};
constexpr uint16_t kMagicPe32Plus = 0x20B;

constexpr uint32_t kNumberOfSectionsAt = 6;
constexpr uint32_t kMagicAt = 0x18;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kDescriptorSize = 20;
constexpr uint32_t kHintSize = 2;

struct SectionHeader {
  uint32_t VirtualAddress, SizeOfRawData, PointerToRawData;
};

struct ImportDescriptor {
  uint32_t OriginalFirstThunk, Name, FirstThunk;
};

bool ReadSectionHeader(ByteView image, uint64_t at, SectionHeader& s) {
  return image.contains(at, kSectionHeaderSize) && image.read_u32(at + 12, s.VirtualAddress) &&
         image.read_u32(at + 16, s.SizeOfRawData) && image.read_u32(at + 20, s.PointerToRawData);
}

// The descriptor guard: a descriptor counts only when all 20 bytes lie in the file.
bool ReadImportDescriptor(ByteView image, uint64_t at, ImportDescriptor& d) {
  return image.contains(at, kDescriptorSize) && image.read_u32(at + 0, d.OriginalFirstThunk) &&
         image.read_u32(at + 12, d.Name) && image.read_u32(at + 16, d.FirstThunk);
}

// One thunk entry: 0 ends the array; the top bit marks an import by ordinal;
// otherwise the low 32 bits give the rva of a hint/name entry.
struct Thunk {
  bool end = true, by_ordinal = false;
  uint32_t hint_name_rva = 0;
};

bool ReadThunk(ByteView image, uint64_t at, uint32_t thunk_size, Thunk& t) {
  uint64_t raw;
  if (thunk_size == 8) {
    if (!image.read_u64(at, raw)) return false;
    t = {raw == 0, (raw >> 63) != 0, static_cast<uint32_t>(raw)};
  } else {
    uint32_t raw32;
    if (!image.read_u32(at, raw32)) return false;
    t = {raw32 == 0, (raw32 >> 31) != 0, raw32};
  }
  return true;
}

// The work one scan may spend on descriptors and thunk entries. No ordinary
// image comes near it (each entry it visits takes at least four bytes of the
// file); it only stops crafted files whose overlapping walks would otherwise
// cost a quadratic number of steps.
uint64_t WorkBudget(ByteView image) { return image.size() + 65536; }

// How many thunk array starts one walk remembers.
constexpr size_t kRememberedArrays = 65536;

class Walker {
 public:
  Walker(ByteView image, const Layout& layout, ImportVerdicts& found)
      : image_(image), layout_(layout), found_(found), budget_(WorkBudget(image)) {}

  bool out_of_work() const { return budget_ == 0; }

  // One walk of the descriptor table at `rva`, every rva translated with `d`.
  void walk(uint32_t rva, uint32_t d) {
    walked_thunk_arrays_.clear();
    for (uint64_t at = uint32_t(rva + d);; at += kDescriptorSize) {  // the table at rva + d, modulo 2^32
      ImportDescriptor desc;
      if (!spend() || !ReadImportDescriptor(image_, at, desc) || desc.Name == 0) return;
      test_library_name(uint32_t(desc.Name + d));  // modulo 2^32
      const uint32_t array_rva = desc.OriginalFirstThunk != 0 ? desc.OriginalFirstThunk : desc.FirstThunk;
      walk_thunks(uint32_t(array_rva + d), d);  // modulo 2^32
    }
  }

 private:
  bool spend() {
    if (budget_ == 0) return false;
    --budget_;
    return true;
  }

  void test_library_name(uint32_t at) {
    if (image_.name_equals_ascii_ci(at, "wsock32.dll")) found_.network = true;
    if (image_.name_equals_ascii_ci(at, "ws2_32.dll")) found_.network = true;
  }

  void test_function_name(uint64_t at) {
    if (image_.name_equals_ascii_ci(at, "RegCloseKey")) found_.reg_edit = true;
    if (image_.name_equals_ascii_ci(at, "RegOpenKeyExA")) found_.reg_edit = true;
    if (image_.name_equals_ascii_ci(at, "LoadLibraryA")) found_.exe_loader = true;
    if (image_.name_equals_ascii_ci(at, "GetProcAddress")) found_.exe_loader = true;
  }

  // An array this walk has already been through can only find the same names
  // again, so each start is walked once. Only so many starts are remembered
  // (an ordinary image has a few hundred): past that the work budget alone
  // bounds the walk, and a crafted table of millions of descriptors cannot make
  // the memory the walk holds grow with the file.
  void walk_thunks(uint32_t start, uint32_t d) {
    if (walked_thunk_arrays_.count(start) != 0) return;
    if (walked_thunk_arrays_.size() < kRememberedArrays) walked_thunk_arrays_.insert(start);
    for (uint64_t at = start;; at += layout_.thunk_size) {
      Thunk t;
      if (!spend() || !ReadThunk(image_, at, layout_.thunk_size, t) || t.end) return;
      // The hint/name entry lies at its rva + d, modulo 2^32; the name follows its hint.
      if (!t.by_ordinal) test_function_name(uint64_t{uint32_t(t.hint_name_rva + d)} + kHintSize);
    }
  }

  ByteView image_;
  const Layout& layout_;
  ImportVerdicts& found_;
  uint64_t budget_;
  std::unordered_set<uint32_t> walked_thunk_arrays_;
};

}  // namespace

void FindImportVerdicts(ByteView image, uint32_t nt_offset, ImportVerdicts& found) {
  const uint64_t nt = nt_offset;
  uint16_t sections, magic;
  if (!image.read_u16(nt + kNumberOfSectionsAt, sections) || !image.read_u16(nt + kMagicAt, magic)) return;
  const Layout& layout = magic == kMagicPe32Plus ? kPe32Plus : kPe32;
  uint32_t rva;
  if (!image.read_u32(nt + layout.import_entry, rva) || rva == 0) return;

  Walker walker(image, layout, found);
  // A walk is decided by the import rva and its section's difference alone, so
  // a section whose difference an earlier walk used would repeat it exactly.
  std::unordered_set<uint32_t> walked_differences;
  for (uint32_t i = 0; i < sections && !walker.out_of_work(); ++i) {
    SectionHeader s;
    if (!ReadSectionHeader(image, nt + layout.section_table + uint64_t{kSectionHeaderSize} * i, s)) return;
    // The section's end wraps modulo 2^32: a section that reaches 2^32 or more
    // ends below its start and holds no rva.
    const bool holds_rva = s.VirtualAddress <= rva && rva < uint32_t(s.VirtualAddress + s.SizeOfRawData);
    if (!holds_rva) continue;
    const uint32_t d = s.PointerToRawData - s.VirtualAddress;  // modulo 2^32
    if (walked_differences.insert(d).second) walker.walk(rva, d);
  }
}

}  // namespace qorvix
