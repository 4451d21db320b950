// The layer manager on the effect harness: starting and refusing effects, the
// move interpolation, skipping, the draw passes with their order, background
// clear, shown flags and opaque layers, and the stored records: their byte
// layout, a save then restore that gives the same screen, and restored
// records with bad numbers.
#include "effects/effect_layer_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "base/bytes.h"
#include "effects/effect_facade.h"
#include "graphics/screen_buffer.h"
#include "support/effect_harness.h"

namespace {

using testsupport::CodedPixel;
using testsupport::EffectHarness;

constexpr uint32_t kGrey = 0x00808080;

// Transparent in a square inside the picture (so the trim box stays whole).
uint8_t HoleMasked(int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4 ? 0 : 255; }

// Every refusal returns 0 and every acceptance 1, so the caller can tell them apart. Layers run 0
// to 15, which makes -1 and 16 the nearest bad ones. The refused effect numbers include some
// inside the range, such as 3, 16 and 58, so a range check alone would not do.
TEST(EffectLayerManager, RefusesUnknownLayersAndNumbersAndAcceptsEffectOneWithoutChange) {
  EffectHarness h;
  struct Case {
    int layer, effect, result;
  } cases[] = {{-1, 0, 0}, {16, 0, 0}, {0, -1, 0}, {0, 3, 0}, {0, 200, 0}, {0, 256, 0}, {0, 16, 0}, {0, 58, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(h.Start(c.layer, c.effect, {5}), c.result) << c.layer << " " << c.effect;
  // All the refused starts aimed at layer 0 must have left it untouched, not half started.
  EXPECT_EQ(h.Facade().GetLayerState(0)->active, 0);

  h.ShowCodedPicture(3, 1, 8, 8);
  h.Start(3, 62, {1, 2, 3});
  std::vector<uint8_t> before, after;
  WriteEffectLayer(*h.Facade().GetLayerState(3), &before);
  // Effect 1 is the odd one: it reports success, yet the record of the running fill stays the same
  // byte for byte, its parameters 1, 2, 3 included.
  EXPECT_EQ(h.Start(3, 1, {7, 7, 7}), 1);
  WriteEffectLayer(*h.Facade().GetLayerState(3), &after);
  EXPECT_EQ(before, after);
}

// With a duration of 4 and an end of 10 the positions are 2.5, 5, 7.5 and 10, rounded to 3, 5, 8
// and 10. The negative case gives -3 and -8, which rounding halves upward would turn into -2 and
// -7.
TEST(EffectLayerManager, MoveGlidesRoundingHalvesAwayFromZeroAndTakesTheEndSizeAtTheEnd) {
  struct Case {
    int to;
    int expected[4];
  } cases[] = {{10, {3, 5, 8, 10}}, {-10, {-3, -5, -8, -10}}};
  for (const Case& c : cases) {
    EffectHarness h;
    h.ShowCodedPicture(5, 1, 8, 8);
    // Selector 2 sets where the move starts and selector 3 where it ends, so both are given before
    // Start.
    h.SetRect(5, 2, 0, 0, 8, 8);
    h.SetRect(5, 3, c.to, c.to, 4, 6);
    ASSERT_EQ(h.Start(5, 52, {4}), 1);
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    for (int i = 0; i < 4; ++i) {
      // Time advances before the step here, so the first sample is counter 1. A harness RunFrame
      // shows counter 0 first.
      h.Facade().AdvanceTime(1);
      h.Facade().StepFrame();
      EXPECT_EQ(r.destination.x, c.expected[i]) << c.to << " frame " << i;
      EXPECT_EQ(r.destination.y, c.expected[i]);
      // Only the position is interpolated. The size stays 8 x 8 for three steps and jumps to 4 x 6
      // on the last.
      EXPECT_EQ(r.destination.w, i < 3 ? 8 : 4);
      EXPECT_EQ(r.destination.h, i < 3 ? 8 : 6);
    }
    EXPECT_EQ(r.effect, 0);  // the move ended as plain display
  }
}

// A zero duration must not divide by zero or wait a frame: the first step already gives the end
// rectangle.
TEST(EffectLayerManager, MoveOfDurationZeroLandsAtOnceAndEndsAtTheNextCheck) {
  EffectHarness h;
  h.ShowCodedPicture(5, 1, 8, 8);
  h.SetRect(5, 3, 20, 10, 8, 8);
  h.Start(5, 52, {0});
  h.Facade().StepFrame();
  const EffectLayer& r = *h.Facade().GetLayerState(5);
  EXPECT_EQ(r.destination, (EffectRect{20, 10, 8, 8}));
  EXPECT_EQ(r.effect, 52);
  h.Facade().CheckFinished();
  // Landing and ending are separate. StepFrame leaves effect 52 in place, and CheckFinished turns
  // it into plain display with the start set equal to the end, so nothing is left to move.
  EXPECT_EQ(r.effect, 0);
  EXPECT_EQ(r.moveStart, r.moveEnd);
}

TEST(EffectLayerManager, SkipAllThenCheckFinishedLandsEveryMoveOnItsEnd) {
  EffectHarness h;
  for (int layer : {4, 9}) {
    h.ShowCodedPicture(layer, layer, 8, 8);
    h.SetRect(layer, 3, 30, 20 + layer, 8, 8);
    h.Start(layer, 52, {40});
  }
  h.RunFrames(3);
  // Only 3 of the 40 frames have run, so the end positions below can come only from the skip and
  // the check after it.
  h.Facade().SkipAll();
  h.Facade().CheckFinished();
  for (int layer : {4, 9}) {
    const EffectLayer& r = *h.Facade().GetLayerState(layer);
    EXPECT_EQ(r.effect, 0);
    // The counter is put at the duration, as if all 40 frames had passed.
    EXPECT_EQ(r.counter, 40);
    EXPECT_EQ(r.destination.x, 30);
    EXPECT_EQ(r.destination.y, 20 + layer);
  }
}

TEST(EffectLayerManager, PassZeroClearsToBlackUnlessABackgroundLayerCoversTheScreen) {
  EffectHarness h;
  // Grey is neither the clear colour nor a fill colour used here, so a pixel that the pass leaves
  // alone would show.
  h.ClearScreen(kGrey);
  h.Facade().Draw(0, 1);
  EXPECT_EQ(h.At(10, 10), 0u);

  h.Start(0, 54, {20, 9, 9, 9});  // covers the screen itself
  h.Facade().Draw(0, 1);
  EXPECT_EQ(h.At(10, 10), 0x00090909u);

  h.Facade().ResetLayer(0);
  // The picture is as large as the screen, but effect 66 does not draw it. If it counted as cover,
  // the clear would be left out and the grey would remain.
  h.ShowCodedPicture(1, 1, 64, 48);  // a hidden background picture does not count
  h.Start(1, 66, {});
  h.ClearScreen(kGrey);
  h.Facade().Draw(0, 1);
  EXPECT_EQ(h.At(10, 10), 0u);
  EXPECT_TRUE(h.GuardsIntact());
}

TEST(EffectLayerManager, LayersDrawInAscendingOrderAndLayerFifteenOnlyInPassOne) {
  EffectHarness h;
  // The layers are set up out of order, so the result must follow the layer number and not the
  // order of the calls.
  h.ShowCodedPicture(0, 1, 64, 48);
  h.ShowCodedPicture(7, 7, 16, 16);
  h.ShowCodedPicture(6, 6, 16, 16);
  h.ShowCodedPicture(15, 15, 8, 8);
  h.SetRect(6, 3, 4, 4, 16, 16);  // layer 6 at (4, 4) under layer 7 at (0, 0)
  h.Facade().StepFrame();
  h.Facade().Draw(0, 1);
  // Layer 6 covers 4 to 19 and layer 7 covers 0 to 15. Both hold (5, 5), where the higher layer
  // wins, while (18, 18) belongs to layer 6 alone.
  EXPECT_EQ(h.At(5, 5), CodedPixel(7, 5, 5));
  EXPECT_EQ(h.At(18, 18), CodedPixel(6, 14, 14));
  EXPECT_EQ(h.At(40, 40), CodedPixel(1, 40, 40));
  EXPECT_EQ(h.At(2, 2), CodedPixel(7, 2, 2));
  h.Facade().Draw(1, 1);
  EXPECT_EQ(h.At(2, 2), CodedPixel(15, 2, 2));
  // Pass 1 draws over what pass 0 left without clearing it, so outside the 8 x 8 picture of layer
  // 15 layer 7 still shows.
  EXPECT_EQ(h.At(9, 9), CodedPixel(7, 9, 9));
}

// The second argument of Draw chooses whether shown flags count: with 1 the hidden layer is left
// out, with 0 it is drawn all the same.
TEST(EffectLayerManager, ShownFlagsCountOnlyForRestrictedPasses) {
  EffectHarness h;
  h.ShowCodedPicture(5, 5, 8, 8);
  h.Facade().SetLayerVisible(5, 0);
  h.Facade().Draw(0, 1);
  EXPECT_EQ(h.At(1, 1), 0u);
  h.Facade().Draw(0, 0);
  EXPECT_EQ(h.At(1, 1), CodedPixel(5, 1, 1));
  EXPECT_EQ(h.Facade().SetLayerVisible(40, 0), 40);  // ignored
}

TEST(EffectLayerManager, BackgroundLayersAndLayerFourteenDrawWithoutTheirMask) {
  for (int layer : {0, 3, 13, 14}) {
    EffectHarness h;
    h.Start(0, 54, {20, 0x11});
    // Layer 0 already holds the fill that must show through a hole, so in its turn layer 1 stands
    // in for it as the tested background layer.
    if (layer != 0) h.ShowCodedPicture(layer, 2, 8, 8, HoleMasked);
    else h.ShowCodedPicture(1, 2, 8, 8, HoleMasked);
    const int drawn = layer == 0 ? 1 : layer;
    h.RunFrame();
    // Of the layers tried only 13 keeps its mask. There (2, 3) lies in the hole and shows the
    // fill, and on the others the picture covers it.
    const bool opaque = drawn != 13;
    EXPECT_EQ(h.At(2, 3), opaque ? CodedPixel(2, 2, 3) : 0x00111111u) << drawn;
    EXPECT_EQ(h.At(6, 1), CodedPixel(2, 6, 1)) << drawn;
  }
}

TEST(EffectLayerManager, AttachPictureChecksItsArgumentsAndMinusOneResetsTheLayer) {
  EffectHarness h;
  h.ShowCodedPicture(2, 1, 10, 6);
  const EffectLayer& r = *h.Facade().GetLayerState(2);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.source, (EffectRect{0, 0, 10, 6}));
  // Picture 16 and layer 16 are both one past the end, and either call must leave the attached
  // picture alone.
  h.Facade().AttachPicture(2, 16);
  h.Facade().AttachPicture(16, 2);
  EXPECT_EQ(r.pictureIndex, 2);
  h.Facade().AttachPicture(2, -1);
  EXPECT_EQ(r.active, 0);
  EXPECT_EQ(r.pictureIndex, -1);
  EXPECT_EQ(r.destination, (EffectRect{0, 0, 64, 48}));
  // The two getters treat bad numbers differently: the picture getter clamps to layers 0 and 15,
  // the state getter returns null, so callers of the latter must check.
  EXPECT_EQ(h.Facade().GetLayerPicture(-5), h.Facade().GetLayerPicture(0));
  EXPECT_EQ(h.Facade().GetLayerPicture(99), h.Facade().GetLayerPicture(15));
  EXPECT_EQ(h.Facade().GetLayerState(16), nullptr);
}

TEST(EffectLayerManager, RedrawIsRequestedOnlyWhileSomethingChanges) {
  EffectHarness h;
  h.ShowCodedPicture(4, 1, 8, 8);
  h.Facade().CheckFinished();
  // The flag is not part of the facade, so whatever the setup left in it has to be cleared before
  // the request is tested.
  SetFullUpdate(0);
  h.Facade().RequestRedrawIfAnimating();
  EXPECT_EQ(IsFullUpdate(), 0);
  // A new end rectangle is enough to count as a change, with no new effect started.
  h.SetRect(4, 3, 9, 9, 8, 8);
  h.Facade().RequestRedrawIfAnimating();
  EXPECT_NE(IsFullUpdate(), 0);
}

// Saved records depend on these offsets, so moving a field breaks stored data.
TEST(EffectLayerRecords, StoredLayoutPutsEveryFieldAtItsOffset) {
  EffectLayer r;
  r.active = 1;
  r.pictureIndex = 7;
  r.effect = 52;
  r.moveEnd = {1, 2, 3, 4};
  r.duration = 33;
  r.params[15] = -2;
  r.privateWords[0] = 45;
  r.opaque = 1;
  std::vector<uint8_t> bytes;
  WriteEffectLayer(r, &bytes);
  ASSERT_EQ(bytes.size(), kEffectLayerBytes);
  struct Field {
    size_t offset;
    // The fields are 32-bit words. The move end starts at 92, so its height, the fourth word, is
    // at 92 + 12 = 104. Parameter 15 at 176 puts parameter 0 at 116.
    int32_t value;
  } fields[] = {{0, 1}, {4, 7}, {8, 52}, {92, 1}, {104, 4}, {112, 33}, {176, -2}, {180, 45}, {1012, 1}};
  for (const Field& f : fields) EXPECT_EQ(base::LoadI32(&bytes[f.offset]), f.value) << f.offset;
  EffectLayer back;
  ASSERT_EQ(ReadEffectLayer(bytes, &back), 1);
  std::vector<uint8_t> again;
  WriteEffectLayer(back, &again);
  EXPECT_EQ(again, bytes);
  // One missing byte at the end is enough to refuse a record.
  EXPECT_EQ(ReadEffectLayer(std::span(bytes).first(1023), &back), 0);
}

void BuildScene(EffectHarness& h) {
  h.ShowCodedPicture(0, 1, 64, 48);
  h.ShowCodedPicture(5, 5, 16, 16);
  h.ShowCodedPicture(13, 13, 8, 8, HoleMasked);
}

TEST(EffectLayerRecords, SaveThenRestoreOfAllSixteenRecordsGivesTheSameScreen) {
  std::vector<uint8_t> stored;
  std::vector<uint32_t> expected;
  {
    EffectHarness a;
    BuildScene(a);
    a.SetRect(5, 3, 40, 30, 16, 16);
    a.Start(5, 52, {10});
    // This effect would fill the screen with 0x010203 over layers 0 and 5, so the comparison also
    // depends on layer 9 staying hidden.
    a.Start(9, 95, {1, 2, 3});
    a.Facade().SetLayerVisible(9, 0);  // shown flags are the game's, kept as they are
    a.Start(13, 0, {});
    a.RunFrames(4);
    a.Facade().SaveLayers();
    stored = a.Facade().WriteSavedLayers();
    ASSERT_EQ(stored.size(), 16 * kEffectLayerBytes);
    // The expected screen is the frame after the save, so a restore must resume the move at the
    // right counter and not merely repeat the saved picture.
    a.RunFrame();
    expected = a.ScreenCopy();

    // The save point of the live records comes back the same way.
    a.RunFrames(20);
    a.Facade().RestoreLayers();
    a.RunFrame();
    EXPECT_EQ(a.ScreenCopy(), expected);
  }
  EffectHarness b;  // the game reloads the pictures itself
  BuildScene(b);
  // The records do not carry shown flags, so the second harness must hide layer 9 again itself.
  b.Facade().SetLayerVisible(9, 0);
  ASSERT_EQ(b.Facade().ReadLiveLayers(stored), 1);
  // Reading only fills the records. RestartAll has to follow before the first frame.
  b.Facade().RestartAll();
  b.RunFrame();
  EXPECT_EQ(b.ScreenCopy(), expected);
}

TEST(EffectLayerRecords, RestoredRecordsWithBadNumbersAreMendedBeforeUse) {
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"effect past the table", 8, 300},
      {"effect without an object", 8, 3},
      {"negative effect", 8, -7},
      {"picture index past the pictures", 4, 99},
      {"negative picture index", 4, -9},
      {"huge move end", 92, INT_MAX},
      {"huge negative move start", 60, INT_MIN},
      {"negative width", 36, -500},
      {"negative counter", 108, INT_MIN},
      {"huge duration", 112, INT_MAX},
      {"negative duration", 112, INT_MIN},
  };
  for (const Case& c : cases) {
    EffectHarness h;
    BuildScene(h);
    h.SetRect(5, 3, 10, 10, 16, 16);
    h.Start(5, 52, {10});
    h.Facade().SaveLayers();
    std::vector<uint8_t> stored = h.Facade().WriteSavedLayers();
    // One word of record 5 is spoiled and the rest stays a valid move in progress, so each case
    // tests a single field.
    base::StoreI32(&stored[5 * kEffectLayerBytes + c.offset], c.value);
    ASSERT_EQ(h.Facade().ReadLiveLayers(stored), 1) << c.what;
    h.Facade().RestartAll();
    h.RunFrames(3);
    h.Facade().SkipAll();
    h.Facade().CheckFinished();
    h.RunFrame(1000);
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    // The test does not fix which value replaces a bad one. It asks only that the effect is -1 or
    // has an object, and that the picture index is -1 or a real picture.
    EXPECT_TRUE(r.effect == -1 || h.Facade().Manager()->GetEffect(r.effect)) << c.what;
    EXPECT_TRUE(r.pictureIndex >= -1 && r.pictureIndex < 16) << c.what;
    EXPECT_TRUE(h.GuardsIntact()) << c.what;
  }
}

TEST(EffectLayerRecords, AnUnknownEffectResetsTheLayerAndAShortRecordSetChangesNothing) {
  EffectHarness h;
  BuildScene(h);
  h.Facade().SaveLayers();
  std::vector<uint8_t> stored = h.Facade().WriteSavedLayers();
  base::StoreI32(&stored[5 * kEffectLayerBytes + 8], 300);
  base::StoreI32(&stored[6 * kEffectLayerBytes + 4], 99);
  base::StoreI32(&stored[6 * kEffectLayerBytes + 1012], 1);
  ASSERT_EQ(h.Facade().ReadLiveLayers(stored), 1);
  h.Facade().RestartAll();
  EXPECT_EQ(h.Facade().GetLayerState(5)->active, 0);
  EXPECT_EQ(h.Facade().GetLayerState(5)->effect, 0);
  EXPECT_EQ(h.Facade().GetLayerState(6)->pictureIndex, -1);
  // The opaque word set to 1 in the stored bytes does not survive, as layer 6 is not one of the
  // opaque layers.
  EXPECT_EQ(h.Facade().GetLayerState(6)->opaque, 0);

  h.Facade().ResetAllLayers(0);
  stored.pop_back();
  EXPECT_EQ(h.Facade().ReadLiveLayers(stored), 0);
  // Layer 0 is active in the stored set, so its staying inactive shows that a refused set is not
  // read in part.
  EXPECT_EQ(h.Facade().GetLayerState(0)->active, 0);
}

}  // namespace
