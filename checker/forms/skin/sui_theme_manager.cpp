/*
 * When the style changes, it stores the style and passes it to each TsuiStyled component named in
 * CompList on the owner.
 */
#include "sui_theme_manager.h"

void TsuiThemeManager::SetUIStyle(TsuiUIStyle style) {
  if (style == m_UIStyle) return;
  m_UIStyle = style;
  if (!Owner()) return;
  for (const std::string& name : CompList) {
    if (auto* styled = dynamic_cast<TsuiStyled*>(Owner()->FindComponent(name))) styled->SetUIStyle(style);
  }
}
