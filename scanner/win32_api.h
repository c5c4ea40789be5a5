// The few Win32 calls of the scanner: the real ones on Windows, a small
// stand-in over POSIX on Linux.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include "posix/win32_standin.h"
#endif
