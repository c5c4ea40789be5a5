// The program file prjqorvix.exe itself: a 32-bit GUI program that needs only
// Windows' own DLLs (the scanner library is loaded at run time, never linked),
// with its version and its manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "wine_files.h"

namespace {

using qorvix::test::WindowsPath;

// The program's build-tree path as the Z: drive path this test process sees.
const std::string kProgram = WindowsPath(QORVIX_PROGRAM);

std::string Lower(std::string text) {
  // Bytes go through unsigned char so values above 0x7F never reach std::tolower as negatives.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

TEST(ProgramFile, IsA32BitGuiProgramThatImportsOnlyWindowsOwnLibraries) {
  // Maps the headers without loading the imported DLLs or running the program's entry point.
  HMODULE image = LoadLibraryExA(kProgram.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(image, nullptr);
  const auto* base = reinterpret_cast<const BYTE*>(image);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // Reading the NT headers with the 32-bit layout holds only for an i386 image, as the next check
  // asserts.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "no console window";

  std::vector<std::string> imports;
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // In a mapped image RVAs are offsets from base; an all-zero descriptor, seen by its Name of 0,
  // ends the table.
  for (const auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); d->Name; ++d) {
    imports.push_back(Lower(reinterpret_cast<const char*>(base + d->Name)));
  }
  FreeLibrary(image);
  EXPECT_FALSE(imports.empty());
  for (const std::string& name : imports) {
    // A substring search on the lowered name, so any casing or suffix of these DLL names still
    // fails.
    EXPECT_EQ(name.find("qorvixdll"), std::string::npos) << "the scanner library is bound at run time only";
    EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
    EXPECT_EQ(name.find("libgcc"), std::string::npos) << name;
    EXPECT_EQ(name.find("libwinpthread"), std::string::npos) << name;
  }
}

TEST(ProgramFile, CarriesTheVersionOfKorvane25) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(kProgram.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(kProgram.c_str(), 0, size, info.data()));
  auto text = [&](const char* key) {
    void* value = nullptr;
    UINT length = 0;
    // 040904B0 is language 0x0409 with code page 1200; a missing table or key yields an empty
    // string, which fails the comparison.
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
    if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || !value) return std::string();
    return std::string(static_cast<const char*>(value));
  };
  EXPECT_EQ(text("ProductName"), "Korvane");
  EXPECT_EQ(text("ProductVersion"), "2.5");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // dwProductVersionMS keeps the major number in its high word and the minor in its low word, so
  // 2.5 is 0x00020005.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 2);
  EXPECT_EQ(LOWORD(fixed->dwProductVersionMS), 5);
}

TEST(ProgramFile, ItsManifestAsksForCommonControls6AndKeepsCodePageAndDpiAsTheSystemHasThem) {
  HMODULE data = LoadLibraryExA(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  // Type 24 is RT_MANIFEST, and ID 1 is the manifest applied to a process started from this file.
  HRSRC resource = FindResourceA(data, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(resource, nullptr) << "manifest resource 1";
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(data, resource)));
  // The data need not end in a NUL, so its length comes from SizeofResource, and it is copied
  // before FreeLibrary unmaps it.
  const std::string manifest(bytes, SizeofResource(data, resource));
  FreeLibrary(data);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  const std::string lower = Lower(manifest);
  EXPECT_EQ(lower.find("activecodepage"), std::string::npos) << "the system's ANSI code page stays";
  // Searching the lowered text also catches a dpiAwareness element.
  EXPECT_EQ(lower.find("dpiaware"), std::string::npos) << "no DPI awareness: the system scales the window whole";
}

}  // namespace
