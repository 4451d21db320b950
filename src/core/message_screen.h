// What the game object asks of the message-printing screen (mode 10): the
// texts and waits of the script, the window's shown state and the stored
// page that the save records keep. The screen itself lives with the other
// screens; the game reaches it through this interface.
#pragma once

#include <cstdint>

#include "core/common_general.h"

class CMessageScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;

  // A text of kind 0x22220001 (window), 0x22220002 (full screen) or
  // 0x22220003 (appended to the page); id = script number << 16 | message.
  virtual void SetText(int32_t kind, int32_t id, const char* text) = 0;
  virtual void StartCountDownWait(int32_t frames) = 0;
  virtual void StartCountUpWait(int32_t first, int32_t target) = 0;
  virtual void SetWindowShown(int32_t flag) = 0;
  virtual int32_t IsWindowShown() const = 0;
  virtual int32_t GetLineCount() const = 0;
  virtual void SetLineCount(int32_t count) = 0;
  // The 128-byte slot of line i (0..63), null outside.
  virtual const char* GetLine(int32_t i) const = 0;
  // Line i (0..63) becomes text (at most 126 bytes of it), as a load restores it.
  virtual void SetLine(int32_t i, const char* text) = 0;
  virtual int32_t GetMessageKind() const = 0;
  virtual void SetMessageKind(int32_t kind) = 0;
  virtual int32_t IsFullScreenMessage() const = 0;
  // Called by the script driver before it leaves a replayed scene.
  virtual void PrepareLeave() = 0;
  // Forgets the part of a character that the reveal speed carried over from
  // the last frames (the game's frame counters start again).
  virtual void ResetRevealCarry() = 0;
};
