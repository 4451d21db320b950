// The layer transitions and masks over coded pictures: the cross-fade of two
// layers, the grey-mask transition, the ripple cross-fade and its direction
// table, the opening band, the jittering drop, the glass shift, the window of
// shown frames and the fogged pane that the pointer wipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/random.h"
#include "effects/effect_kernels.h"
#include "effects/effect_layer_manager.h"
#include "effects/grey_mask_rows.h"
#include "effects/layer_transitions.h"
#include "effects/layer_transitions_directions.h"
#include "effects/screen_stage.h"
#include "graphics/picture.h"
#include "support/effect_sheets.h"

namespace {

using namespace screenstage;
using testsupport::EffectObject;

uint8_t LeftHalf(int x, int) { return x < 32 ? 255 : 0; }

// Byte k of a pixel.
int Byte(uint32_t v, int k) { return int((v >> (8 * k)) & 0xFF); }

// The grey-mask row kernels against the byte formula worked here: every
// softness, offsets at both ends of their range and between, mask rows that
// hold every byte value, the pixel counts around a group of eight.
TEST(GreyMaskTransition, TheRowKernelsGiveTheByteFormula) {
  std::vector<GreyMaskRowKernel> kernels = {PlainGreyMaskRow(), FastestGreyMaskRow()};
  if (Avx2GreyMaskRow()) kernels.push_back(Avx2GreyMaskRow());
  uint32_t state = 6;
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  constexpr int kCount = 67;
  std::vector<uint32_t> old(kCount), fresh(kCount), mask(kCount);
  for (int softness = 0; softness <= 127; ++softness)
    for (const int offset : {-256 * softness, -256 * softness + 1, -128 * softness, -1, 0, 1, 255, 256}) {
      for (int x = 0; x < kCount; ++x) {
        old[size_t(x)] = x % 6 == 0 ? 0xFFFFFFFFu : next();
        fresh[size_t(x)] = x % 5 == 0 ? 0u : next();
        // Four mask bytes a pixel, every value over the row.
        mask[size_t(x)] = uint32_t(softness + 4 * x) * 0x01010101u + 0x00010203u;
      }
      std::vector<uint32_t> expected(kCount);
      for (int x = 0; x < kCount; ++x)
        for (int shift = 0; shift < 32; shift += 8) {
          const int k = std::clamp(int((mask[size_t(x)] >> shift) & 0xFF) * softness + offset, 0, 255);
          const int o = int((old[size_t(x)] >> shift) & 0xFF), n = int((fresh[size_t(x)] >> shift) & 0xFF);
          expected[size_t(x)] |= uint32_t((o * (256 - k) + n * k) >> 8) << shift;
        }
      for (const GreyMaskRowKernel kernel : kernels)
        for (const int count : {kCount, 8, 7}) {
          std::vector<uint32_t> out(kCount, 0x5A5A5A5Au);
          kernel({old.data(), fresh.data(), mask.data(), count, softness, offset}, out.data());
          for (int x = 0; x < kCount; ++x)
            ASSERT_EQ(out[size_t(x)], x < count ? expected[size_t(x)] : 0x5A5A5A5Au)
                << "softness " << softness << ", offset " << offset << ", pixel " << x << " of " << count;
        }
    }
}

TEST(LayerCrossFade, RefusesOneParameterAndFadesFromItsPictureToThePartners) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  h.ShowCodedPicture(6, 6, 64, 48, FullMask);
  const EffectLayer before = *h.Facade().GetLayerState(5);
  EXPECT_EQ(h.Start(5, 40, {10}), 0);
  EXPECT_EQ(h.Facade().GetLayerState(5)->effect, before.effect);
  EXPECT_EQ(h.Facade().GetLayerState(5)->duration, before.duration);

  ASSERT_EQ(h.Start(5, 40, {4, 6}), 1);
  h.Facade().SetLayerVisible(6, 0);
  h.RunFrame();  // counter 0: all own
  EXPECT_EQ(h.At(9, 7), CodedPixel(5, 9, 7));
  h.RunFrames(4);  // the end: all the partner's
  EXPECT_EQ(h.At(9, 7), CodedPixel(6, 9, 7));
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.effect, 40);
  EXPECT_EQ(r.active, 1);
  // Finish holds the counter at the end and asks for a full update, since
  // one of the two percents is 0 there.
  EffectLayer copy = r;
  copy.counter = 2;
  EXPECT_EQ(h.Facade().Manager()->GetEffect(40)->Finish(copy, 5), 1);
  EXPECT_EQ(copy.counter, 4);
}

TEST(LayerCrossFade, APartnerOfAnotherSizeOrWithoutMaskDrawsNothing) {
  for (bool sameSize : {false, true}) {
    EffectHarness h;
    h.ClearScreen(0x77);
    h.ShowCodedPicture(5, 5, 64, 48, FullMask);
    h.ShowCodedPicture(6, 6, sameSize ? 64 : 32, 48, sameSize ? nullptr : FullMask);
    h.Facade().SetLayerVisible(6, 0);
    h.Facade().SetLayerVisible(0, 0);
    ASSERT_EQ(h.Start(5, 40, {4, 6}), 1);
    h.RunFrames(2);
    EXPECT_EQ(h.At(3, 3), 0u) << sameSize;  // only the pass's fill
  }
}

TEST(JitterDrop, RowsSlideDownAfterTheWaitAndJitterByTheGenerator) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 64, 48, FullMask);
  ASSERT_EQ(h.Start(5, 48, {8, 8, 0}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[1], 7);  // the wait held below the duration
  ASSERT_EQ(h.Start(5, 48, {8, 4, 0}), 1);
  for (int counter = 0; counter < 8; ++counter) {
    h.RunFrame();
    const int drop = counter < 4 ? 0 : 48 * (counter - 4) / 4;
    EXPECT_EQ(h.At(10, drop + 3), CodedPixel(5, 10, 3)) << counter;
    if (drop > 0) {
      EXPECT_EQ(h.At(10, drop - 1), 0u) << counter;  // the pass's black fill above
    }
  }
  h.RunFrame();  // finished: the layer is off
  EXPECT_EQ(h.Facade().GetLayerState(5)->active, 0);
  EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 0);

  // Jitter 3: each row moves by rand % 6 - 3, a value drawn per row.
  EffectHarness j;
  j.ShowCodedPicture(5, 5, 64, 48, FullMask);
  ASSERT_EQ(j.Start(5, 48, {8, 0, 3}), 1);
  std::vector<int> draws(48);
  for (int i = 0; i < 48; ++i) draws[size_t(i)] = 100 + i * 7;
  base::ScriptRandom(draws);
  j.RunFrame();
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  for (int row : {0, 1, 20, 47}) {
    const int dx = draws[size_t(row)] % 6 - 3;
    EXPECT_EQ(j.At(30 + dx, row), CodedPixel(5, 30, row)) << row;
  }
}

TEST(MaskTransition, ABlackMaskSwitchesLateAndSoftnessSharpensTheEdge) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  h.ShowCodedPicture(6, 6, 64, 48);
  h.ShowCodedPicture(7, 7, 64, 48);
  testsupport::LoadCodedPicture(*h.Facade().GetLayerPicture(7), 0, 64, 48);  // red byte 0
  for (int l : {6, 7}) h.Facade().SetLayerVisible(l, 0);
  ASSERT_EQ(h.Start(5, 60, {10, 6}), 0);  // three parameters at least
  ASSERT_EQ(h.Start(5, 60, {10, 6, 7, 1}), 1);
  // b = 10 per frame; d = 512 b / 100; F = d - 256; the mask bytes that are
  // 0 give K = clamp(F, 0, 255).
  for (int counter = 0; counter <= 10; ++counter) {
    h.RunFrame();
    const int b = counter * 10, f = 512 * b / 100 - 256;
    const int k = std::clamp(f, 0, 255);
    const uint32_t o = CodedPixel(5, 11, 13), n = CodedPixel(6, 11, 13);
    // The mask picture's red byte (its tag 0) is the black one.
    EXPECT_EQ(Byte(h.At(11, 13), 2), (Byte(o, 2) * (256 - k) + Byte(n, 2) * k) >> 8) << counter;
    if (counter <= 5) {
      EXPECT_EQ(Byte(h.At(11, 13), 2), 5) << counter;  // still the old picture
    }
  }
}

TEST(MaskTransition, EachChannelTurnsByItsOwnMaskByte) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  h.ShowCodedPicture(6, 200, 64, 48);
  h.ShowCodedPicture(7, 100, 64, 48);  // mask bytes: x, y, 100
  for (int l : {6, 7}) h.Facade().SetLayerVisible(l, 0);
  ASSERT_EQ(h.Start(5, 60, {4, 6, 7, 3}), 1);
  h.RunFrames(3);  // counter 2: b = 50
  const int s = 3, f = (s * 256 + 256) * 50 / 100 - s * 256;
  for (int x : {0, 17, 63})
    for (int y : {0, 29}) {
      const uint32_t o = CodedPixel(5, x, y), n = CodedPixel(200, x, y), m = CodedPixel(100, x, y);
      for (int byte = 0; byte < 4; ++byte) {
        const int k = std::clamp(Byte(m, byte) * s + f, 0, 255);
        EXPECT_EQ(Byte(h.At(x, y), byte), (Byte(o, byte) * (256 - k) + Byte(n, byte) * k) >> 8) << x << "," << y;
      }
    }
  // Softness above the lanes' limit is held to 127.
  ASSERT_EQ(h.Start(5, 60, {4, 6, 7, 1000}), 1);
  EXPECT_EQ(h.Facade().GetLayerState(5)->params[3], 127);
}

TEST(MaskTransition, TheSnapshotOnBothSidesBlendsWithItself) {
  EffectHarness h;
  Background(h);
  h.RunFrame();
  h.Facade().TakeSnapshot();
  h.ShowCodedPicture(7, 100, 64, 48);
  h.Facade().SetLayerVisible(7, 0);
  h.Facade().SetLayerVisible(0, 0);
  ASSERT_EQ(h.Start(5, 60, {6, 7, 7, 2, 0, 0, 1, 1}), 1);
  for (int frame = 0; frame < 6; ++frame) {
    h.RunFrame();
    for (int x : {0, 40}) EXPECT_EQ(h.At(x, 9), Bg(x, 9)) << frame;
  }
}

TEST(DistortCrossFade, WithoutAmplitudeItIsAPlainCrossFadeAfterItsFirstFrame) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  h.ShowCodedPicture(6, 200, 64, 48);
  h.Facade().SetLayerVisible(6, 0);
  ASSERT_EQ(h.Start(5, 69, {10, 6, 32, 24, 0, 30, 10, 8, 100, 100, 0, 4}), 1);
  for (int t = 0; t <= 10; ++t) {
    h.RunFrame();
    int w1 = 256, w2 = 0;
    if (t >= 4) {
      const int n = 6, k = t - 4;
      w1 = (((n - k) * 100 / n) << 8) / 100;
      w2 = ((k * 100 / n) << 8) / 100;
    }
    for (int x : {0, 31, 63}) {
      const uint32_t expected = fx::EachByte(CodedPixel(5, x, 20), CodedPixel(200, x, 20),
                                             [&](int a, int b) { return (a * w1 + b * w2) >> 8; });
      EXPECT_EQ(h.At(x, 20), expected) << t << " x " << x;
    }
  }
}

TEST(DistortCrossFade, TheRingDisplacesPixelsAlongTheirDirectionFromTheCentre) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  // Own picture only (-1); amplitude 40, wavelength 12, front 3 px per
  // frame; the cross-fade would start after the duration.
  ASSERT_EQ(h.Start(5, 69, {20, -1, 20, 24, 40, 12, 3, 2, 0, 100, 0, 100, 30}), 1);
  h.RunFrames(9);  // t = 8: the front at radius 24
  const int t = 8;
  const double a = 40;
  for (int r = 1; r < 44; ++r) {  // the centre pixel itself has no direction
    const int k = 3 * t - r;
    int value = 0;
    if (k >= 0 && k < 40) {
      const double envelope = k < 10 ? k * a * 0.1 : a * (40 - k) / 30;
      value = int(std::trunc(std::cos(((r - 2 * t) % 12) * 6.28318 / 12) * envelope + 0.5));
    }
    // Right of the centre the unit vector is (256, 0): the shift is the
    // profile's integer value.
    const int x = 20 + r, from = x + value;
    const uint32_t expected = from >= 0 && from < 64 ? CodedPixel(5, from, 24) : 0u;
    EXPECT_EQ(h.At(x, 24), expected) << "radius " << r;
  }
}

// A layer picture's pixels and where it stands on the screen.
struct PlacedPicture {
  const uint32_t* pixels;
  int w, h, x, y;
  uint32_t At(int64_t sx, int64_t sy) const {
    sx -= x;
    sy -= y;
    return sx < 0 || sy < 0 || sx >= w || sy >= h ? 0u : pixels[size_t(sy) * size_t(w) + size_t(sx)];
  }
};

// The ripple cross-fade at counter t of `total`, as plainly as it can be
// written: each screen pixel's direction and distance from the centre, the
// ring's shift at that distance, both pictures read there (black outside
// them) and blended byte by byte.
std::vector<uint32_t> PlainRipple(int W, int H, const PlacedPicture& a, const PlacedPicture& b, const int32_t* p,
                                  int64_t t, int64_t total) {
  const int profileSize = int(std::sqrt(double(W) * W + double(H) * H) + 1);
  const double amplitude = std::max(p[4] - p[8] * 0.01 * double(t), 0.0);
  const int64_t front = int64_t(p[6]) * t, travel = int64_t(p[7]) * t, ring = int64_t(p[12]) + 10;
  auto shift = [&](int64_t j) -> int16_t {
    const int64_t k = front - j;
    if (k < 0 || k >= ring) return 0;
    const double envelope = k < 10 ? double(k) * amplitude * 0.1 : amplitude * double(ring - k) / p[12];
    const double c = std::cos(double((j - travel) % p[5]) * 6.28318 / double(p[5])) * envelope + 0.5;
    return int16_t(uint16_t(uint64_t(int64_t(c)) << 8));
  };
  int w1 = 256, w2 = 0;
  if (t >= p[11]) {
    const int64_t n = std::max<int64_t>(total - p[11], 1), k = t - p[11];
    w1 = int((((n - k) * 100 / n) << 8) / 100);
    w2 = int(((k * 100 / n) << 8) / 100);
  }
  std::vector<uint32_t> out(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double dx = double(x) - p[2], dy = double(y) - p[3];
      const double r = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
      const int ux = int(int16_t(std::trunc(dx * 256 / r + 0.5))), uy = int(int16_t(std::trunc(dy * 256 / r + 0.5)));
      const int v = shift(std::min<int64_t>(int64_t(r + 0.5), profileSize - 1));
      const int64_t sx = x + ((ux * v) >> 16), sy = y + ((uy * v) >> 16);
      out[size_t(y) * W + x] = fx::EachByte(a.At(sx, sy), b.At(sx, sy),
                                            [w1, w2](int pa, int pb) { return (pa * w1 + pb * w2) >> 8; });
    }
  return out;
}

// Pictures of noise smaller and larger than the screen, placed off its
// corner, with rings that reach past their edges, shifts that wrap, the
// cross-fade before, at and after its start and the partner being the layer
// itself: the effect writes exactly the pixels of the plain form.
TEST(DistortCrossFade, EqualsThePlainPixelByPixelForm) {
  struct Case {
    int W, H;
    int aw, ah, ax, ay, bw, bh, bx, by;
    std::vector<int32_t> params;
    int frames;
  };
  const Case cases[] = {
      // The demo's drop: the own picture, a thin ring, no cross-fade.
      {80, 60, 80, 60, 0, 0, 0, 0, 0, 0, {40, -1, 40, 43, 12, 24, 2, 6, 30, 100, 0, 9999}, 9},
      {80, 60, 80, 60, 0, 0, 0, 0, 0, 0, {40, -1, 40, 43, 12, 24, 2, 6, 30, 100, 0, 9999}, 30},
      // A wide ring cross-fading into a partner picture placed elsewhere.
      {64, 48, 50, 40, 5, -3, 70, 52, -4, 2, {20, 6, 20, 30, 30, 10, 3, 2, 50, 100, 0, 4, 25}, 12},
      {64, 48, 50, 40, 5, -3, 70, 52, -4, 2, {20, 6, 20, 30, 30, 10, 3, 2, 50, 100, 0, 4, 25}, 21},
      // A centre off the screen, shifts over 127 that wrap, odd sizes.
      {77, 41, 77, 41, 0, 0, 30, 20, 40, 15, {16, 6, -10, 50, 200, 7, 9, -5, 0, 100, 0, 0, 60}, 10},
      // The same picture as own and partner, half faded.
      {33, 65, 33, 65, 2, 1, 0, 0, 0, 0, {10, 5, 16, 0, 40, 12, 8, 4, 10, 100, 0, 2, 5}, 7},
  };
  uint32_t state = 777;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " frames " + std::to_string(c.frames));
    EffectHarness h(c.W, c.H);
    h.ShowCodedPicture(5, 5, c.aw, c.ah);
    for (int selector : {2, 3, 5}) h.SetRect(5, selector, c.ax, c.ay, c.aw, c.ah);
    const bool partner = c.params[1] != -1 && c.params[1] != 5;
    if (partner) {
      h.ShowCodedPicture(6, 6, c.bw, c.bh);
      for (int selector : {2, 3, 5}) h.SetRect(6, selector, c.bx, c.by, c.bw, c.bh);
      h.Facade().SetLayerVisible(6, 0);
    }
    for (int layer : {5, 6}) {
      CPicture* picture = h.Facade().GetLayerPicture(layer);
      if (!picture->GetPixels()) continue;
      for (uint32_t* px = picture->GetPixels(); px < picture->GetPixels() + size_t(picture->GetWidth()) * picture->GetHeight(); ++px)
        *px = (state = state * 1664525u + 1013904223u) & 0x00FFFFFFu;
    }
    ASSERT_EQ(h.Start(5, 69, c.params), 1);
    h.RunFrames(c.frames);
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    CPicture* pa = h.Facade().GetLayerPicture(5);
    const PlacedPicture a{pa->GetPixels(), pa->GetWidth(), pa->GetHeight(), c.ax, c.ay};
    CPicture* pb = partner ? h.Facade().GetLayerPicture(6) : pa;
    const PlacedPicture b{pb->GetPixels(), pb->GetWidth(), pb->GetHeight(), partner ? c.bx : c.ax, partner ? c.by : c.ay};
    const std::vector<uint32_t> expected =
        PlainRipple(c.W, c.H, a, b, r.params, std::min<int64_t>(c.frames - 1, r.duration), r.duration);
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) ASSERT_EQ(h.At(x, y), expected[size_t(y) * c.W + x]) << x << "," << y;
  }
}

TEST(DistortCrossFade, TheDirectionTableIsMadeAgainOnlyForAnotherCentre) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  auto& ripple = EffectObject<CEffectDistortCrossFade>(h, 69);
  const int before = ripple.TableBuilds();
  ASSERT_EQ(h.Start(5, 69, {20, -1, 10, 10}), 1);
  ASSERT_EQ(h.Start(6, 69, {20, -1, 10, 10}), 1);
  EXPECT_EQ(ripple.TableBuilds(), before + 1);
  ASSERT_EQ(h.Start(5, 69, {20, -1, 11, 10}), 1);
  EXPECT_EQ(ripple.TableBuilds(), before + 2);
  ASSERT_EQ(h.Start(5, 69, {20, -1, 11, 10, 1, 1, 1, 1, 1, 1, 3}), 1);  // another key row
  EXPECT_EQ(ripple.TableBuilds(), before + 3);
}

// Every kernel makes, for centres on, between and off the pixels and the
// screen, the table that the plain formula gives pixel by pixel (no mirrors).
TEST(DistortCrossFade, EveryDirectionKernelMakesThePlainTable) {
  struct Case {
    int w, h;
    int32_t cx, cy;
  };
  const Case cases[] = {
      {800, 600, 400, 430}, {800, 600, 400, 300}, {800, 600, 0, 0},     {800, 600, 799, 599},
      {37, 23, 18, 11},     {37, 23, 19, 12},     {37, 23, -5, 40},     {37, 23, 60, -7},
      {37, 23, 36, 3},      {5, 3, 1, 1},         {37, 23, INT32_MIN, INT32_MAX},
      {37, 23, INT32_MAX, INT32_MIN},
  };
  std::vector<const RippleKernel*> kernels = {&ScalarRippleKernel(), &ActiveRippleKernel()};
  if (const RippleKernel* k = Avx2RippleKernel()) kernels.push_back(k);
  for (const Case& c : cases) {
    const int maxRadius = int(std::sqrt(double(c.w) * c.w + double(c.h) * c.h));
    std::vector<RippleDirection> plain(size_t(c.w) * size_t(c.h));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const double dx = double(x) - c.cx, dy = double(y) - c.cy;
        const double r = std::max(std::sqrt(dx * dx + dy * dy), 1.0);
        const double qx = dx * 256 / r, qy = dy * 256 / r;
        plain[size_t(y) * size_t(c.w) + size_t(x)] = {int16_t(fx::Trunc(qx + 0.5)), int16_t(fx::Trunc(qy + 0.5)),
                                                      uint16_t(std::min<int64_t>(fx::Trunc(r + 0.5), maxRadius))};
      }
    for (const RippleKernel* kernel : kernels) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " about " + std::to_string(c.cx) + "," +
                   std::to_string(c.cy) + (kernel == &ScalarRippleKernel() ? " plain" : " vector"));
      std::vector<RippleDirection> table(plain.size(), RippleDirection{-1, -1, 0xFFFF});
      BuildRippleDirections(table, c.w, c.h, c.cx, c.cy, maxRadius, *kernel);
      for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(table[i].ux, plain[i].ux) << i;
        ASSERT_EQ(table[i].uy, plain[i].uy) << i;
        ASSERT_EQ(table[i].radius, plain[i].radius) << i;
      }
    }
  }
}

TEST(GlassShift, ScreenPixelsUnderTheMaskTakeThePixelsRightOfThem) {
  EffectHarness h;
  Background(h);
  h.ShowCodedPicture(5, 5, 64, 48, LeftHalf);
  for (int selector : {2, 3, 5}) h.SetRect(5, selector, 4, 2, 64, 48);
  ASSERT_EQ(h.Start(5, 72, {10, 6, 0, 6}), 1);
  h.RunFrame();
  // The mask's left half gives a trim box of columns 0..33, on the screen
  // 4..37; less the shift of 6 the pass covers 4..31.
  EXPECT_EQ(h.At(4, 2), Bg(10, 2));
  EXPECT_EQ(h.At(31, 40), Bg(37, 40));
  EXPECT_EQ(h.At(32, 40), Bg(32, 40));
  EXPECT_EQ(h.At(3, 40), Bg(3, 40));    // left of the pane
  EXPECT_EQ(h.At(10, 1), Bg(10, 1));    // above it
}

TEST(FrameWindow, ThePictureShowsOnTheFirstFrameAndInsideTheWindow) {
  EffectHarness h;
  h.ClearScreen(0);
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 75, {30, 10, 5}), 1);
  for (int counter = 0; counter < 20; ++counter) {
    h.RunFrame();
    const bool shown = counter == 0 || (counter >= 10 && counter < 15);
    EXPECT_EQ(h.At(8, 8), shown ? CodedPixel(5, 8, 8) : 0u) << counter;
  }
  // A new start shows the first frame again.
  ASSERT_EQ(h.Start(5, 75, {30, 10, 5}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(8, 8), CodedPixel(5, 8, 8));
}

TEST(CenterOpen, TheBandOpensFromTheCentreAndTheSidesSlideOutward) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  h.ShowCodedPicture(13, 13, 64, 48);
  h.Facade().SetLayerVisible(13, 0);
  ASSERT_EQ(h.Start(5, 84, {10, 16, 13, 2}), 1);
  h.RunFrames(2);  // counter 1: before the delay, the own picture
  EXPECT_EQ(h.At(32, 5), CodedPixel(5, 32, 5));
  h.RunFrames(3);  // counter 4: g = tween(2, 8, 0, 16) = 4
  const int g = 4, half = 32, f = 16;
  for (int y : {0, 47}) {
    EXPECT_EQ(h.At(half - f - 1, y), CodedPixel(5, half - f - 1, y));
    EXPECT_EQ(h.At(half - f, y), CodedPixel(5, half - f + g, y));
    EXPECT_EQ(h.At(half - g - 1, y), CodedPixel(5, half - 1, y));
    EXPECT_EQ(h.At(half - g, y), CodedPixel(13, half - g, y));
    EXPECT_EQ(h.At(half + g - 1, y), CodedPixel(13, half + g - 1, y));
    EXPECT_EQ(h.At(half + g, y), CodedPixel(5, half, y));
    EXPECT_EQ(h.At(half + f - 1, y), CodedPixel(5, half + f - g - 1, y));
    EXPECT_EQ(h.At(half + f, y), CodedPixel(5, half + f, y));
  }
}

TEST(CenterOpen, AHalfWidthOfHalfTheScreenEndsWithTheRevealedPictureEverywhere) {
  for (int band : {32, 1000}) {
    EffectHarness h;
    h.ShowCodedPicture(5, 5, 64, 48);
    h.ShowCodedPicture(13, 13, 64, 48);
    h.Facade().SetLayerVisible(13, 0);
    ASSERT_EQ(h.Start(5, 84, {6, band}), 1);
    EXPECT_EQ(h.Facade().GetLayerState(5)->params[1], 32);
    h.RunFrames(8);
    for (int x : {0, 31, 32, 63}) EXPECT_EQ(h.At(x, 9), CodedPixel(13, x, 9)) << band << " x " << x;
  }
}

uint8_t Clear(int, int) { return 0; }

TEST(MaskWipe, BlotsFogThePaneAndThePointerWipesItsPath) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48, Clear);
  ASSERT_EQ(h.Start(5, 97, {0, 100, 0, 0}), 1);
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.params[1], 128);
  EXPECT_EQ(r.duration, 9999);
  ASSERT_EQ(h.Start(5, 97, {0, 16, 0, 32}), 1);
  h.Facade().SetPointerPosition(-1, -1);
  h.RunFrames(4);  // 128 blots: the pane is fogged everywhere
  const uint8_t* mask = h.Facade().GetLayerPicture(5)->GetMask();
  int fogged = 0;
  for (int i = 0; i < 64 * 48; ++i) fogged += mask[i] > 0;
  EXPECT_GT(fogged, 64 * 48 * 9 / 10);
  EXPECT_EQ(h.Facade().GetLayerState(5)->counter, 1);  // each step starts it again

  ASSERT_EQ(h.Start(5, 97, {0, 16, 0, 0}), 1);  // no more blots
  std::vector<uint8_t> before(mask, mask + 64 * 48);
  h.Facade().SetPointerPosition(20, 20);
  h.RunFrame();
  // The wipe spans columns 8..31 (from 12 rounded down to a multiple of 8,
  // to 28 + 7 rounded down) and rows 12..27.
  bool lowered = false;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = size_t(y) * 64 + size_t(x);
      const bool inside = x >= 8 && x < 32 && y >= 12 && y < 28;
      if (!inside) {
        ASSERT_EQ(mask[i], before[i]) << x << "," << y;
      } else {
        ASSERT_LE(mask[i], before[i]);
        lowered |= mask[i] < before[i];
      }
    }
  EXPECT_TRUE(lowered);
  // The same pointer position again wipes nothing.
  before.assign(mask, mask + 64 * 48);
  h.RunFrame();
  EXPECT_EQ(std::vector<uint8_t>(mask, mask + 64 * 48), before);
}

TEST(MaskWipe, APaneSmallerThanAStampIsStampedAndWipedInsideItsPlane) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 20, 10, Clear);
  ASSERT_EQ(h.Start(5, 97, {0, 128, 0, 32}), 1);
  for (int n = 0; n < 3; ++n) {
    h.Facade().SetPointerPosition(10 + n * 20, 5 + n * 10);
    h.RunFrame();
  }
  const uint8_t* mask = h.Facade().GetLayerPicture(5)->GetMask();
  int fogged = 0;
  for (int i = 0; i < 20 * 10; ++i) fogged += mask[i] > 0;
  EXPECT_GT(fogged, 0);
  EXPECT_TRUE(h.GuardsIntact());
}

}  // namespace
