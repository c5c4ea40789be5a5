/*
 * Runs the system open dialog with an ANSI path buffer, and turns the '|'-separated filter into
 * the dialog's zero-separated list.
 */
#include "open_dialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include <vector>

std::string TOpenDialog::FilterList(const std::string& filter) {
  std::string list = filter;
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  // For example, "Text|*.txt" becomes "Text\0*.txt\0\0", with the string's own terminator after
  // that.
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

bool TOpenDialog::Execute() {
  // Room for any path the dialog can return.
  std::vector<char> name(32768, '\0');
  // Copies at most size - 1 characters, so the initial name stays zero-terminated; a longer one is
  // cut.
  FileName.copy(name.data(), name.size() - 1);

  const std::string filter = FilterList(Filter);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  dialog.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;

  if (!GetOpenFileNameA(&dialog)) return false;
  FileName = name.data();
  return true;
}
