// What the overlay, sprite and particle effects share: a base class that
// answers Finish and DrawsPicture with fixed values, the generator's
// "rand() % n" for divisors taken from scripts and saves, and parameter lists
// longer than sixteen words (the rest continue in the record's private words).
#pragma once

#include <cstdint>

#include "effects/effect.h"
#include "effects/effect_picture.h"
#include "effects/screen_effect.h"

// restartWith: after a load, Start runs again with that many stored words;
// 0 keeps the record as it is (the effect continues from its counter).
class COverlayEffect : public CEffect {
 public:
  COverlayEffect(CEffectLayerManager* manager, int finish, int drawsPicture, int restartWith)
      : CEffect(manager), finish_(finish), drawsPicture_(drawsPicture), restartWith_(restartWith) {}
  int Finish(EffectLayer&, int) override { return finish_; }
  int DrawsPicture(EffectLayer&, int) override { return drawsPicture_; }
  void Restart(EffectLayer& record, int layer) override;

 protected:
  int ScreenW() const;
  int ScreenH() const;

 private:
  int finish_, drawsPicture_, restartWith_;
};

namespace fx {

// rand() % n as the 32-bit program computes it: the remainder of a value
// 0..32767 keeps its sign, so a negative n works as |n|. A divisor of 0 gives
// 0; the value is drawn either way, so the sequence stays in step.
int64_t RandMod(int64_t n);


// a * b % n (n >= 1) with the sign of the product, for products of
// parameters and counters that pass 64 bits.
inline int64_t MulMod(int64_t a, int64_t b, int64_t n) {
  __extension__ typedef __int128 Wide;
  return int64_t(Wide(a) * b % n);
}

// v held to lo..hi, applying the lower bound last (so an empty range gives lo).
inline int64_t Bound(int64_t v, int64_t lo, int64_t hi) { return v > hi ? (hi < lo ? lo : hi) : v < lo ? lo : v; }

// Up to n (at most 32) parameter words of a start: the given ones, the rest 0.
struct LongParams {
  int32_t p[32] = {};
  int count = 0;
  bool Has(int k) const { return k < count; }
  int32_t Or(int k, int32_t fallback) {
    if (!Has(k)) p[k] = fallback;
    return p[k];
  }
};
LongParams ReadLongParams(int count, const int32_t* params, int n);
// Stores words 0..n-1 into the record (16 and up into the private words), and
// reads them back for a restart.
void StoreLongParams(EffectLayer& record, const LongParams& p, int n);
void LoadLongParams(EffectLayer& record, int32_t* out, int n);

// Adds v (clamped to 0..255) to the four bytes of every pixel of a screen row
// run [x0, x1), clipped to the row; each byte saturates at 255.
void AddToRun(uint32_t* row, int width, int64_t x0, int64_t x1, uint32_t addend);

}  // namespace fx
