// The product's game object, the one the shell creates. It derives from the
// engine's CCommonGame; the product's own screens, script commands and
// save extensions are not part of it yet, so for now it adds nothing of its
// own and runs the engine's behaviour unchanged.
#pragma once

#include "core/common_game.h"

class CGame : public CCommonGame {
 public:
  CGame(host::Window* window, CSystemFile* systemFile, int32_t screenWidth, int32_t screenHeight,
        int32_t colorDepth);
  ~CGame() override;
};
