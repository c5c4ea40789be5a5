// Wine's own 32-bit DLLs are PE files written by others: the scanner's import
// verdicts must agree with an independent reading of their import tables
// (objdump -p from the mingw-w64 binutils).
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "qorvixdll.h"

namespace {

const std::string kWineDlls = "/usr/lib/i386-linux-gnu/wine/i386-windows/";

struct Imports {
  bool loader = false, reg = false, net = false;
  bool operator==(const Imports& o) const { return loader == o.loader && reg == o.reg && net == o.net; }
};
std::ostream& operator<<(std::ostream& os, const Imports& i) {
  return os << "{loader " << i.loader << ", reg " << i.reg << ", net " << i.net << "}";
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The verdicts that objdump's listing of the import tables gives.
bool objdump_imports(const std::string& path, Imports& out) {
  std::FILE* p = popen(("i686-w64-mingw32-objdump -p '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return false;
  char line[4096];
  bool in_imports = false;
  while (std::fgets(line, sizeof line, p)) {
    const std::string s = line;
    if (s.rfind("The Import Tables", 0) == 0) in_imports = true;
    if (s.rfind("The Export Tables", 0) == 0 || s.rfind("The Function Table", 0) == 0 || s.rfind("PE File Base Relocations", 0) == 0)
      in_imports = false;
    if (!in_imports) continue;
    const size_t dll = s.find("DLL Name: ");
    if (dll != std::string::npos) {
      const std::string name = lower(s.substr(dll + 10, s.find_last_not_of("\r\n") - dll - 9));
      if (name == "wsock32.dll" || name == "ws2_32.dll") out.net = true;
      continue;
    }
    // An entry line names its function among columns whose number and order
    // differ between binutils versions ("<vma> <hint> <name>", with a bound-to
    // column in newer ones): any word of the line that is one of the names counts.
    if (s[0] != '\t') continue;
    std::istringstream words(s);
    for (std::string w; words >> w;) {
      const std::string fn = lower(w);
      if (fn == "loadlibrarya" || fn == "getprocaddress") out.loader = true;
      if (fn == "regopenkeyexa" || fn == "regclosekey") out.reg = true;
    }
  }
  return pclose(p) == 0;
}

Imports scanned(const std::string& path) {
  EXPECT_EQ(ScanFile(path.c_str()), 1) << path;
  return {CheckExeLoader() != 0, CheckRegEdit() != 0, CheckNetwork() != 0};
}

TEST(RealFiles, WininetAsObjdumpReadsIt) {
  // wininet.dll imports from ws2_32.dll, RegCloseKey and GetProcAddress.
  EXPECT_EQ(scanned(kWineDlls + "wininet.dll"), (Imports{true, true, true}));
  EXPECT_EQ(CheckMultiHead(), 0);
}

TEST(RealFiles, VerdictsAgreeWithObjdumpOnWineDlls) {
  std::vector<std::string> names;
  if (DIR* d = opendir(kWineDlls.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && (n.substr(n.size() - 4) == ".dll" || n.substr(n.size() - 4) == ".exe")) names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  ASSERT_GT(names.size(), 100u) << "Wine's 32-bit DLLs are missing: run scripts/setup";
  // Every 8th file, and always a few whose imports give each verdict.
  int compared = 0, with_any = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (i % 8 != 0 && n != "wininet.dll" && n != "advapi32.dll" && n != "acledit.dll" && n != "ws2_32.dll") continue;
    Imports expected;
    if (!objdump_imports(kWineDlls + n, expected)) continue;
    EXPECT_EQ(scanned(kWineDlls + n), expected) << n;
    ++compared;
    if (expected.loader || expected.reg || expected.net) ++with_any;
  }
  EXPECT_GT(compared, 50);
  EXPECT_GT(with_any, 10);
}

}  // namespace
