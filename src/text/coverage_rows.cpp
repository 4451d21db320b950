#include "text/coverage_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text_rows {

namespace {

constexpr uint8_t kCoverage[5] = {0, 0x40, 0x80, 0xC0, 0xFF};  // by the ink pixels of a 2x2 block

inline void ReduceBlock(const uint32_t* top, const uint32_t* bottom, int x, uint32_t key, bool inkOnly,
                        uint32_t* out, uint8_t* alpha) {
  const uint32_t block[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
  // Most blocks are all background or all one ink.
  if (block[0] == block[1] && block[0] == block[2] && block[0] == block[3]) {
    if (block[0] != key) {
      out[x] = block[0] & 0xFFFFFF;
      alpha[x] = kCoverage[4];
    } else if (!inkOnly) {
      alpha[x] = 0;
    }
    return;
  }
  uint32_t r = 0, g = 0, b = 0;
  int k = 0;
  for (uint32_t p : block) {
    if (p == key) continue;
    r += (p >> 16) & 0xFF;
    g += (p >> 8) & 0xFF;
    b += p & 0xFF;
    ++k;
  }
  // Not all equal, so at least one of them is ink.
  out[x] = (r / uint32_t(k)) << 16 | (g / uint32_t(k)) << 8 | (b / uint32_t(k));
  alpha[x] = kCoverage[k];
}

}  // namespace

void ReduceRowPlain(const uint32_t* top, const uint32_t* bottom, int w, uint32_t key, bool inkOnly, uint32_t* out,
                    uint8_t* alpha) {
  for (int x = 0; x < w; ++x) ReduceBlock(top, bottom, x, key, inkOnly, out, alpha);
}

void ReduceRow(const uint32_t* top, const uint32_t* bottom, int w, uint32_t key, bool inkOnly, uint32_t* out,
               uint8_t* alpha) {
  int x = 0;
#if defined(__SSE2__)
  // Four blocks a step, without a branch: the ink pixels' channels (key
  // pixels counted as 0) and their count k are summed in 16-bit lanes, and
  // each sum s is divided by k as (4s * m) >> 16 with m = 16384 / k (5462 for
  // k = 3), which is exact for every sum up to 4 x 255.
  const __m128i zero = _mm_setzero_si128(), keys = _mm_set1_epi32(int(key));
  const __m128i channels = _mm_set1_epi32(0xFFFFFF), ones = _mm_set1_epi32(0x01010101);
  const __m128i k1 = _mm_set1_epi16(1), k2 = _mm_set1_epi16(2), k3 = _mm_set1_epi16(3);
  const __m128i m4 = _mm_set1_epi16(4096), m1 = _mm_set1_epi16(16384 ^ 4096), m2 = _mm_set1_epi16(8192 ^ 4096),
                m3 = _mm_set1_epi16(5462 ^ 4096);
  const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  // The sums of two blocks (the pixel pairs of a top and a bottom vector) in
  // 16-bit lanes, lanes 0-3 for the first block and 4-7 for the second.
  const auto blockSums = [zero](__m128i t, __m128i b) {
    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    return _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
  };
  // One byte of each 32-bit lane whose four bytes are alike.
  const auto lowBytes = [zero](__m128i v) {
    const __m128i words = _mm_packs_epi32(_mm_srli_epi32(v, 24), zero);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, zero)));
  };
  // Each sum of a block divided by the block's count, lane by lane.
  const auto divide = [=](__m128i sum, __m128i k) {
    const __m128i m = _mm_xor_si128(
        _mm_xor_si128(m4, _mm_and_si128(_mm_cmpeq_epi16(k, k1), m1)),
        _mm_xor_si128(_mm_and_si128(_mm_cmpeq_epi16(k, k2), m2), _mm_and_si128(_mm_cmpeq_epi16(k, k3), m3)));
    return _mm_mulhi_epu16(_mm_slli_epi16(sum, 2), m);
  };
  // Coverage 64k, and 255 for k = 4.
  const auto coverage16 = [](__m128i k) { return _mm_sub_epi16(_mm_slli_epi16(k, 6), _mm_srli_epi16(k, 2)); };
  for (; x + 4 <= w; x += 4) {
    const __m128i t0 = load(top + 2 * x), t1 = load(top + 2 * x + 4);
    const __m128i b0 = load(bottom + 2 * x), b1 = load(bottom + 2 * x + 4);
    const __m128i it0 = _mm_cmpeq_epi32(t0, keys), it1 = _mm_cmpeq_epi32(t1, keys);
    const __m128i ib0 = _mm_cmpeq_epi32(b0, keys), ib1 = _mm_cmpeq_epi32(b1, keys);
    const __m128i sum01 = blockSums(_mm_andnot_si128(it0, _mm_and_si128(t0, channels)),
                                    _mm_andnot_si128(ib0, _mm_and_si128(b0, channels)));
    const __m128i sum23 = blockSums(_mm_andnot_si128(it1, _mm_and_si128(t1, channels)),
                                    _mm_andnot_si128(ib1, _mm_and_si128(b1, channels)));
    const __m128i count01 = blockSums(_mm_andnot_si128(it0, ones), _mm_andnot_si128(ib0, ones));
    const __m128i count23 = blockSums(_mm_andnot_si128(it1, ones), _mm_andnot_si128(ib1, ones));
    const __m128i mean = _mm_packus_epi16(divide(sum01, count01), divide(sum23, count23));
    uint32_t coverage = lowBytes(_mm_packus_epi16(coverage16(count01), coverage16(count23)));
    // A block of no ink keeps its pixel.
    const __m128i blank = _mm_cmpeq_epi32(_mm_packus_epi16(count01, count23), zero);
    const __m128i old = load(out + x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_and_si128(blank, old), _mm_andnot_si128(blank, mean)));
    if (inkOnly) {
      uint32_t kept;
      std::memcpy(&kept, alpha + x, 4);
      const uint32_t blankBytes = lowBytes(blank);
      coverage = (kept & blankBytes) | (coverage & ~blankBytes);
    }
    std::memcpy(alpha + x, &coverage, 4);
  }
#endif
  for (; x < w; ++x) ReduceBlock(top, bottom, x, key, inkOnly, out, alpha);
}

}  // namespace text_rows
