// Odd PE files of the kinds that break naive parsers (legal ones, and at the
// end crafted shapes that a loader would not take), each scanned by ScanFile
// from a real file. The expected answers follow from the scanner's
// own rules, argued from the bytes in each row's comment: the import entry is
// read at e_lfanew + 0x80 and the section table at e_lfanew + 0xF8 whatever
// SizeOfOptionalHeader says, a section holds the import rva when
// VirtualAddress <= rva < VirtualAddress + SizeOfRawData, and every rva of a
// walk is translated with that section's PointerToRawData - VirtualAddress.
// The time each scan took is printed, not asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "pe_builder.h"
#include "qorvixdll.h"
#include "scanner_library.h"
#include "temp_files.h"

namespace qorvix {
namespace {

using test::Bytes;
using test::ImportSpec;
using test::ScanAnswer;
using test::SectionSpec;
using test::write_import_entry;
using test::write_section_table;

constexpr uint32_t kNt = 0x80;  // e_lfanew of every row but the two smallest

// DOS header, NT signature, file header and a 32-bit optional header whose
// alignments are given (a tiny image needs them at 4, where e_lfanew 4 puts
// SectionAlignment on top of e_lfanew itself).
Bytes headers(uint32_t lfanew, uint16_t optional_size = 0xE0, uint32_t section_align = 0x1000,
              uint32_t file_align = 0x200) {
  Bytes b;
  test::write_headers(b, {lfanew, false, 0, optional_size, section_align, file_align});
  return b;
}

// Names, hint/name entries and one thunk array per library (both lookup and
// address table) from file offset `data` on, and the descriptor table at
// `table`, ended by a zero descriptor unless `terminated` is false. Every rva
// is written as file offset - d. Returns the end of what was written.
size_t put_imports(Bytes& b, size_t table, size_t data, uint32_t d, const std::vector<ImportSpec>& libs,
                   bool terminated = true) {
  return test::write_import_table(b, libs, {table, data, d, false, 4, true, terminated});
}

struct Row {
  const char* name;
  std::function<Bytes()> build;
  ScanAnswer want;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // The smallest file the header test accepts: 64 bytes, "PE\0\0" at e_lfanew 4
      // inside the DOS header. NumberOfSections (offset 10) reads 0 and the import
      // entry (0x84) lies past the end: accepted, nothing walked.
      {"smallest accepted, 64 bytes, e_lfanew 4",
       [] {
         Bytes b(64);
         b.u16(0, 0x5A4D).u32(0x3C, 4).u32(4, 0x00004550);
         return b;
       },
       {1, 0, 0, 0, 0}},

      // A tiny image: e_lfanew 4, so the NT headers overlap the DOS header and
      // e_lfanew doubles as SectionAlignment (4, as FileAlignment). Section table
      // at 4 + 0xF8; one section mapped at rva = file offset (d 0) from 0x128 holds
      // the descriptors: ws2_32.dll and GetProcAddress are found.
      {"tiny image, headers overlapping the DOS header",
       [] {
         Bytes b = headers(4, 0xE0, 4, 4);
         const size_t end = put_imports(b, 0x128, 0x128 + 60, 0, {{"ws2_32.dll", {"socket"}}, {"kernel32.dll", {"GetProcAddress"}}});
         write_section_table(b, 4, 4 + 0xF8, {{0x128, static_cast<uint32_t>(end - 0x128), 0x128}});
         write_import_entry(b, 4, 0x128, 40);
         return b;
       },
       {1, 0, 1, 0, 1}},

      // SizeOfOptionalHeader 0x120: the real section table begins 64 bytes behind
      // the usual place. Section header 0 is read at e_lfanew + 0xF8, in the
      // optional header's zero-filled tail: no range, no walk.
      {"section table behind a larger optional header",
       [] {
         Bytes b = headers(kNt, 0x120);
         const size_t end = put_imports(b, 0x200, 0x250, 0x200 - 0x1000, {{"advapi32.dll", {"RegOpenKeyExA"}}});
         write_section_table(b, kNt, kNt + 24 + 0x120, {{0x1000, static_cast<uint32_t>(end - 0x200), 0x200}});
         write_import_entry(b, kNt, 0x1000, 40);
         return b;
       },
       {1, 0, 0, 0, 0}},

      // SizeOfOptionalHeader 0x108 and two sections: the real table starts one
      // header further on, so the real .idata (first) is read as header 1 and the
      // real .text (second) is never read. Header 0 (zeros) holds nothing;
      // header 1 holds the import rva and its walk finds RegOpenKeyExA.
      {"section table one header further on",
       [] {
         Bytes b = headers(kNt, 0x108);
         const size_t end = put_imports(b, 0x400, 0x450, 0x400 - 0x2000, {{"advapi32.dll", {"RegOpenKeyExA"}}});
         write_section_table(b, kNt, kNt + 24 + 0x108,
                      {{0x2000, static_cast<uint32_t>(end - 0x400), 0x400}, {0x1000, 0x200, 0x200}});
         write_import_entry(b, kNt, 0x2000, 40);
         return b;
       },
       {1, 0, 0, 1, 0}},

      // NumberOfSections 0, the imports inside the headers at rva = file offset:
      // with no section there is no walk, whatever the table holds.
      {"no sections, imports in the headers",
       [] {
         Bytes b = headers(kNt);
         put_imports(b, 0x180, 0x1D0, 0, {{"ws2_32.dll", {"socket"}}, {"kernel32.dll", {"LoadLibraryA"}}});
         write_section_table(b, kNt, kNt + 0xF8, {});
         write_import_entry(b, kNt, 0x180, 40);
         return b;
       },
       {1, 0, 0, 0, 0}},

      // Descriptors in .idata (rva 0x2000 at 0x1200), names and thunks in .rdata
      // (rva 0x1000 at 0x200): both differences are -0xE00, so translating the
      // names with .idata's difference reads them where they are: all found.
      {"names and thunks in another section, same difference",
       [] {
         Bytes b = headers(kNt);
         const uint32_t d = 0x200 - 0x1000;
         put_imports(b, 0x1200, 0x200, d,
                     {{"ws2_32.dll", {"WSAStartup"}}, {"advapi32.dll", {"RegCloseKey"}}, {"kernel32.dll", {"LoadLibraryA"}}});
         write_section_table(b, kNt, kNt + 0xF8, {{0x1000, 0x200, 0x200}, {0x2000, 0x200, 0x1200}});
         write_import_entry(b, kNt, 0x2000, 40);
         b.resize(0x1400);
         return b;
       },
       {1, 0, 1, 1, 1}},

      // The same, but .idata lies at 0x400 (difference -0x1C00, .rdata's is
      // -0xE00). Only .idata holds the import rva, so names and thunk arrays are
      // translated with -0x1C00: rva 0x1000.. becomes 0xFFFFF400.., outside the
      // file. No name matches and every thunk array ends at once.
      {"names and thunks in another section, other difference",
       [] {
         Bytes b = headers(kNt);
         put_imports(b, 0x400, 0x200, 0x200 - 0x1000,
                     {{"ws2_32.dll", {"WSAStartup"}}, {"advapi32.dll", {"RegCloseKey"}}, {"kernel32.dll", {"LoadLibraryA"}}});
         write_section_table(b, kNt, kNt + 0xF8, {{0x1000, 0x200, 0x200}, {0x2000, 0x200, 0x400}});
         write_import_entry(b, kNt, 0x2000, 40);
         b.resize(0x600);
         return b;
       },
       {1, 0, 0, 0, 0}},

      // Names and thunks first, the descriptor table last: its zero descriptor
      // is the file's last 20 bytes. Both descriptors lie wholly inside: found.
      {"descriptor table ending at the end of the file",
       [] {
         Bytes b = headers(kNt);
         const uint32_t d = 0x200 - 0x1000;
         const size_t end = put_imports(b, 0x300, 0x200, d, {{"wsock32.dll", {"connect"}}, {"kernel32.dll", {"GetProcAddress"}}});
         write_section_table(b, kNt, kNt + 0xF8, {{0x1000, static_cast<uint32_t>(end - 0x200), 0x200}});
         write_import_entry(b, kNt, 0x300 - d, 40);
         b.resize(end);
         return b;
       },
       {1, 0, 1, 0, 1}},

      // No zero descriptor at all: the last descriptor ends exactly at the end of
      // the file, the next one fails the guard and ends the walk; what was found
      // stays.
      {"descriptor table without its zero descriptor, cut at the end of the file",
       [] {
         Bytes b = headers(kNt);
         const uint32_t d = 0x200 - 0x1000;
         const size_t end = put_imports(b, 0x300, 0x200, d, {{"advapi32.dll", {"RegOpenKeyExA"}}, {"ws2_32.dll", {"bind"}}}, false);
         write_section_table(b, kNt, kNt + 0xF8, {{0x1000, static_cast<uint32_t>(end - 0x200), 0x200}});
         write_import_entry(b, kNt, 0x300 - d, 40);
         b.resize(end);
         return b;
       },
       {1, 0, 0, 1, 1}},

      // 65535 section headers (2.6 MB of table); only the last one holds the
      // import rva (the others have SizeOfRawData 0). The loop reaches it.
      {"65535 section headers, the last one holding the imports",
       [] {
         Bytes b = headers(kNt);
         const uint32_t data = 0x280200;
         std::vector<SectionSpec> s(65535, SectionSpec{0x1000, 0, 0});
         s.back() = {0x1000, 0x200, data};
         write_section_table(b, kNt, kNt + 0xF8, s);
         put_imports(b, data, data + 0x60, data - 0x1000, {{"kernel32.dll", {"LoadLibraryA"}}, {"advapi32.dll", {"RegCloseKey"}}});
         write_import_entry(b, kNt, 0x1000, 40);
         b.resize(data + 0x200);
         return b;
       },
       {1, 0, 1, 1, 0}},

      // 4 MiB, 65535 sections that all hold the import rva 0x1000, each with its
      // own difference: sections 0..65533 lead to 20 zero bytes inside a zero
      // region (a descriptor whose Name is 0 ends that walk at once), the last to
      // the real descriptor table. 65534 one-step walks, then the one that finds
      // everything.
      {"several MiB, every section holding the import rva",
       [] {
         Bytes b = headers(kNt);
         const uint32_t zeros = 0x280200, data = 0x2A0000;
         std::vector<SectionSpec> s;
         for (uint32_t i = 0; i < 65534; ++i) s.push_back({0x1000, 0x1000, zeros + i});
         s.push_back({0x1000, 0x1000, data});
         write_section_table(b, kNt, kNt + 0xF8, s);
         put_imports(b, data, data + 0x80, data - 0x1000,
                     {{"ws2_32.dll", {"socket"}}, {"kernel32.dll", {"GetProcAddress"}}, {"advapi32.dll", {"RegOpenKeyExA"}}});
         write_import_entry(b, kNt, 0x1000, 40);
         b.resize(4 << 20);
         return b;
       },
       {1, 0, 1, 1, 1}},

      // The quadratic shape: 65535 descriptors that share one thunk array, and
      // 65535 sections holding the import rva whose differences lead to
      // descriptor 0, 1, 2, ... of that one table. Section 0's walk reads the
      // whole table right and sets all three verdicts; the later walks can only
      // add to them. Walking them all would take about 2 billion steps; the
      // scanner's work bound ends it.
      {"several MiB, every section starting a long walk",
       [] {
         Bytes b = headers(kNt);
         const uint32_t table = 0x280200, n = 65535;
         const uint32_t data = table + 20 * (n + 1);
         const uint32_t d = table - 0x1000;
         std::vector<SectionSpec> s;
         for (uint32_t i = 0; i < n; ++i) s.push_back({0x1000, 0x1000, table + 20 * i});
         write_section_table(b, kNt, kNt + 0xF8, s);
         put_imports(b, table, data, d, {{"ws2_32.dll", {"GetProcAddress", "RegCloseKey"}}});
         const uint32_t name = b.get32(table + 12), array = b.get32(table + 16);
         for (uint32_t i = 1; i < n; ++i) b.u32(table + 20 * i, array).u32(table + 20 * i + 12, name).u32(table + 20 * i + 16, array);
         b.u32(table + 20 * n + 12, 0);
         write_import_entry(b, kNt, 0x1000, 40);
         return b;
       },
       {1, 0, 1, 1, 1}},
  };
  return table;
}

TEST(OddButValidFiles, EachIsAnsweredByItsRules) {
  test::TempDir dir;
  int n = 0;
  for (const Row& row : rows()) {
    const Bytes bytes = row.build();
    const std::string path = dir.write("odd-" + std::to_string(n++) + ".exe", bytes.vec());

    const auto start = std::chrono::steady_clock::now();
    const int result = ScanFile(path.c_str());
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    const ScanAnswer got{result, {CheckMultiHead(), CheckExeLoader(), CheckRegEdit(), CheckNetwork()}};
    EXPECT_EQ(got, row.want) << row.name;
    std::printf("[ odd file ] %-72s %9zu bytes %8.1f ms\n", row.name, bytes.size(), ms);
  }
}

// Paths that name something other than a file are refused at once, silently,
// without waiting on it: a device, a directory, and natively a FIFO (whose
// plain open would wait for a writer).
TEST(OddPaths, NonFilesAreRefusedWithoutWaiting) {
  test::TempDir dir;
  std::vector<std::string> paths = {dir.root()};
#ifdef _WIN32
  paths.push_back("NUL");
#else
  paths.push_back("/dev/null");
  const std::string fifo = dir.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  paths.push_back(fifo);
#endif
  for (const std::string& p : paths) {
    const ScanAnswer got{ScanFile(p.c_str()), {CheckMultiHead(), CheckExeLoader(), CheckRegEdit(), CheckNetwork()}};
    EXPECT_EQ(got, (ScanAnswer{0, {0, 0, 0, 0}})) << p;
  }
}

}  // namespace
}  // namespace qorvix
