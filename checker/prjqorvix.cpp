// prjqorvix: the checker program. It shows one skinned main window that scans
// a file through the scanner library qorvixdll and shows four verdicts.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "Unit1.h"
#include "program_entry.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*showCommand*/) {
  return RunProgram("Korvane", frmMain);
}
