// Sets one skin on a list of controls of its form, named in CompList. It
// changes nothing while it is being set up: the style reaches the listed
// controls only when it changes after the list is there.
#pragma once

#include <string>
#include <vector>

#include "component.h"
#include "sui_style.h"

class TsuiThemeManager : public TComponent {
 public:
  explicit TsuiThemeManager(TComponent* AOwner) : TComponent(AOwner) {}

  TsuiUIStyle UIStyle() const { return m_UIStyle; }
  // A new style goes to every listed control that the owner holds.
  void SetUIStyle(TsuiUIStyle style);

  // Names of the owner's components.
  std::vector<std::string> CompList;

 private:
  TsuiUIStyle m_UIStyle = WinXP;
};
