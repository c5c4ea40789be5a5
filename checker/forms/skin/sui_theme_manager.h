// The theme manager of a form's description. The layer draws one look, the
// Windows XP one (skin/xp_pictures), which every skinned control wears from
// the start, so the manager has nothing to set on any control.
#pragma once

#include "component.h"

class TsuiThemeManager : public TComponent {
 public:
  explicit TsuiThemeManager(TComponent* AOwner) : TComponent(AOwner) {}
};
