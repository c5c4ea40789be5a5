// The look of the skinned controls, and what the theme manager may set on them.
#pragma once

// The skins that the controls can draw. The program's controls all wear the
// Windows XP look ("Luna", blue), drawn by skin/xp_pictures.
enum TsuiUIStyle { WinXP };

// A control that wears a skin.
class TsuiStyled {
 public:
  TsuiUIStyle UIStyle() const { return m_UIStyle; }
  virtual void SetUIStyle(TsuiUIStyle style) { m_UIStyle = style; }

 protected:
  ~TsuiStyled() = default;

 private:
  TsuiUIStyle m_UIStyle = WinXP;
};
