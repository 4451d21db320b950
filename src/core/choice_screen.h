// What the game object asks of the choice screen (mode 9): the script's
// choice command fills it with its prompt lines, choices and time limit, and
// the save records keep its counts and remaining time. The screen itself
// lives with the other screens; the game reaches it through this interface.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CChoiceScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  static constexpr int32_t kEntries = 64;

  // The history's header lines of a new choice.
  virtual void AddPromptToBackLog() = 0;
  // Counts are held so that prompt lines and choices fit the 64 entries.
  virtual void SetCounts(int32_t choices, int32_t prompts) = 0;
  virtual int32_t GetChoiceCount() const = 0;
  virtual int32_t GetPromptLineCount() const = 0;
  // Entry n (0..63): prompt lines first, then the choices.
  virtual void SetChoiceText(int32_t n, const char* text) = 0;
  // The 256-byte entry, or null outside 0..63.
  virtual const char* GetChoiceText(int32_t n) const = 0;
  // Entry n of a loaded game: the text alone, no history line.
  virtual void RestoreChoiceText(int32_t n, const char* text) = 0;
  // A negative limit -v takes script variable v; milliseconds, 0 none.
  virtual void SetTimeLimit(int32_t limit, int32_t defaultAnswer) = 0;
  virtual int32_t GetTimeLimit() const = 0;
  virtual int32_t GetDefaultAnswer() const = 0;
  virtual int32_t GetRemainingTime() const = 0;
  virtual void SetRemainingTime(int32_t milliseconds) = 0;
};
