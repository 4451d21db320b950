// Effects 59 (a numbered transition pattern between two layer pictures or the
// screen snapshot) and 101 (a cross-fade bent by a displacement map) on the
// effect harness: parameters and their defaults, where each picture comes
// from, the screens of their first, middle and last frames, and a restart
// after a load from the stored counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/effect_layer_manager.h"
#include "graphics/picture.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

const EffectLayer& Record(EffectHarness& h, int layer) { return *h.Facade().GetLayerState(layer); }
std::vector<int32_t> Params(EffectHarness& h, int layer) {
  const EffectLayer& r = Record(h, layer);
  return std::vector<int32_t>(r.params, r.params + 16);
}

// Fills the picture of `layer` with w x h pixels of one value (not attached).
void FillLayerPicture(EffectHarness& h, int layer, int w, int h2, uint32_t (*pixel)(int x, int y)) {
  CPicture& p = *h.Facade().GetLayerPicture(layer);
  ASSERT_EQ(p.Resize(w, h2), 1);
  for (int y = 0; y < h2; ++y)
    for (int x = 0; x < w; ++x) p.GetPixels()[y * w + x] = pixel(x, y);
}

// ---- Effect 59 ----

TEST(TransitionEffect, ParametersTheirDefaultsAndTheWordsItLeaves) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 64, 48);
  std::vector<int32_t> sixteen(16);
  for (int k = 0; k < 16; ++k) sixteen[k] = 500 + k;
  ASSERT_EQ(h.Start(5, 73, sixteen), 1);  // leaves its sixteen words in the record

  EXPECT_EQ(h.Start(5, 59, {30}), 0);  // the pattern must be given
  EXPECT_EQ(Record(h, 5).effect, 73);
  ASSERT_EQ(h.Start(5, 59, {30, -3}), 1);
  EXPECT_EQ(Params(h, 5),
            (std::vector<int32_t>{30, 0, 13, 0, 0, 100, 0, 0, 0, 509, 510, 511, 512, 513, 514, 515}));
  EXPECT_EQ(Record(h, 5).effect, 59);
  EXPECT_EQ(Record(h, 5).counter, 0);
  EXPECT_EQ(Record(h, 5).duration, 30);
  EXPECT_EQ(Record(h, 5).active, 1);
  // At most nine words are read.
  ASSERT_EQ(h.Start(5, 59, {8, 70, 2, 3, 4, 50, 10, 1, 1, 99, 98, 97}), 1);
  EXPECT_EQ(Params(h, 5), (std::vector<int32_t>{8, 70, 2, 3, 4, 50, 10, 1, 1, 509, 510, 511, 512, 513, 514, 515}));
}

// Layer 5 (tag 5) slides out of the way of layer 2's picture (tag 2) from
// the right over four frames, then stays on the new picture.
TEST(TransitionEffect, RunsThePatternFromThisLayersPictureToTheOtherOnesAndStays) {
  EffectHarness h;
  h.ShowCodedPicture(2, 2, 64, 48);
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 59, {4, 11, 2}), 1);
  for (int frame = 0; frame <= 6; ++frame) {
    h.RunFrame();
    const int t = 64 * std::max(4 - frame, 0) / 4;  // old columns still in place
    for (int x : {0, 15, 16, 31, 32, 47, 48, 63}) {
      const uint32_t want = x < t ? CodedPixel(5, x, 7) : CodedPixel(2, x - t, 7);
      ASSERT_EQ(h.At(x, 7), want) << "frame " << frame << " x " << x;
    }
  }
  EXPECT_EQ(Record(h, 5).effect, 59);
  EXPECT_EQ(Record(h, 5).counter, 4);
  EXPECT_TRUE(h.GuardsIntact());
}

TEST(TransitionEffect, TheNewPictureIsLayerThirteensByDefault) {
  EffectHarness h;
  h.ShowCodedPicture(13, 13, 64, 48);
  h.Facade().SetLayerVisible(13, 0);
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 59, {2, 0}), 1);
  h.RunFrames(3);
  EXPECT_EQ(h.At(10, 10), CodedPixel(13, 10, 10));
}

TEST(TransitionEffect, TheProgressRunsBetweenTheStartAndEndPercents) {
  EffectHarness h;
  h.ShowCodedPicture(2, 2, 64, 48);
  h.ShowCodedPicture(5, 5, 64, 48);
  // From 25 % to 50 %: the first frame shows a quarter of the slide, the
  // last ones half of it.
  ASSERT_EQ(h.Start(5, 59, {4, 11, 2, 0, 0, 50, 25}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(47, 0), CodedPixel(5, 47, 0));
  EXPECT_EQ(h.At(48, 0), CodedPixel(2, 0, 0));
  h.RunFrames(6);
  EXPECT_EQ(h.At(31, 0), CodedPixel(5, 31, 0));
  EXPECT_EQ(h.At(32, 0), CodedPixel(2, 0, 0));
  // A curve: mode 100 runs the progress backwards, from 50 % to 25 %.
  ASSERT_EQ(h.Start(5, 59, {4, 11, 2, 100, 0, 50, 25}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(32, 0), CodedPixel(2, 0, 0));
}

TEST(TransitionEffect, EitherPictureMayBeTheScreenSnapshot) {
  EffectHarness h;
  h.ShowCodedPicture(2, 2, 64, 48);
  h.ClearScreen(0x00ABCDEF);
  h.Facade().TakeSnapshot();
  // Layer 6 has no picture: with p8 the snapshot is its old picture.
  ASSERT_EQ(h.Start(6, 59, {2, 11, 2, 0, 0, 100, 0, 0, 1}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(30, 30), 0x00ABCDEFu);
  h.RunFrames(2);
  EXPECT_EQ(h.At(30, 30), CodedPixel(2, 30, 30));
  // Without it, a layer without a picture draws nothing: layer 2 shows.
  ASSERT_EQ(h.Start(6, 59, {2, 11, 2}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(30, 30), CodedPixel(2, 30, 30));
  // p7: the snapshot is the new picture.
  h.ShowCodedPicture(6, 6, 64, 48);
  ASSERT_EQ(h.Start(6, 59, {2, 11, 2, 0, 0, 100, 0, 1}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(30, 30), CodedPixel(6, 30, 30));
  h.RunFrames(2);
  EXPECT_EQ(h.At(30, 30), 0x00ABCDEFu);
}

TEST(TransitionEffect, EachPictureIsReadWhereItsLayerStands) {
  EffectHarness h;
  h.ShowCodedPicture(2, 2, 64, 48);
  h.ShowCodedPicture(5, 5, 80, 60);
  for (int selector : {2, 3, 5})  // the move and destination: the picture's (10, 6) at the corner
    h.SetRect(5, selector, -10, -6, 80, 60);
  ASSERT_EQ(h.Start(5, 59, {4, 11, 2}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), CodedPixel(5, 10, 6));
  EXPECT_EQ(h.At(63, 47), CodedPixel(5, 73, 53));
  // A layer picture smaller than the screen draws nothing.
  h.ShowCodedPicture(5, 5, 32, 48);
  ASSERT_EQ(h.Start(5, 59, {4, 11, 2}), 1);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), CodedPixel(2, 0, 0));
  // Nor does a new-picture layer that is no layer.
  h.ShowCodedPicture(5, 5, 64, 48);
  ASSERT_EQ(h.Start(5, 59, {4, 11, 16}), 1);
  h.ClearScreen(0);
  h.RunFrame();
  EXPECT_EQ(h.At(0, 0), CodedPixel(2, 0, 0));
}

TEST(TransitionEffect, AfterALoadItGoesOnFromTheStoredCounter) {
  auto stage = [](EffectHarness& h) {
    h.ShowCodedPicture(2, 2, 64, 48);
    h.ShowCodedPicture(5, 5, 64, 48);
  };
  EffectHarness first;
  stage(first);
  ASSERT_EQ(first.Start(5, 59, {8, 19, 2}), 1);
  first.RunFrames(3);
  first.Facade().SaveLayers();
  const std::vector<uint8_t> saved = first.Facade().WriteSavedLayers();
  first.RunFrame();
  const std::vector<uint32_t> expected = first.ScreenCopy();

  EffectHarness second;
  stage(second);
  ASSERT_EQ(second.Facade().ReadLiveLayers(saved), 1);
  second.Facade().RestartAll();
  EXPECT_EQ(Record(second, 5).counter, 3);
  second.RunFrame();
  EXPECT_EQ(second.ScreenCopy(), expected);
  EXPECT_NE(expected[0], CodedPixel(5, 0, 0));  // the doors are half closed
}

// ---- Effect 101 ----

uint32_t Grey(int, int) { return 0x00808080; }
uint32_t OldPixel(int x, int y) { return CodedPixel(5, x, y); }
uint32_t NewPixel(int x, int y) { return CodedPixel(2, x * 2, y * 3); }

// Each byte: (old x oldWeight >> 7) + (new x newWeight >> 7), at most 255.
uint32_t Mix(uint32_t o, uint32_t n, int fade) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = ((int((o >> shift) & 0xFF) * (128 - fade / 2)) >> 7) + ((int((n >> shift) & 0xFF) * (fade >> 1)) >> 7);
    out |= uint32_t(std::min(c, 255)) << shift;
  }
  return out;
}

class MapFade : public ::testing::Test {
 protected:
  void SetUp() override {
    FillLayerPicture(h, 5, 64, 48, OldPixel);
    FillLayerPicture(h, 2, 64, 48, NewPixel);
    FillLayerPicture(h, 3, 64, 48, Grey);
  }
  EffectHarness h;
};

TEST_F(MapFade, ParametersAndTheirDefaults) {
  EXPECT_EQ(h.Start(5, 101, {10, 2}), 0);  // the map must be given
  std::vector<int32_t> ten = {10, 2, 3, 4, 5, 0, 0, 1, 77, 78};
  ASSERT_EQ(h.Start(5, 101, ten), 1);
  EXPECT_EQ(Params(h, 5), (std::vector<int32_t>{10, 2, 3, 4, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(h.Start(5, 101, {6, 2, 3}), 1);
  EXPECT_EQ(Params(h, 5), (std::vector<int32_t>{6, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Record(h, 5).effect, 101);
  EXPECT_EQ(Record(h, 5).duration, 6);
}

TEST_F(MapFade, AGreyMapIsAPlainCrossFadeFromTheOldPictureToTheNew) {
  ASSERT_EQ(h.Start(5, 101, {2, 2, 3}), 1);
  h.RunFrame();  // b = 0: the old picture unchanged
  EXPECT_EQ(h.At(9, 9), OldPixel(9, 9));
  h.RunFrame();  // b = 256: half of each
  for (auto [x, y] : {std::pair{0, 0}, {9, 9}, {63, 47}}) EXPECT_EQ(h.At(x, y), Mix(OldPixel(x, y), NewPixel(x, y), 128));
  h.RunFrame();  // b = 512: the new one unchanged, and it stays
  EXPECT_EQ(h.At(9, 9), NewPixel(9, 9));
  h.RunFrames(3);
  EXPECT_EQ(h.At(9, 9), NewPixel(9, 9));
  EXPECT_EQ(Record(h, 5).counter, 2);
  EXPECT_TRUE(h.GuardsIntact());
}

TEST_F(MapFade, TheMapPushesPixelsApartMostHalfWay) {
  // Blue 144 pushes 16 pixels right, green 112 16 up at full strength.
  FillLayerPicture(h, 3, 64, 48, [](int, int) { return uint32_t(0x00007090); });
  ASSERT_EQ(h.Start(5, 101, {4, 2, 3}), 1);
  h.RunFrame();  // b = 0
  EXPECT_EQ(h.At(10, 20), OldPixel(10, 20));
  h.RunFrame();  // b = 128: E = 64, F = 128: 8 pixels each way
  EXPECT_EQ(h.At(10, 20), Mix(OldPixel(18, 12), NewPixel(18, 12), 64));
  h.RunFrame();  // b = 256: E = 128, F = 256
  EXPECT_EQ(h.At(10, 20), Mix(OldPixel(26, 4), NewPixel(26, 4), 128));
  EXPECT_EQ(h.At(60, 5), Mix(OldPixel(63, 0), NewPixel(63, 0), 128));  // held to the screen
  h.RunFrame();  // b = 384: E = 192, F = 128
  EXPECT_EQ(h.At(10, 20), Mix(OldPixel(18, 12), NewPixel(18, 12), 192));
}

TEST_F(MapFade, TheHardSwitchJumpsAtHalfWay) {
  ASSERT_EQ(h.Start(5, 101, {4, 2, 3, 0, 0, 0, 0, 1}), 1);
  h.RunFrames(2);  // b = 128: E below 128 counts as 0
  EXPECT_EQ(h.At(9, 9), OldPixel(9, 9));
  h.RunFrame();  // b = 256: from 128 on, all of the new picture
  EXPECT_EQ(h.At(9, 9), NewPixel(9, 9));
}

TEST_F(MapFade, TheSnapshotMayStandForEitherPicture) {
  h.ClearScreen(0x00445566);
  h.Facade().TakeSnapshot();
  ASSERT_EQ(h.Start(5, 101, {2, 2, 3, 0, 0, 1}), 1);  // the old picture
  h.ClearScreen(0);
  h.RunFrame();
  EXPECT_EQ(h.At(9, 9), 0x00445566u);
  h.RunFrame();
  EXPECT_EQ(h.At(9, 9), Mix(0x00445566, NewPixel(9, 9), 128));
  ASSERT_EQ(h.Start(5, 101, {2, 2, 3, 0, 0, 0, 1}), 1);  // the new picture
  h.RunFrames(3);
  EXPECT_EQ(h.At(9, 9), 0x00445566u);
}

TEST_F(MapFade, NothingIsDrawnWithoutAMapOrWithASmallOne) {
  for (int map : {-1, 4, 16}) {
    if (map == 4) FillLayerPicture(h, 4, 32, 48, Grey);
    ASSERT_EQ(h.Start(5, 101, {2, 2, map}), 1);
    h.RunFrame();
    h.RunFrame();
    EXPECT_EQ(h.At(9, 9), 0u) << map;  // the black of the empty background only
  }
}

}  // namespace
