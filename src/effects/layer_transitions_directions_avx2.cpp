// The AVX2 version of the ripple's direction kernel, compiled for AVX2 in this
// file only and used only when the processor reports it: four pixels per step
// in double lanes, with the plain version's operations in the same order.
#include <cstdint>

#include "effects/layer_transitions_directions.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

void Store(int32_t* out, __m256d v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(v)); }

void Lanes(double cx, double dy, int x0, int n, double maxRadius, RippleLanes* out) {
  const __m256d centre = _mm256_set1_pd(cx), dySquared = _mm256_set1_pd(dy * dy);
  const __m256d qy256 = _mm256_set1_pd(dy * 256), scale = _mm256_set1_pd(256), one = _mm256_set1_pd(1);
  const __m256d half = _mm256_set1_pd(0.5), limit = _mm256_set1_pd(maxRadius), sign = _mm256_set1_pd(-0.0);
  __m256d x = _mm256_setr_pd(x0, x0 + 1.0, x0 + 2.0, x0 + 3.0);
  const __m256d step = _mm256_set1_pd(4);
  int i = 0;
  for (; i + 4 <= n; i += 4, x = _mm256_add_pd(x, step)) {
    const __m256d dx = _mm256_sub_pd(x, centre);
    const __m256d r = _mm256_max_pd(_mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), dySquared)), one);
    const __m256d qx = _mm256_div_pd(_mm256_mul_pd(dx, scale), r), qy = _mm256_div_pd(qy256, r);
    Store(out->ux + i, _mm256_add_pd(qx, half));
    Store(out->mirrorUx + i, _mm256_add_pd(_mm256_xor_pd(qx, sign), half));
    Store(out->uy + i, _mm256_add_pd(qy, half));
    Store(out->mirrorUy + i, _mm256_add_pd(_mm256_xor_pd(qy, sign), half));
    Store(out->radius + i, _mm256_min_pd(_mm256_add_pd(r, half), limit));
  }
  for (; i < n; ++i) RippleLane(cx, dy, x0 + i, maxRadius, out, i);
}

constexpr RippleKernel kAvx2 = {Lanes};

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const RippleKernel* Avx2RippleKernel() { return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr; }

#else

const RippleKernel* Avx2RippleKernel() { return nullptr; }

#endif
