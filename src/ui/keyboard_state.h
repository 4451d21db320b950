// The keyboard of one frame: a word per virtual-key code, bit 0 while the key
// is down and bit 1 once a key-down came since the last clear. The game's
// window procedure fills it and the game clears it at the end of every frame,
// so both bits describe the messages of the current frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CKeyboardState {
 public:
  static constexpr int kKeyCount = 256;
  static constexpr uint32_t kDown = 1, kPressed = 2;

  CKeyboardState() = default;
  virtual ~CKeyboardState() = default;

  // Codes outside 0..255 are ignored. Down marks the key down and pressed;
  // up clears only the down bit, so a key pressed this frame stays pressed.
  void SetKey(int32_t key, int down);
  // Kind 0 asks whether the key is down, any other kind whether it was
  // pressed this frame; 0 for codes outside 0..255.
  int IsKey(int32_t key, int kind) const;
  void ClearAll() { keys_.fill(0); }

 private:
  std::array<uint32_t, kKeyCount> keys_{};
};
