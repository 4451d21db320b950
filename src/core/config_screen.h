// What the game object asks of the configuration screen (mode 12): which
// voice switch a character's voices follow, and that its screen-mode menu
// shows the mode again after the mode was switched from elsewhere (F12,
// Alt+Enter). The screen itself lives with the other screens; the game
// reaches it through this interface.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CConfigScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // The 1-based voice button whose switch cuts the character's voices (the
  // character number itself when no button lists it).
  virtual int32_t GetVoiceButtonOfCharacter(int32_t character) = 0;
  virtual void RefreshScreenModeButtons() = 0;
};
