/*
 * Checks FindImportVerdicts, which walks a PE image's import descriptors from its NT headers and
 * sets three flags: exe_loader, reg_edit and network. Each case builds an image with build_pe,
 * which reports in PeLayout where the headers, section table, import entry and descriptors lie.
 * The case then bends those bytes and compares the flags. The cases cover name matching, how the
 * walk ends, mapping rvas through sections, truncation and PE32+. Last come crafted shapes that an
 * exhaustive walk could only finish in billions of steps.
 */
#include "import_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pe_builder.h"

namespace qorvix {
namespace {

using test::Bytes;
using test::build_pe;
using test::ImportSpec;
using test::PeLayout;
using test::PeSpec;

struct Verdicts {
  bool loader, reg, net;
  bool operator==(const Verdicts& o) const { return loader == o.loader && reg == o.reg && net == o.net; }
};
std::ostream& operator<<(std::ostream& os, const Verdicts& v) {
  return os << "{loader " << v.loader << ", reg " << v.reg << ", net " << v.net << "}";
}

Verdicts walk(const Bytes& b, uint32_t nt) {
  ImportVerdicts found;
  FindImportVerdicts(ByteView(b.data(), b.size()), nt, found);
  return {found.exe_loader, found.reg_edit, found.network};
}

constexpr Verdicts kNone{false, false, false};
constexpr Verdicts kLoader{true, false, false};
constexpr Verdicts kReg{false, true, false};
constexpr Verdicts kNet{false, false, true};
constexpr Verdicts kAll{true, true, true};

PeSpec imports(std::vector<ImportSpec> list, bool pe32plus = false) {
  PeSpec spec;
  spec.pe32plus = pe32plus;
  spec.imports = std::move(list);
  return spec;
}

// Sets all three flags: LoadLibraryA the loader, RegOpenKeyExA the registry, and ws2_32.dll,
// imported only by ordinals 3 and 115, the network.
const PeSpec kTypical = imports({{"kernel32.dll", {"GetModuleHandleA", "LoadLibraryA"}},
                                 {"advapi32.dll", {"RegOpenKeyExA"}},
                                 {"ws2_32.dll", {}, {3, 115}}});

// Holds only for an rva inside the one built section: section_rva+0x10 maps to section_raw+0x10.
uint32_t file_offset(const PeLayout& L, uint32_t rva) { return rva - L.section_rva + L.section_raw; }

// A built image, then bent by `bend` (given the bytes and where things are).
struct WalkCase {
  const char* name;
  PeSpec spec;
  std::function<void(Bytes&, const PeLayout&)> bend;
  Verdicts expected;
};

void no_change(Bytes&, const PeLayout&) {}

// Offsets bent below follow the PE format. In a 20-byte descriptor, +0 is the lookup table rva,
// +12 the name rva and +16 the address table rva. In a section header, +8 is VirtualSize, +16
// SizeOfRawData and +20 PointerToRawData. nt+6 is NumberOfSections.
const WalkCase kCases[] = {
    {"TypicalImage", kTypical, no_change, kAll},
    {"NothingOfInterest", imports({{"user32.dll", {"MessageBoxA"}}}), no_change, kNone},
    {"LettersFolded", imports({{"WS2_32.DLL", {"loadlibrarya"}}, {"Wsock32.Dll", {"GETPROCADDRESS", "regclosekey"}}}),
     no_change, kAll},
    {"NearMissesSetNothing",
     imports({{"ws2_32", {"LoadLibraryW", "LoadLibraryExA", "RegOpenKeyExW", "RegOpenKeyA", "RegCreateKeyExA"}},
              {"C:\\windows\\ws2_32.dll", {"GetProcAddress2", "LoadLibraryA "}},
              {"ws2_32.dll ", {"xRegCloseKey"}}}),
     no_change, kNone},
    {"LibraryImportedByOrdinalOnly", imports({{"wsock32.dll", {}, {1, 2}}}), no_change, kNet},
    {"FunctionCountsWhateverItsLibrary", imports({{"kernel32.dll", {"RegCloseKey"}}}), no_change, kReg},
    {"AddressTableWalkedWithoutLookupTable",
     imports({{"advapi32.dll", {"RegCloseKey"}, {}, false}}), no_change, kReg},
    {"OnlyTheLookupTableWhenBothAreThere", imports({{"kernel32.dll", {"Sleep"}}}),
     [](Bytes& b, const PeLayout& L) {
       // The address table names LoadLibraryA; the lookup table does not.
       const size_t name = b.size();
       // Appends hint 0 and the name at the file's end and points the first address-table entry at
       // it. It then widens SizeOfRawData so the name lies inside the section.
       b.u16(name, 0).str(name + 2, "LoadLibraryA");
       const uint32_t iat = file_offset(L, b.get32(L.descriptors + 16));
       b.u32(iat, static_cast<uint32_t>(name - L.section_raw + L.section_rva));
       b.u32(L.section_table + 16, static_cast<uint32_t>(b.size()));
     },
     kNone},
    {"ZeroNameEndsTheWalk", kTypical,
     [](Bytes& b, const PeLayout& L) { b.u32(L.descriptors + 12, 0); }, kNone},
    {"ZeroNameEndsTheWalkAfterEarlierVerdicts", kTypical,
     [](Bytes& b, const PeLayout& L) { b.u32(L.descriptors + 20 + 12, 0); }, kLoader},
    {"DescriptorTableEndingWithTheFile", kTypical,
     [](Bytes& b, const PeLayout& L) {
       // A copy of the advapi32 descriptor as the last 20 bytes of the file,
       // with no zero descriptor after it.
       const size_t at = b.size();
       // Copies the second descriptor, advapi32, so the walk reads this single whole descriptor,
       // sets reg, and stops at the file end without a zero descriptor.
       for (int i = 0; i < 20; ++i) b.u8(at + i, b.data()[L.descriptors + 20 + i]);
       b.u32(L.import_entry, static_cast<uint32_t>(at - L.section_raw + L.section_rva));
       b.u32(L.section_table + 16, static_cast<uint32_t>(b.size() - L.section_raw));
     },
     kReg},
    {"DescriptorTableCutByTheEnd", kTypical,
     [](Bytes& b, const PeLayout& L) {
       const size_t at = b.size();
       for (int i = 0; i < 20; ++i) b.u8(at + i, b.data()[L.descriptors + 20 + i]);
       // Cuts the copy to 19 bytes, one short of a descriptor, so nothing is read from it.
       b.resize(at + 19);
       b.u32(L.import_entry, static_cast<uint32_t>(at - L.section_raw + L.section_rva));
       b.u32(L.section_table + 16, static_cast<uint32_t>(b.size() - L.section_raw));
     },
     kNone},
    {"RawDataBeyondTheFile", kTypical, [](Bytes& b, const PeLayout& L) { b.u32(L.section_table + 20, 0x100000); }, kNone},
    {"BadSectionThenGoodSection", kTypical,
     [](Bytes& b, const PeLayout& L) {
       // Copies section header 0 into slot 1, then points slot 0's raw data past the file and
       // declares two sections. The broken first section does not keep the second from mapping the
       // rva.
       for (int i = 0; i < 40; ++i) b.u8(L.section_table + 40 + i, b.data()[L.section_table + i]);
       b.u32(L.section_table + 20, 0x100000).u16(L.nt + 6, 2);
     },
     kAll},
    {"ImportEntryZero", kTypical, [](Bytes& b, const PeLayout& L) { b.u32(L.import_entry, 0); }, kNone},
    {"ImportRvaInTheHeaders", kTypical, [](Bytes& b, const PeLayout& L) { b.u32(L.import_entry, 0x100); }, kNone},
    {"ImportSizeZeroStillWalked", kTypical, [](Bytes& b, const PeLayout& L) { b.u32(L.import_entry + 4, 0); }, kAll},
    {"NoSections", kTypical, [](Bytes& b, const PeLayout& L) { b.u16(L.nt + 6, 0); }, kNone},
    {"RvaAtTheSectionEndStartsNoWalk", kTypical,
     [](Bytes& b, const PeLayout& L) { b.u32(L.import_entry, L.section_rva + L.section_size); }, kNone},
    {"RawSizeZeroStartsNoWalkWhateverVirtualSize", kTypical,
     [](Bytes& b, const PeLayout& L) { b.u32(L.section_table + 16, 0).u32(L.section_table + 8, 0x100000); }, kNone},
    // Up there every hint/name rva has bit 31 set and reads as an ordinal, so
    // only the library name can give a verdict.
    {"SectionEndWrappingPast4GiB", [] { PeSpec s = imports({{"ws2_32.dll", {}}}); s.section_rva = 0xFFFFF000; return s; }(),
     [](Bytes& b, const PeLayout& L) { b.u32(L.section_table + 16, 0x2000); }, kNone},
    {"SectionEndJustBelow4GiB", [] { PeSpec s = imports({{"ws2_32.dll", {}}}); s.section_rva = 0xFFFFF000; return s; }(),
     [](Bytes& b, const PeLayout& L) { b.u32(L.section_table + 16, 0xFFF); }, kNet},
    {"AnyHint", imports({{"kernel32.dll", {"GetProcAddress"}}}),
     [](Bytes& b, const PeLayout& L) {
       // Overwrites the hint of the first lookup entry with 0xFFFF; the name after it still
       // matches.
       const uint32_t ilt = file_offset(L, b.get32(L.descriptors));
       b.u16(file_offset(L, b.get32(ilt)), 0xFFFF);
     },
     kLoader},
    {"OddOptionalHeaderFieldsIgnored", kTypical,
     [](Bytes& b, const PeLayout& L) { b.u16(L.nt + 20, 0x60).u32(L.nt + 24 + 0x5C, 1); }, kAll},
    {"LibraryNameRunningOffTheEnd", imports({{"ws2_32.dll", {}}}),
     [](Bytes& b, const PeLayout& L) {
       // The name fills the file's last bytes with no terminator, so it is not matched.
       const size_t at = b.size();
       b.str(at, "ws2_32.dll", false);
       b.u32(L.descriptors + 12, static_cast<uint32_t>(at - L.section_raw + L.section_rva));
     },
     kNone},
    {"FunctionNameRunningOffTheEnd", imports({{"kernel32.dll", {"Sleep"}}}),
     [](Bytes& b, const PeLayout& L) {
       const size_t at = b.size();
       // The hint/name entry ends the file unterminated, so LoadLibraryA is not matched.
       b.u16(at, 0).str(at + 2, "LoadLibraryA", false);
       const uint32_t ilt = file_offset(L, b.get32(L.descriptors));
       b.u32(ilt, static_cast<uint32_t>(at - L.section_raw + L.section_rva));
     },
     kNone},
    {"ThunkCutByTheEnd", imports({{"kernel32.dll", {"LoadLibraryA"}}}),
     [](Bytes& b, const PeLayout& L) {
       // The lookup table starts two bytes before the end, too short for a 4-byte thunk.
       b.u32(L.descriptors, static_cast<uint32_t>(b.size() - 2 - L.section_raw + L.section_rva));
     },
     kNone},
    {"Pe32Plus", imports({{"kernel32.dll", {"GetProcAddress"}}, {"ws2_32.dll", {}, {23}}, {"advapi32.dll", {"RegCloseKey"}}}, true),
     no_change, kAll},
    {"Pe32PlusOrdinalsNameNothing", imports({{"kernel32.dll", {}, {1}}}, true), no_change, kNone},
};

class ImportWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ImportWalk, Verdicts) {
  PeLayout layout;
  Bytes b = build_pe(GetParam().spec, &layout);
  GetParam().bend(b, layout);
  EXPECT_EQ(walk(b, layout.nt), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportWalk, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both sections are walked and their flags merge: the loader flag from the first table, the
// network flag from the second.
TEST(ImportWalk, TwoSectionsHoldingTheRvaGiveTwoWalks) {
  // The same rva range twice: section 0 leads to a table importing
  // LoadLibraryA, section 1 (another difference) to one importing from ws2_32.
  PeLayout first, second;
  Bytes b = build_pe(imports({{"kernel32.dll", {"LoadLibraryA"}}}), &first);
  PeSpec other = imports({{"ws2_32.dll", {"connect"}}});
  other.section_raw = 0x1000;
  const Bytes copy = build_pe(other, &second);
  // Copies the second image's data from raw offset 0x1000 on and its section header into slot 1,
  // keeping the first image's headers.
  for (size_t i = second.section_raw; i < copy.size(); ++i) b.u8(i, copy.data()[i]);
  for (int i = 0; i < 40; ++i) b.u8(first.section_table + 40 + i, copy.data()[second.section_table + i]);
  b.u16(first.nt + 6, 2);
  EXPECT_EQ(walk(b, first.nt), (Verdicts{true, false, true}));
}

TEST(ImportWalk, FileEndingInsideTheNtHeadersGivesNoWalk) {
  // Each cut ends the file before the NT headers are whole, so no descriptor is reached.
  for (size_t cut : {0x84u, 0x8Au, 0x9Au, 0x100u}) {
    PeLayout L;
    Bytes b = build_pe(kTypical, &L);
    b.resize(cut);
    EXPECT_EQ(walk(b, L.nt), kNone) << cut;
  }
}

// Crafted shapes whose plain walk costs billions of steps (ctest's time limit
// catches a hang): they still give the verdicts an exhaustive walk would.
TEST(ImportWalk, SixtyFiveThousandSectionsHoldingTheRva) {
  PeLayout L;
  PeSpec spec = kTypical;
  // 65,535 headers of 40 bytes take about 2.6 MB, which fits below 0x300000.
  spec.section_raw = 0x300000;  // room for the section table before the data
  Bytes b = build_pe(spec, &L);
  // Every header copies the first, so each maps the import rva; an exhaustive walk would repeat
  // the whole import walk 65,535 times. 65,535 is the largest value the 16-bit NumberOfSections
  // holds.
  for (uint32_t i = 1; i < 65535; ++i)
    for (int f = 0; f < 40; ++f) b.u8(L.section_table + 40 * i + f, b.data()[L.section_table + f]);
  b.u16(L.nt + 6, 65535);
  EXPECT_EQ(walk(b, L.nt), kAll);
}

TEST(ImportWalk, ManyDescriptorsSharingOneLongThunkArray) {
  // 40,000 descriptors whose lookup tables all start at one array of 200,000
  // names; the last descriptor names ws2_32.dll.
  PeLayout L;
  Bytes b = build_pe(imports({{"kernel32.dll", {"Sleep"}}}), &L);
  const uint32_t descriptors = 40000, entries = 200000;
  // The file holds 40,001 descriptor slots, 64 bytes for two names, the 200,000-entry array with
  // its zero end, then one hint/name entry. An exhaustive walk reads 40,000 × 200,000 = 8 billion
  // thunks.
  const size_t table = 0x400, names = table + 20 * (descriptors + 1), array = names + 64, hint = array + 4 * (entries + 1);
  const auto rva = [&](size_t off) { return static_cast<uint32_t>(off - L.section_raw + L.section_rva); };
  b.str(names, "kernel32.dll").str(names + 16, "ws2_32.dll");
  b.u16(hint, 0).str(hint + 2, "RegCloseKey");
  for (uint32_t e = 0; e < entries; ++e) b.u32(array + 4 * e, rva(hint));
  b.u32(array + 4 * entries, 0);
  // Every lookup and address table points at the shared array; only the last descriptor names
  // ws2_32.dll.
  for (uint32_t d = 0; d < descriptors; ++d)
    b.u32(table + 20 * d, rva(array)).u32(table + 20 * d + 12, rva(d + 1 == descriptors ? names + 16 : names)).u32(table + 20 * d + 16, rva(array));
  // Trims the file just after "RegCloseKey", then points the import entry at the new table and
  // stretches SizeOfRawData to the file's end.
  b.resize(hint + 32);
  b.u32(L.import_entry, rva(table)).u32(L.section_table + 16, static_cast<uint32_t>(b.size() - L.section_raw));
  // reg comes from RegCloseKey in the shared array, net from the last descriptor; nothing names a
  // loader function.
  EXPECT_EQ(walk(b, L.nt), (Verdicts{false, true, true}));
}

}  // namespace
}  // namespace qorvix
