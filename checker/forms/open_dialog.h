// The system's open dialog as a component of a form.
#pragma once

#include <string>

#include "component.h"

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Texts in the system's ANSI code page.
  std::string Title;
  // "Description|pattern;pattern|Description|pattern", as the dialog's list.
  std::string Filter;
  // Appended to a typed name that has no extension.
  std::string DefaultExt;
  // The initial name before Execute, the chosen full path after it.
  std::string FileName;

  // Runs the dialog modally over the active window of the program. True when
  // the user confirmed a name (then FileName holds it); false when the dialog
  // was cancelled or failed. The named file need not exist.
  bool Execute();

  // The dialog's filter list: the '|' separators as zeros, ending in two zeros.
  static std::string FilterList(const std::string& filter);
};
