// CVesk: the checker's one way into the scanner library qorvixdll. It loads
// the library by module name, looks up its five exports once, and forwards
// calls to them. Without the library, or with any export missing, every call
// answers 0 without reaching the library, and nothing is shown.
#pragma once

#include <windows.h>

class CVesk {
 public:
  CVesk();   // loads "qorvixdll" and looks up its five exports
  ~CVesk();  // gives back the one reference the constructor took, if any
  CVesk(const CVesk&) = delete;
  CVesk& operator=(const CVesk&) = delete;

  // 1 when the library inspected the file as a PE image, else 0. The path is
  // handed on unchanged and only read during the call.
  int ScanFile(const char* path);
  // The verdicts that the most recent ScanFile left in the library.
  bool CheckMultiHead();
  bool CheckExeLoader();
  bool CheckRegEdit();
  bool CheckNetwork();

 private:
  typedef int(__cdecl* ScanFileProc)(const char* path);
  // Only the low byte of a check's result is defined: the flag, 1 or 0.
  typedef unsigned char(__cdecl* CheckProc)();

  HMODULE m_hModule;
  ScanFileProc m_pScanFile;
  CheckProc m_pCheckMultiHead;
  CheckProc m_pCheckExeLoader;
  CheckProc m_pCheckRegEdit;
  CheckProc m_pCheckNetwork;
  bool m_bLoaded;  // all five exports found: the only state the forwarders test
};
