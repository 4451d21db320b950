/*
 * Carries an effect's start from a script's parameter list to an active record, and holds helpers
 * the screen effects share. Reading must come before filling defaults, because filling trusts the
 * count that reading leaves; storing comes last, after the effect has limited the words. The table
 * keeps the first object a factory returns for a number.
 */
#include "effects/screen_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/screen_buffer.h"

namespace fx {

StartWords ReadStartWords(int count, const int32_t* params, int n) {
  StartWords w;
  w.count = params ? std::clamp(count, 0, std::min(n, kMaxStartWords)) : 0;
  for (int k = 0; k < w.count; ++k) w.p[k] = params[k];
  return w;
}

void FillDefaults(StartWords& w, std::initializer_list<int64_t> defaults) {
  int k = 0;
  for (int64_t d : defaults) {
    if (k >= kMaxStartWords) break;
    // Going in order lets a default copy an earlier word: in effect 77, with three words given,
    // word 3 becomes 100 and then word 4, Same(3), copies that 100.
    if (k >= w.count) w.p[k] = d >= kSameBase ? w.p[d - kSameBase] : int32_t(d);
    ++k;
  }
}

int BeginEffect(EffectLayer& record, int number, int32_t duration, const StartWords& w, int stored) {
  record.active = 1;
  record.effect = number;
  record.counter = 0;
  record.duration = duration;
  for (int k = 0; k < std::min(stored, kMaxStartWords); ++k) EffectParam(record, k) = w.p[k];
  return 1;
}

ScreenRows Screen() { return ScreenRows{GetScreenPixels(), GetScreenWidth(), GetScreenHeight()}; }

int64_t Trunc(double v) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  // Clamping would let NaN through, and converting NaN to an integer is undefined.
  if (std::isnan(v)) return 0;
  return int64_t(std::clamp(v, -kLimit, kLimit));
}

int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product / c;
  return Trunc(double(a) * double(b) / double(c));
}

}  // namespace fx

void AddScreenEffects(CEffectLayerManager* manager, std::array<std::unique_ptr<CEffect>, 256>& table) {
  using Factory = std::unique_ptr<CEffect> (*)(int, CEffectLayerManager*);
  const Factory factories[] = {MakeRowShiftEffect, MakeRowRemapEffect, MakeScreenFilterEffect, MakeScreenColourEffect,
                               MakeScreenDistortionEffect};
  for (int number = 0; number < int(table.size()); ++number)
    for (Factory make : factories)
      if (!table[size_t(number)]) table[size_t(number)] = make(number, manager);
}
