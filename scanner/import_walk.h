// Import directory walk: reads an accepted image's import descriptors, thunk
// arrays and hint/name entries in place from its bytes, and finds whether it
// imports from a Windows Sockets library, a registry function or a run-time
// loader function. The image is read as a file: every rva is turned into a file
// offset through the one section header that started the walk.
#pragma once

#include <cstdint>

#include "byte_view.h"

namespace qorvix {

struct ImportVerdicts {
  bool exe_loader = false;  // LoadLibraryA or GetProcAddress
  bool reg_edit = false;    // RegOpenKeyExA or RegCloseKey
  bool network = false;     // a library named wsock32.dll or ws2_32.dll
};

// Walks the import directory of the PE image in `image`, whose NT headers
// begin at `nt_offset`. Only ever sets verdicts in `found`, never clears one.
void FindImportVerdicts(ByteView image, uint32_t nt_offset, ImportVerdicts& found);

}  // namespace qorvix
