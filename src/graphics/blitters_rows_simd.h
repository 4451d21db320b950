// The vector row loops of the blitters and colour effects, written once over a
// small vector vocabulary V (4 pixels per step with SSE2, 8 with AVX2) and
// instantiated by blitters_rows_sse2.cpp and blitters_rows_avx2.cpp. Bytes are
// widened to 16-bit lanes, so every product below stays within 16 bits exactly
// as the plain loops' formulas do; the last n % V::kPixels pixels go to the
// plain loops. Included only after <cstdint>, <cstring> and the intrinsics
// header, so that it can sit under a target pragma.
#pragma once

namespace simd_rows {

template <class V>
using R = typename V::R;

// Per 16-bit lane (x * w) >> 8 for the low and high halves of a pixel vector.
template <class V>
inline R<V> MulShr8(R<V> x, R<V> w) {
  // Only the low 16 bits of the product are kept, so x * w must stay below 65536. A byte times a
  // weight of up to 256 does: 255 * 256 = 65280.
  return V::template Shr16<8>(V::Mul16(x, w));
}

// Works bit by bit, so each lane of the mask must be all ones or all zeros, as the comparisons
// deliver it. Both values are already computed by the time one is picked.
template <class V>
inline R<V> Select(R<V> mask, R<V> ifSet, R<V> ifClear) {
  return V::Or(V::And(mask, ifSet), V::AndNot(mask, ifClear));
}

// From i, past the mask's clear bytes 32 at a time: where the mask is clear
// the destination keeps its pixels. A template, as everything here, so that
// each instruction set's file has its own.
template <class V>
inline int PastClearMask(const uint8_t* mask, int i, int n) {
  // Stops at the first block of 32 with a set byte, or when fewer than 32 remain, and never passes
  // n. It may return i unchanged; the caller's own loop then tests what follows step by step.
  for (; i + 32 <= n; i += 32) {
    uint64_t w[4];
    std::memcpy(w, mask + i, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
  }
  return i;
}

// Steps that are wholly clear or wholly full leave early, without any multiplication; mixed steps
// compute the blend for every pixel and then put the full ones right.
template <class V>
void MaskAlpha(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
  const R<V> zero = V::Zero(), ones = V::Set32(0xFFFFFFFFu), full = V::Set16(256);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> m = V::MaskBytes(mask + i);
    // MaskBytes repeats each mask byte over the four bytes of its pixel, so one 32-bit comparison
    // tells whether m is 0 or 255 for that pixel.
    const R<V> isZero = V::CmpEq32(m, zero), isFull = V::CmpEq32(m, ones);
    if (V::AllSet(isZero)) {
      // One step is taken off because the loop adds it again. With 8 pixels per step, i = 0 and
      // mask bytes 0 to 39 clear, the scan starts at 8, returns 40 if the next block has a set
      // byte, and i becomes 32, then 40.
      i = PastClearMask<V>(mask, i + V::kPixels, n) - V::kPixels;
      continue;
    }
    const R<V> s = V::Load(src + i);
    if (V::AllSet(isFull)) {
      V::Store(dst + i, s);
      continue;
    }
    const R<V> d = V::Load(dst + i);
    // (x * w) >> 8 as the high half of (x << 8) * w. A pixel of mask 0
    // comes out as d itself: (s * 0 >> 8) + (d * 256 >> 8).
    const R<V> mLo = V::Lo(m), mHi = V::Hi(m);
    // The multiply must be unsigned: a byte of 128 or more, shifted up by 8, has the sign bit of
    // its lane set. Each half of the pixels needs the same half of the mask.
    const R<V> lo = V::Add16(V::MulHiU16(V::LoHigh(s), mLo), V::MulHiU16(V::LoHigh(d), V::Sub16(full, mLo)));
    const R<V> hi = V::Add16(V::MulHiU16(V::HiHigh(s), mHi), V::MulHiU16(V::HiHigh(d), V::Sub16(full, mHi)));
    // Full pixels take s itself, since the products would give 254 for s = 255 over d = 0.
    V::Store(dst + i, Select<V>(isFull, s, V::Pack(lo, hi)));
  }
  // The plain loop finishes the fewer than V::kPixels pixels left, and does the whole row when n
  // is smaller than one step.
  ScalarBlitRows().maskAlpha(dst + i, src + i, mask + i, n - i);
}

// (s * k + d * (256 - k)) >> 8 for the four (or eight) pixels s and d.
template <class V>
inline R<V> TranslucentPixels(R<V> s, R<V> d, R<V> k, R<V> inv) {
  // The weights add up to 256, so the sum is at most 255 * 256 = 65280 and fits the lane. After
  // the shift each lane is at most 255, so packing changes nothing.
  const R<V> lo = V::template Shr16<8>(V::Add16(V::Mul16(V::Lo(s), k), V::Mul16(V::Lo(d), inv)));
  const R<V> hi = V::template Shr16<8>(V::Add16(V::Mul16(V::Hi(s), k), V::Mul16(V::Hi(d), inv)));
  return V::Pack(lo, hi);
}

template <class V>
void Translucent(uint32_t* dst, const uint32_t* src, int n, int k) {
  // k must lie in 0..256, or the second weight turns negative and the lanes wrap.
  const R<V> kv = V::Set16(k), inv = V::Set16(256 - k);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels)
    V::Store(dst + i, TranslucentPixels<V>(V::Load(src + i), V::Load(dst + i), kv, inv));
  ScalarBlitRows().translucent(dst + i, src + i, n - i, k);
}

template <class V>
void TranslucentKeyed(uint32_t* dst, const uint32_t* src, int n, int k, uint32_t key) {
  const R<V> kv = V::Set16(k), inv = V::Set16(256 - k), keyv = V::Set32(key);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> s = V::Load(src + i), d = V::Load(dst + i);
    // All pixels of the step are stored; the keyed ones get back the value just loaded. The
    // comparison covers all 32 bits, so a pixel that differs from the key only in its spare byte
    // is drawn.
    V::Store(dst + i, Select<V>(V::CmpEq32(s, keyv), d, TranslucentPixels<V>(s, d, kv, inv)));
  }
  ScalarBlitRows().translucentKeyed(dst + i, src + i, n - i, k, key);
}

// Weights (a, 255 - a) with a = (m * k) >> 8, or (k, 256 - k) where m = 255.
template <class V>
inline void MaskedWeights(R<V> m16, R<V> kv, R<V>& a, R<V>& b) {
  // The mask byte sits in a 16-bit lane here, so a full mask reads 255, not all ones.
  const R<V> isFull = V::CmpEq16(m16, V::Set16(255));
  const R<V> partial = MulShr8<V>(m16, kv);
  a = Select<V>(isFull, kv, partial);
  // With k = 128, m = 255 gives the weights 128 and 128, while m = 128 gives 64 and 191. A mask of
  // 0 gives 0 and 255, which would darken the screen by one, so the caller has to restore those
  // pixels.
  b = Select<V>(isFull, V::Sub16(V::Set16(256), kv), V::Sub16(V::Set16(255), partial));
}

template <class V>
void TranslucentMasked(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, int k) {
  const R<V> zero = V::Zero(), kv = V::Set16(k);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> m = V::MaskBytes(mask + i);
    const R<V> isZero = V::CmpEq32(m, zero);
    if (V::AllSet(isZero)) {
      i = PastClearMask<V>(mask, i + V::kPixels, n) - V::kPixels;
      continue;
    }
    const R<V> s = V::Load(src + i), d = V::Load(dst + i);
    R<V> aLo, bLo, aHi, bHi;
    // The weights are worked out for each half because the mask is widened in the same order as
    // the pixels.
    MaskedWeights<V>(V::Lo(m), kv, aLo, bLo);
    MaskedWeights<V>(V::Hi(m), kv, aHi, bHi);
    const R<V> lo = V::template Shr16<8>(V::Add16(V::Mul16(V::Lo(s), aLo), V::Mul16(V::Lo(d), bLo)));
    const R<V> hi = V::template Shr16<8>(V::Add16(V::Mul16(V::Hi(s), aHi), V::Mul16(V::Hi(d), bHi)));
    // Without this choice a clear pixel of d = 100 would become 100 * 255 >> 8 = 99.
    V::Store(dst + i, Select<V>(isZero, d, V::Pack(lo, hi)));
  }
  ScalarBlitRows().translucentMasked(dst + i, src + i, mask + i, n - i, k);
}

template <class V>
void CopyKeyed(uint32_t* dst, const uint32_t* src, int n, uint32_t key) {
  const R<V> keyv = V::Set32(key);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> s = V::Load(src + i);
    const R<V> keyed = V::CmpEq32(s, keyv);
    // A step made up of key pixels alone neither reads nor writes the screen.
    if (V::AllSet(keyed)) continue;
    V::Store(dst + i, Select<V>(keyed, V::Load(dst + i), s));
  }
  ScalarBlitRows().copyKeyed(dst + i, src + i, n - i, key);
}

template <class V>
void Add(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
  // The saturating byte addition is min(s + d, 255) by itself, so nothing is widened.
  for (; i + V::kPixels <= n; i += V::kPixels) V::Store(dst + i, V::AddSatU8(V::Load(dst + i), V::Load(src + i)));
  ScalarBlitRows().add(dst + i, src + i, n - i);
}

// One picture's weight per 16-bit lane: 64 * w where m = 255, else (w * m) >> 2.
template <class V>
inline R<V> CrossFadeWeights(R<V> m16, R<V> wv, R<V> w64) {
  // w * m reaches 65280 at most, which the lane holds as an unsigned value; the shift brings in
  // zeros, so the weight ends at or below 16384 and is valid as a signed number for the
  // multiplications that follow.
  return Select<V>(V::CmpEq16(m16, V::Set16(255)), w64, V::template Shr16<2>(V::Mul16(m16, wv)));
}

template <class V>
inline R<V> CrossFadeHalf(R<V> s1, R<V> s2, R<V> d, R<V> a1, R<V> a2) {
  // Lies in -16384..16384, so it fits a signed lane even when both pictures have the whole weight.
  const R<V> ad = V::Sub16(V::Sub16(V::Set16(16384), a1), a2);
  // The high half of (4 * s) * a is (4 * s * a) >> 16, rounded down for negative weights just as
  // in the plain loop: s = 200 with a = 8192 gives 100. Each term is truncated before the sum, so
  // joining them first would change bytes.
  const R<V> t1 = V::MulHiS16(V::template Shl16<2>(s1), a1);
  const R<V> t2 = V::MulHiS16(V::template Shl16<2>(s2), a2);
  const R<V> td = V::MulHiS16(V::template Shl16<2>(d), ad);
  // Not yet clamped: the lanes may hold -255 to 510, and the caller's Pack saturates them to
  // 0..255.
  return V::Add16(V::Add16(t1, t2), td);
}

template <class V>
void CrossFadeMasked(uint32_t* dst, const uint32_t* src1, const uint8_t* mask1, const uint32_t* src2,
                     const uint8_t* mask2, int n, int w1, int w2) {
  const R<V> zero = V::Zero(), w1v = V::Set16(w1), w2v = V::Set16(w2);
  const R<V> w1x64 = V::Set16(64 * w1), w2x64 = V::Set16(64 * w2);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> m1 = V::MaskBytes(mask1 + i), m2 = V::MaskBytes(mask2 + i);
    // A pixel is skipped only when both masks are clear; if just one is, the other picture still
    // blends with the screen.
    const R<V> skip = V::CmpEq32(V::Or(m1, m2), zero);
    if (V::AllSet(skip)) continue;
    const R<V> s1 = V::Load(src1 + i), s2 = V::Load(src2 + i), d = V::Load(dst + i);
    const R<V> m1Lo = V::Lo(m1), m1Hi = V::Hi(m1), m2Lo = V::Lo(m2), m2Hi = V::Hi(m2);
    const R<V> lo = CrossFadeHalf<V>(V::Lo(s1), V::Lo(s2), V::Lo(d), CrossFadeWeights<V>(m1Lo, w1v, w1x64),
                                     CrossFadeWeights<V>(m2Lo, w2v, w2x64));
    const R<V> hi = CrossFadeHalf<V>(V::Hi(s1), V::Hi(s2), V::Hi(d), CrossFadeWeights<V>(m1Hi, w1v, w1x64),
                                     CrossFadeWeights<V>(m2Hi, w2v, w2x64));
    V::Store(dst + i, Select<V>(skip, d, V::Pack(lo, hi)));
  }
  ScalarBlitRows().crossFadeMasked(dst + i, src1 + i, mask1 + i, src2 + i, mask2 + i, n - i, w1, w2);
}

template <class V>
void BlendTwo(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n, int k1, int k2) {
  const R<V> k1v = V::Set16(k1), k2v = V::Set16(k2);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> x = V::Load(a + i), y = V::Load(b + i);
    // Each product fits its lane but their sum may not: 200 * 256 + 100 * 256 = 76800 saturates to
    // 65535 and ends as 255. A plain addition would wrap to 11264 and end as 44.
    const R<V> lo = V::template Shr16<8>(V::AddSatU16(V::Mul16(V::Lo(x), k1v), V::Mul16(V::Lo(y), k2v)));
    const R<V> hi = V::template Shr16<8>(V::AddSatU16(V::Mul16(V::Hi(x), k1v), V::Mul16(V::Hi(y), k2v)));
    // Both inputs were loaded before this store, which is why dst may be the same row as a or b.
    V::Store(dst + i, V::Pack(lo, hi));
  }
  ScalarBlitRows().blendTwo(dst + i, a + i, b + i, n - i, k1, k2);
}

template <class V>
void ColourShift(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, uint32_t add, uint32_t sub,
                 int useKey, uint32_t key) {
  const R<V> a = V::Set32(add), b = V::Set32(sub), keyv = V::Set32(key);
  const R<V> zero = V::Zero(), ones = V::Set32(0xFFFFFFFFu), c255 = V::Set16(255);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> s = V::Load(src + i);
    // Adding comes first and saturates, so swapping the two steps would change bytes that both
    // raise and lower.
    const R<V> t = V::SubSatU8(V::AddSatU8(s, a), b);
    if (!mask) {
      // The key counts only without a mask; with one, useKey and key are ignored.
      V::Store(dst + i, useKey ? Select<V>(V::CmpEq32(s, keyv), V::Load(dst + i), t) : t);
      continue;
    }
    const R<V> m = V::MaskBytes(mask + i);
    const R<V> isZero = V::CmpEq32(m, zero), isFull = V::CmpEq32(m, ones);
    if (V::AllSet(isZero)) continue;
    if (V::AllSet(isFull)) {
      V::Store(dst + i, t);
      continue;
    }
    // t * m + d * (255 - m) stays below 65536 in each 16-bit lane.
    const R<V> d = V::Load(dst + i);
    const R<V> mLo = V::Lo(m), mHi = V::Hi(m);
    const R<V> lo = V::template Shr16<8>(V::Add16(V::Mul16(V::Lo(t), mLo), V::Mul16(V::Lo(d), V::Sub16(c255, mLo))));
    const R<V> hi = V::template Shr16<8>(V::Add16(V::Mul16(V::Hi(t), mHi), V::Mul16(V::Hi(d), V::Sub16(c255, mHi))));
    // Both ends need their own choice because the weights add up to 255: a full mask would turn t
    // = 255 over d = 0 into 254, and a clear one would take one off each nonzero screen byte.
    V::Store(dst + i, Select<V>(isZero, d, Select<V>(isFull, t, V::Pack(lo, hi))));
  }
  // A null mask must stay null: the plain loop picks its branch by that test, and an offset
  // pointer would be read as a mask.
  ScalarBlitRows().colourShift(dst + i, src + i, mask ? mask + i : nullptr, n - i, add, sub, useKey, key);
}

template <class V>
void ZoomMasked(uint32_t* dst, const uint32_t* src, const uint8_t* mask, const uint32_t* columns, int n, int k) {
  const R<V> zero = V::Zero(), kv = V::Set16(k), c255 = V::Set16(255);
  // Only a full weight copies where the mask is full.
  const R<V> copies = k == 256 ? V::Set32(0xFFFFFFFFu) : zero;
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> m = V::MaskBytesAt(mask, columns + i);
    // With k below 256, copies is zero, so the comparison fails for every pixel and full masks are
    // blended like the others.
    const R<V> isZero = V::CmpEq32(m, zero), isCopy = V::CmpEq32(V::And(m, copies), V::Set32(0xFFFFFFFFu));
    if (V::AllSet(isZero)) continue;
    // Fetched pixel by pixel through the columns, which may repeat or run backwards, so neighbours
    // on the screen need not be neighbours in the source.
    const R<V> s = V::LoadAt(src, columns + i);
    if (V::AllSet(isCopy)) {
      V::Store(dst + i, s);
      continue;
    }
    // m * k stays below 65536; the two truncated products add to at most 254.
    const R<V> d = V::Load(dst + i);
    const R<V> aLo = MulShr8<V>(V::Lo(m), kv), aHi = MulShr8<V>(V::Hi(m), kv);
    // Each product is truncated before the addition, unlike in TranslucentMasked; sharing that
    // code would change some bytes by one.
    const R<V> lo = V::Add16(MulShr8<V>(V::Lo(s), aLo), MulShr8<V>(V::Lo(d), V::Sub16(c255, aLo)));
    const R<V> hi = V::Add16(MulShr8<V>(V::Hi(s), aHi), MulShr8<V>(V::Hi(d), V::Sub16(c255, aHi)));
    V::Store(dst + i, Select<V>(isZero, d, Select<V>(isCopy, s, V::Pack(lo, hi))));
  }
  // Only dst and columns move on. The columns hold places counted from the start of the source
  // row, so src and mask stay put.
  ScalarBlitRows().zoomMasked(dst + i, src, mask, columns + i, n - i, k);
}

template <class V>
void Multiply(uint32_t* dst, const uint32_t* a, const uint32_t* b, int n) {
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    // A product of two bytes stays within 16 bits.
    const R<V> x = V::Load(a + i), y = V::Load(b + i);
    // Two full bytes give 255 * 255 >> 8 = 254, so multiplying by 255 darkens a nonzero byte by
    // one.
    const R<V> lo = V::template Shr16<8>(V::Mul16(V::Lo(x), V::Lo(y)));
    const R<V> hi = V::template Shr16<8>(V::Mul16(V::Hi(x), V::Hi(y)));
    V::Store(dst + i, V::Pack(lo, hi));
  }
  ScalarBlitRows().multiply(dst + i, a + i, b + i, n - i);
}

// One table for each V, filled by position in the order of BlitRows.
template <class V>
constexpr BlitRows kBlitRows = {MaskAlpha<V>, Translucent<V>, TranslucentKeyed<V>, TranslucentMasked<V>,
                                CopyKeyed<V>, Add<V>,         CrossFadeMasked<V>,  BlendTwo<V>,
                                ColourShift<V>, ZoomMasked<V>, Multiply<V>};

// Colour effects.

template <class V>
void BlendColour(uint32_t* dst, int n, int w1, uint32_t tBytes) {
  const R<V> w = V::Set16(w1), t = V::Set32(tBytes);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> d = V::Load(dst + i);
    // The high half of 2 * d * w1 is (d * w1) >> 15, so w1 counts in units of 1/32768: d = 200
    // with w1 = 16384 gives 100. The multiply is unsigned, so 32768 itself works and leaves d
    // unchanged.
    const R<V> lo = V::MulHiU16(V::template Shl16<1>(V::Lo(d)), w);
    const R<V> hi = V::MulHiU16(V::template Shl16<1>(V::Hi(d)), w);
    // tBytes is added after the scaling and saturates at 255 in each byte.
    V::Store(dst + i, V::AddSatU8(V::Pack(lo, hi), t));
  }
  ScalarColourRows().blendColour(dst + i, n - i, w1, tBytes);
}

template <class V>
void Fill(uint32_t* dst, int n, uint32_t colour) {
  const R<V> c = V::Set32(colour);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) V::Store(dst + i, c);
  ScalarColourRows().fill(dst + i, n - i, colour);
}

template <class V>
void Scale(uint32_t* dst, int n, int kR, int kG, int kB) {
  // The lanes follow the bytes of a pixel from the lowest up: blue, green, red, then the spare
  // byte, whose factor 0 clears it. A factor of 256 leaves a channel unchanged.
  const R<V> k = V::Set16x4(kB, kG, kR, 0);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> d = V::Load(dst + i);
    V::Store(dst + i, V::Pack(MulShr8<V>(V::Lo(d), k), MulShr8<V>(V::Hi(d), k)));
  }
  ScalarColourRows().scale(dst + i, n - i, kR, kG, kB);
}

template <class V>
void AddSub(uint32_t* dst, int n, uint32_t addend, uint32_t subtrahend) {
  const R<V> a = V::Set32(addend), s = V::Set32(subtrahend);
  int i = 0;
  // Adds with saturation before subtracting: a byte of 250 with 10 added and 20 taken off ends at
  // 235.
  for (; i + V::kPixels <= n; i += V::kPixels) V::Store(dst + i, V::SubSatU8(V::AddSatU8(V::Load(dst + i), a), s));
  ScalarColourRows().addSub(dst + i, n - i, addend, subtrahend);
}

template <class V>
void Gray(uint32_t* dst, int n) {
  // Each 32-bit lane holds one channel value below 256, so a 16-bit multiply
  // of the lane's low half gives the whole product.
  const R<V> byte = V::Set32(0xFF), c29 = V::Set32(29), c150 = V::Set32(150), c76 = V::Set32(76);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> p = V::Load(dst + i);
    const R<V> b = V::And(p, byte), g = V::And(V::template Shr32<8>(p), byte), r = V::And(V::template Shr32<16>(p), byte);
    // Blue and green are summed before the shift, at most 255 * 179 = 45645; red is shifted on its
    // own. White therefore gives 178 + 75 = 253, and joining the three sums would change the
    // result.
    const R<V> bg = V::template Shr32<8>(V::Add32(V::Mul16(b, c29), V::Mul16(g, c150)));
    const R<V> y = V::Add32(bg, V::template Shr32<8>(V::Mul16(r, c76)));
    // y stays below 256, so its three copies do not overlap; the spare byte becomes 0.
    V::Store(dst + i, V::Or(V::Or(y, V::template Shl32<8>(y)), V::template Shl32<16>(y)));
  }
  ScalarColourRows().gray(dst + i, n - i);
}

template <class V>
void Negate(uint32_t* dst, int n) {
  // Flipping all bits of a byte gives 255 - c. The top byte of the constant is zero, so the spare
  // byte is kept, and a second pass restores the row.
  const R<V> x = V::Set32(0x00FFFFFFu);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) V::Store(dst + i, V::Xor(V::Load(dst + i), x));
  ScalarColourRows().negate(dst + i, n - i);
}

template <class V>
void BlendRect(uint32_t* dst, int n, uint32_t colour, int k) {
  // The colour's share is the same for every pixel, so it is computed once. The vector repeats one
  // pixel, so its low half serves both halves of d.
  const R<V> c = V::Mul16(V::Lo(V::Set32(colour)), V::Set16(k)), inv = V::Set16(256 - k);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const R<V> d = V::Load(dst + i);
    // Together at most 65280: a colour byte of 200 with k = 64 over d = 100 gives (12800 + 19200)
    // >> 8 = 125.
    const R<V> lo = V::template Shr16<8>(V::Add16(c, V::Mul16(V::Lo(d), inv)));
    const R<V> hi = V::template Shr16<8>(V::Add16(c, V::Mul16(V::Hi(d), inv)));
    V::Store(dst + i, V::Pack(lo, hi));
  }
  ScalarColourRows().blendRect(dst + i, n - i, colour, k);
}

// Filled by position, so the order must follow the members of ColourRows.
template <class V>
constexpr ColourRows kColourRows = {BlendColour<V>, Fill<V>, Scale<V>, AddSub<V>, Gray<V>, Negate<V>, BlendRect<V>};

}  // namespace simd_rows
