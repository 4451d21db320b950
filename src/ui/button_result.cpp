/*
 * Packs a button's result into one 32-bit word and takes it apart again, computing on unsigned
 * copies because codes set the top bit. The readers test for -1 first, since its bits are all set
 * and would otherwise read as a sound and a value being present.
 */
#include "ui/button_result.h"

namespace {
constexpr uint32_t kSoundBit = 0x8000, kValueBit = 0x80;
}  // namespace

// Code 0xF0000000 with sound 5, value 3 and volume type 2 gives 0xF0408583.
int32_t PackButtonResult(int32_t code, int32_t sound, int32_t spare, int32_t value, int32_t volumeType) {
  uint32_t word = uint32_t(code) & 0xFF000000u;
  if (sound > 0) {
    word |= kSoundBit | ((uint32_t(sound) & 0x7F) << 8);
    if (volumeType != -1) word |= (uint32_t(volumeType) & 7) << 21;
  }
  if (value >= 0) word |= kValueBit | (uint32_t(value) & 0x7F);
  return int32_t(word);
}

// Meant for words other than -1: with index 3, -1 would become 0xFFFFFF83 and no longer mean
// nothing happened.
int32_t SetButtonResultIndex(int32_t word, int32_t index) {
  return int32_t((uint32_t(word) & ~0xFFu) | (uint32_t(index) & 0x7F) | kValueBit);
}

int32_t GetButtonResultCode(int32_t word) { return word == -1 ? -1 : int32_t(uint32_t(word) & 0xFF000000u); }

int32_t GetButtonResultSound(int32_t word) { return HasButtonResultSound(word) ? (word >> 8) & 0x7F : 0; }

int32_t GetButtonResultValue(int32_t word) { return HasButtonResultValue(word) ? word & 0x7F : -1; }

int32_t GetButtonResultVolumeType(int32_t word) { return word == -1 ? 0 : int32_t((uint32_t(word) >> 21) & 7); }

int HasButtonResultSound(int32_t word) { return word != -1 && (uint32_t(word) & kSoundBit) != 0; }

int HasButtonResultValue(int32_t word) { return word != -1 && (uint32_t(word) & kValueBit) != 0; }
