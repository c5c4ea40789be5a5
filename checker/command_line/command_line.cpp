#include "command_line.h"

#include <windows.h>

namespace qorvix {
namespace {

bool IsSeparator(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// Appends the whole character at `p` (one or two bytes) and steps over it.
const char* TakeCharacter(const char* p, std::string& out) {
  const char* next = CharNextA(p);
  out.append(p, next);
  return next;
}

}  // namespace

const char* NextArgument(const char* p, std::string& out) {
  out.clear();
  if (!p) return p;
  for (;;) {
    while (IsSeparator(*p)) p = CharNextA(p);
    if (p[0] == '"' && p[1] == '"') {
      p += 2;  // an empty quoted pair where an argument would begin
      continue;
    }
    break;
  }
  while (*p != '\0' && !IsSeparator(*p)) {
    if (*p == '"') {
      p = CharNextA(p);
      while (*p != '\0' && *p != '"') p = TakeCharacter(p, out);
      if (*p == '"') p = CharNextA(p);
    } else {
      p = TakeCharacter(p, out);
    }
  }
  return p;
}

int ArgumentCount(const char* command_line) {
  std::string argument;
  const char* p = NextArgument(command_line, argument);  // the program's path
  int count = 0;
  for (;;) {
    p = NextArgument(p, argument);
    if (argument.empty()) return count;
    ++count;
  }
}

std::string ArgumentAt(const char* command_line, int index) {
  std::string argument;
  const char* p = NextArgument(command_line, argument);  // the program's path
  // After an empty argument reading stands at the end, so the rest are empty too.
  for (int i = 1; i <= index; ++i) p = NextArgument(p, argument);
  return argument;
}

}  // namespace qorvix
