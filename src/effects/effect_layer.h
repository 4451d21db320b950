// The record of one effect layer: 256 signed 32-bit words. The same words are
// kept in save files (1024 bytes per layer, little-endian, in field order), so
// the fields below are laid out word for word and read and written one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct EffectRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const EffectRect&) const = default;
};

constexpr int kEffectLayerCount = 16;
constexpr int kEffectLayerWords = 256;
constexpr size_t kEffectLayerBytes = kEffectLayerWords * 4;
constexpr int kEffectParamCount = 16;
constexpr int kEffectPrivateWords = 208;  // words 45..252

struct EffectLayer {
  int32_t active = 0;
  int32_t pictureIndex = -1;
  int32_t effect = 0;
  EffectRect source, destination, sourceStart, moveStart, sourceEnd, moveEnd;
  int32_t counter = 0;
  int32_t duration = 0;
  int32_t params[kEffectParamCount] = {};
  int32_t privateWords[kEffectPrivateWords] = {};
  int32_t opaque = 0;
  int32_t unused[2] = {};
};

// Parameter word k of a record: p0..p15, then the private words (a few effects
// keep more than sixteen parameters). k must be below 16 + 208.
int32_t& EffectParam(EffectLayer& layer, int k);

// Field-by-field conversion to and from the stored 1024 bytes. The reader
// needs at least kEffectLayerBytes bytes and returns 0 without them.
int ReadEffectLayer(std::span<const uint8_t> bytes, EffectLayer* layer);
// The writer appends the 1024 bytes of a record.
void WriteEffectLayer(const EffectLayer& layer, std::vector<uint8_t>* out);
