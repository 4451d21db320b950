// The 32-bit word a button (or a group of them) returns to its owner each
// frame, -1 when nothing happened: a code in the top byte, then optionally a
// sound with its volume type and a value or button index.
//   bits 24-31 code, 21-23 volume type, 15 sound present, 8-14 sound number,
//   7 value present, 0-6 value.
#pragma once

#include <cstdint>

constexpr int32_t kButtonNothing = -1;
// Codes, compared with GetButtonResultCode.
constexpr int32_t kButtonDecided = int32_t(0xF0000000u);     // the click's action is due
constexpr int32_t kButtonClicked = int32_t(0xF8000000u);     // the click has just happened
constexpr int32_t kButtonAnimating = int32_t(0xF9000000u);   // between the click and the decision
constexpr int32_t kButtonEntered = int32_t(0xFB000000u);     // the pointer came onto the button
constexpr int32_t kButtonLeft = int32_t(0xFC000000u);        // the pointer left it
constexpr int32_t kButtonSoundOnly = int32_t(0xFD000000u);   // only a sound is to be played

// The code's top byte; a sound above 0 (and its volume type unless that is
// -1) and a value of 0 or more are packed in. spare is never given a value.
int32_t PackButtonResult(int32_t code, int32_t sound, int32_t spare, int32_t value, int32_t volumeType);
// The word with its low byte replaced by the index and the value bit.
int32_t SetButtonResultIndex(int32_t word, int32_t index);
int32_t GetButtonResultCode(int32_t word);         // -1 for -1
int32_t GetButtonResultSound(int32_t word);        // 0 without a sound
int32_t GetButtonResultValue(int32_t word);        // -1 without a value
int32_t GetButtonResultVolumeType(int32_t word);   // 0 for -1
int HasButtonResultSound(int32_t word);
int HasButtonResultValue(int32_t word);
