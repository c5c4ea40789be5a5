// The program's command line read as arguments: the string that
// GetCommandLineA returns, split by the program's own rule.
//
// - Every character with a code from 1 to 32 separates arguments; the string
//   ends at its terminating zero.
// - Before an argument, separators and empty quoted pairs ("") are skipped.
// - An argument runs to the first separator outside double quotes. A double
//   quote opens a stretch that runs to the next double quote or to the end;
//   separators inside it are ordinary characters. The quotes are dropped, and
//   quoted and unquoted stretches with no separator between them are one
//   argument.
// - The string is stepped with CharNextA, so a double-byte character of the
//   ANSI code page is taken whole.
// - Argument 0 is the program's own path. The count is the number of
//   arguments after it, up to the first one that comes out empty (which only
//   happens at the end of the string).
#pragma once

#include <string>

namespace qorvix {

// Reads the argument that begins at or after `p` into `out` (quotes dropped)
// and returns where reading stopped. `out` is empty only at the end.
const char* NextArgument(const char* p, std::string& out);

// The number of arguments after the program's own path.
int ArgumentCount(const char* command_line);

// Argument `index` (0: the program's own path), or "" when there is none.
std::string ArgumentAt(const char* command_line, int index);

}  // namespace qorvix
