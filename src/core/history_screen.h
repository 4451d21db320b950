// What the game object asks of the message history (mode 7): the store of
// the last lines of the story, which the message screen, the choice screen
// and the voice command fill while the story runs. The screen itself lives
// with the other screens; the game reaches it through this interface.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CHistoryScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // Adds a line in its colour (nothing for a null text).
  virtual void AddLine(const char* text, int32_t r, int32_t g, int32_t b) = 0;
  // Recolours the n-th newest line (1: the newest).
  virtual void SetLineColor(int32_t n, int32_t r, int32_t g, int32_t b) = 0;
  // The voice of the next line added (null or empty: none).
  virtual void SetLineVoice(const char* name) = 0;
};
