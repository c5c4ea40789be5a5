// CVesk beside the real qorvixdll.dll: its answers are exactly the library's
// own, it loads the library even when the program already has it loaded, and
// one binding takes and gives back exactly one reference.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CVesk.h"
#include "pe_builder.h"
#include "scanner_library.h"
#include "temp_files.h"

namespace qorvix::test {
namespace {

Bytes image(std::vector<ImportSpec> imports) {
  PeSpec spec;
  spec.imports = std::move(imports);
  spec.import_directory = !spec.imports.empty();
  return build_pe(spec);
}

TEST(BindingToTheRealLibrary, AnswersExactlyWhatTheLibraryAnswers) {
  TempDir dir;
  const Bytes two = joined({image({{"kernel32.dll", {"GetProcAddress"}}, {"wsock32.dll", {"send"}}}), image({})});
  struct Case {
    std::string path;
    int result;
    bool flags[4];
  };
  const Case cases[] = {
      {dir.write("all.exe", image({{"KERNEL32.dll", {"LoadLibraryA"}}, {"ADVAPI32.dll", {"RegCloseKey"}}}).vec()), 1, {0, 1, 1, 0}},
      {dir.write("two.exe", two.vec()), 1, {1, 1, 0, 1}},
      {dir.write("none.dll", image({}).vec()), 1, {0, 0, 0, 0}},
      {dir.write("text.txt", std::vector<uint8_t>(100, 'a')), 0, {0, 0, 0, 0}},
      {dir.path("missing.exe"), 0, {0, 0, 0, 0}},
      {"", 0, {0, 0, 0, 0}},
  };

  auto vesk = std::make_unique<CVesk>();
  const HMODULE module = GetModuleHandleA("qorvixdll");
  ASSERT_NE(module, nullptr);
  // The library's own entry points in the module the binding loaded.
  const ScannerEntries library = scanner_entries(module);
  ASSERT_NE(library.scan_file, nullptr);
  const auto checks = library.checks();

  // Before any scan the binding reports the library's cleared flags.
  EXPECT_FALSE(vesk->CheckMultiHead() || vesk->CheckExeLoader() || vesk->CheckRegEdit() || vesk->CheckNetwork());
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(vesk->ScanFile(c.path.c_str()), c.result);
    const bool through_binding[4] = {vesk->CheckMultiHead(), vesk->CheckExeLoader(), vesk->CheckRegEdit(),
                                     vesk->CheckNetwork()};
    EXPECT_EQ(library.scan(c.path), c.result) << "the library itself";
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(through_binding[i], c.flags[i]) << "check " << i;
      EXPECT_EQ(checks[i](), c.flags[i]) << "check " << i << " of the library itself";
    }
  }
  vesk.reset();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "the library stayed loaded";
}

TEST(BindingToTheRealLibrary, LoadsItsOwnReferenceWhenTheLibraryIsAlreadyLoaded) {
  TempDir dir;
  const std::string path = dir.write("loader.exe", image({{"kernel32.dll", {"LoadLibraryA"}}}).vec());
  const HMODULE own = LoadLibraryA("qorvixdll");
  ASSERT_NE(own, nullptr);

  auto vesk = std::make_unique<CVesk>();
  EXPECT_EQ(vesk->ScanFile(path.c_str()), 1) << "the binding must be usable";
  EXPECT_TRUE(vesk->CheckExeLoader());
  vesk.reset();
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), own) << "the binding gave back more than it took";
  FreeLibrary(own);
  EXPECT_EQ(GetModuleHandleA("qorvixdll"), nullptr) << "the binding kept a reference";
}

}  // namespace
}  // namespace qorvix::test
