// What the game object asks of the system menu (mode 13): that it opens in
// scene mode, as the way back from a replayed scene. The menu itself lives
// with the other screens; the game reaches it through this interface.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CSystemMenuScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // 1 asks that the menu's next start enters scene mode; 0 clears the request
  // and the scene mode.
  virtual void SetSceneMode(int32_t flag) = 0;
  virtual int32_t IsSceneMode() const = 0;
};
