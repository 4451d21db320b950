// What the effects that rework the screen or shift a picture's rows share: a
// base that answers Finish and DrawsPicture with fixed values, parameter
// lists with their defaults (longer than sixteen words where an effect keeps
// more; the rest continue in the record's private words), the screen as rows,
// and the factories of the five groups of these effects.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "effects/effect.h"

class CScreenEffect : public CEffect {
 public:
  CScreenEffect(CEffectLayerManager* manager, int finish, int drawsPicture)
      : CEffect(manager), finish_(finish), drawsPicture_(drawsPicture) {}
  int Finish(EffectLayer&, int) override { return finish_; }
  int DrawsPicture(EffectLayer&, int) override { return drawsPicture_; }

 private:
  int finish_, drawsPicture_;
};

namespace fx {

constexpr int kMaxStartWords = 25;

// The working words of a start: min(count, n) given ones, the others 0.
struct StartWords {
  int32_t p[kMaxStartWords] = {};
  int count = 0;
};
StartWords ReadStartWords(int count, const int32_t* params, int n);

// A default of the table below: Same(k) is the value parameter k has after
// its own default; anything else is the value itself.
constexpr int64_t kSameBase = int64_t(1) << 40;
constexpr int64_t Same(int k) { return kSameBase + k; }
// Words 0, 1, ... that were not given take the defaults in order.
void FillDefaults(StartWords& w, std::initializer_list<int64_t> defaults);

// The common tail of a start: active, the number, counter 0, the duration,
// and words 0..stored-1 into the record (16 and up into the private words).
int BeginEffect(EffectLayer& record, int number, int32_t duration, const StartWords& w, int stored);

// The visible screen: null pixels while no screen buffer exists.
struct ScreenRows {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  uint32_t* Row(int y) const { return pixels + size_t(y) * size_t(width); }
  explicit operator bool() const { return pixels != nullptr && width > 0 && height > 0; }
};
ScreenRows Screen();

// The integer part of a double, 0 for NaN and held to +-2^62, so that
// trigonometry on values from scripts and saves converts safely.
int64_t Trunc(double v);

// a mod n in 0..n-1 (n >= 1), also for negative a.
inline int64_t FloorMod(int64_t a, int64_t n) {
  const int64_t r = a % n;
  return r < 0 ? r + n : r;
}

// a * b / c with integer division (c != 0): exact while the product fits 64
// bits, in doubles beyond that (values from damaged saves).
int64_t MulDiv(int64_t a, int64_t b, int64_t c);

// a + (b - a) * u / span with integer division (span != 0).
inline int64_t Lerp(int64_t a, int64_t b, int64_t u, int64_t span) { return a + MulDiv(b - a, u, span); }

}  // namespace fx

// Puts the objects of the five groups below under their numbers.
void AddScreenEffects(CEffectLayerManager* manager, std::array<std::unique_ptr<CEffect>, 256>& table);

// The factories: the object of one of the group's effect numbers, or null.
// Row shifts (18, 23, 92, 106, 107).
std::unique_ptr<CEffect> MakeRowShiftEffect(int number, CEffectLayerManager* manager);
// Row remaps and stretches (24, 76, 91).
std::unique_ptr<CEffect> MakeRowRemapEffect(int number, CEffectLayerManager* manager);
// Screen filters and bars (29, 33, 103).
std::unique_ptr<CEffect> MakeScreenFilterEffect(int number, CEffectLayerManager* manager);
// Screen colour filters (10, 11, 17, 20, 28, 31, 50, 68, 87, 89).
std::unique_ptr<CEffect> MakeScreenColourEffect(int number, CEffectLayerManager* manager);
// Screen distortions (22, 32, 43, 77, 100).
std::unique_ptr<CEffect> MakeScreenDistortionEffect(int number, CEffectLayerManager* manager);
