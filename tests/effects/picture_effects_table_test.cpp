// Tables over all the picture-drawing effects (alpha, gradients, tints,
// moves, zooms, colour, motion and cell animation), the screen effects
// (colour filters, filters and bars, distortions, row shifts and remaps) and
// the overlays (light, snow, petals, rain, lines, sprites, particles,
// animation files), the layer transitions and masks and the rotation, slice
// and twirl and the perspective planes, water and light curtain: every parameter at its extremes and every damaged stored
// record runs without a sanitizer report or a write past the screen, and a
// load continues each effect as it was or starts it again, as the effect
// keeps its state.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "base/random.h"
#include "effects/effect_layer.h"
#include "effects/effect_layer_manager.h"
#include "support/effect_harness.h"
#include "support/effect_sheets.h"
#include "support/game_folder_fixture.h"

namespace {

using testsupport::EffectHarness;
using testsupport::TempGameFolder;

const int kPictureEffects[] = {8, 9, 19, 36, 37, 39, 61, 63, 65, 74, 78, 80, 90, 94, 96, 98, 99, 102, 109, 110, 112};
const int kScreenEffects[] = {10, 11, 17, 18, 20, 22, 23, 24, 28, 29, 31, 32, 33,
                              43, 50, 68, 76, 77, 87, 89, 91, 92, 100, 103, 106, 107};
const int kOverlayEffects[] = {12, 13, 14, 15, 26, 27, 42, 51, 55, 56, 57, 70, 71, 79, 85, 104, 108, 111};
const int kLayerEffects[] = {40, 48, 60, 69, 72, 75, 84, 97, 64, 86, 105, 67, 82, 83, 93};

std::vector<int> AllEffects() {
  std::vector<int> all(std::begin(kPictureEffects), std::end(kPictureEffects));
  all.insert(all.end(), std::begin(kScreenEffects), std::end(kScreenEffects));
  all.insert(all.end(), std::begin(kOverlayEffects), std::end(kOverlayEffects));
  all.insert(all.end(), std::begin(kLayerEffects), std::end(kLayerEffects));
  return all;
}

// The game folder of the effects that load pictures or frame files.
void WriteGameFolder(const TempGameFolder& folder) {
  testsupport::WriteEffectSheets(folder);
  for (int picture = 0; picture < 3; ++picture)
    folder.Write("dwq/an/an000" + std::to_string(picture) + "00.dwq",
                 testsupport::AnimationFrameFile(64, 48, 0x00102030u * uint32_t(picture + 1)));
}

uint8_t RampMask(int x, int y) { return uint8_t(x * 16 + y); }
uint8_t FullMask(int, int) { return 255; }

// Pictures of every kind on every layer: larger than the screen, tiny, odd
// sizes and exactly the screen's size, with and without masks.
void ShowAssortedPictures(EffectHarness& h) {
  const int sizes[4][2] = {{80, 60}, {3, 2}, {20, 33}, {64, 48}};
  for (int layer = 0; layer < 16; ++layer) {
    const int* size = sizes[layer % 4];
    h.ShowCodedPicture(layer, layer, size[0], size[1], layer % 2 ? RampMask : layer % 4 ? FullMask : nullptr);
  }
}

// n words each (more than any effect reads).
std::vector<std::vector<int32_t>> ExtremeParameterSets(int n) {
  std::vector<std::vector<int32_t>> sets = {{}};
  for (int32_t v : {0, 1, -1, INT_MAX, INT_MIN, 100000, -100000, 16, -2})
    sets.push_back(std::vector<int32_t>(size_t(n), v));
  std::vector<int32_t> mixed(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) mixed[size_t(k)] = k % 2 ? INT_MIN : INT_MAX;
  sets.push_back(mixed);
  for (int k = 0; k < n; ++k) mixed[size_t(k)] = k % 3 ? 1 : -1;
  sets.push_back(mixed);
  return sets;
}

TEST(PictureEffectExtremes, EveryParameterAtItsLimitsStaysInsideTheScreen) {
  TempGameFolder folder;
  WriteGameFolder(folder);
  for (int effect : AllEffects()) {
    for (const auto& params : ExtremeParameterSets(26)) {
      EffectHarness h;
      ShowAssortedPictures(h);
      EffectHarness::Reseed(5);
      for (int layer : {0, 5, 7, 15}) h.Start(layer, effect, params);
      h.SetRect(7, 5, INT_MAX - 4, INT_MIN + 4, INT_MAX, INT_MAX);
      h.RunFrames(3);
      h.Facade().SkipAll();
      h.RunFrames(2);
      ASSERT_TRUE(h.GuardsIntact()) << effect << " with " << (params.empty() ? 0 : params[0]);
    }
  }
}

TEST(PictureEffectExtremes, DamagedStoredRecordsAreRunSafely) {
  TempGameFolder folder;
  WriteGameFolder(folder);
  for (int effect : AllEffects()) {
    for (int32_t v : {0, 1, -1, INT_MAX, INT_MIN, 100000, 16}) {
      EffectHarness h;
      ShowAssortedPictures(h);
      std::vector<uint8_t> bytes;
      for (int layer = 0; layer < 16; ++layer) {
        EffectLayer r;
        int32_t* words = &r.active;
        for (int k = 0; k < kEffectLayerWords; ++k) words[k] = v;  // every word damaged
        r.active = 1;
        r.effect = effect;
        r.pictureIndex = layer % 2 ? layer : v;
        WriteEffectLayer(r, &bytes);
      }
      ASSERT_EQ(h.Facade().Manager()->ReadLiveLayers(bytes), 1);
      h.Facade().RestartAll();
      h.RunFrames(3);
      h.Facade().SkipAll();
      h.RunFrames(2);
      ASSERT_TRUE(h.GuardsIntact()) << effect << " with " << v;
    }
  }
}

// Started without parameters an effect takes its default duration (or
// refuses); after its end, the finish check gives the same record every time.
TEST(LayerEffectContract, DefaultDurationsAndARepeatableFinish) {
  const struct {
    int effect, duration;  // -1: refuses to start without parameters
  } cases[] = {{40, -1}, {48, 20}, {60, -1},  {69, 20}, {72, 20}, {75, 20}, {84, 20}, {97, 9999},
               {64, 20}, {86, 20}, {105, 20}, {67, 20}, {82, 9999}, {83, 20}, {93, 20}};
  for (const auto& c : cases) {
    EffectHarness h;
    ShowAssortedPictures(h);
    const EffectLayer before = *h.Facade().GetLayerState(5);
    ASSERT_EQ(h.Start(5, c.effect, {}), c.duration < 0 ? 0 : 1) << c.effect;
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    if (c.duration < 0) {
      EXPECT_EQ(r.effect, before.effect) << c.effect;
      ASSERT_EQ(h.Start(5, c.effect, {10, 6, 7}), 1) << c.effect;
    } else {
      EXPECT_EQ(r.duration, c.duration) << c.effect;
    }
    h.RunFrame();
    h.Facade().SkipAll();
    CEffectLayerManager& m = *h.Facade().Manager();
    m.CheckFinished();
    const std::vector<uint8_t> first = [&] {
      std::vector<uint8_t> out;
      WriteEffectLayer(r, &out);
      return out;
    }();
    for (int again = 0; again < 2; ++again) {
      m.CheckFinished();
      std::vector<uint8_t> now;
      WriteEffectLayer(r, &now);
      EXPECT_EQ(now, first) << c.effect << " after check " << again + 2;
    }
  }
}

struct RestartCase {
  int effect;
  std::vector<int32_t> params;
  bool continues;  // from the stored counter, else from a new start
  // With the frames of an unbroken run: not for effects whose elements live
  // in the object and are made anew (or not kept) by a load.
  bool sameFrames = true;
};

TEST(PictureEffectRestart, ALoadContinuesFromTheStoredCounterOrStartsAgain) {
  const RestartCase cases[] = {
      {9, {30, 20, 100, 0, 0, 1, 0, 0, 30, 20, 10, 10, 5, 5}, true},
      {19, {30, 2, 3, 1, 4}, true},
      {36, {30, 2, 2, 20, 20}, true},
      {37, {30, 4, 4, 20, 20}, true},
      {39, {30, 3, 2, 1}, true},
      {61, {30, 1, 1, 1, 10, 0, 0, 0, 0, 30, 20}, true},
      {65, {30, 2, 1, 300, 150, 100, 100, 0, 0, 2}, true},
      {74, {30, 20, 10, 150, 100, 40, 10, 0, 0, 0, 0, 5, 40}, true},
      {63, {30, 8, 8, 1, 40, 30, 0, 0, 1}, true},
      {78, {30, 4, 200, -50, 10, 0, 0, 0}, true},
      {80, {30, 1, 10, 90, 30, 100, 0, 50, 5, 10, 20, 30}, false},
      {90, {30, 10, 20, 30, 2, 3}, true},
      {94, {0, 5, 3, 1}, true},
      {96, {30, 100, 20, 0, 0, 3}, false},
      {98, {0, 4, 4, 3, -1, 1, 2, 1, 3, 50}, true},
      {102, {30, 2, 200, 20, -15}, false},
      {99, {30, 100, -80, 40}, true},
      {109, {0, 3, 2, 3, 1, 1, 40}, true},
      {110, {30}, true},
      {112, {30, 2, 10, 30, 0, 0, 200}, true},
      {10, {30, 200, 100, 50}, true},
      {17, {30, 2, 3}, true},
      {20, {30, 90, -60, 30}, true},
      {28, {30, 20, 18, 4, 40, 9, 8, 7}, true},
      {29, {30, 1, 100, 0, 0, 0, 8, 4, 32, 20}, false},
      {31, {30, 0, 0, 80, 10}, true},
      {33, {30, 0, 100, 10}, true},
      {50, {30, 10, 20, 30, 100, -50, 0}, true},
      {68, {30, 20, 10, 9, 8, 7}, true},
      {87, {30, 2, 2, 5, 9, 20, 6, 10, 20, 30, 90, 80, 70, 10, 10, 40, 30}, true},
      {103, {30, 10, 8, 30, 20, 2, 200, 100, 50, 1, 0, 0, 10, 60}, true},
      {18, {30, 1, 1}, true},
      {22, {30, 0, 48, 5}, true},
      {23, {30, 2, 20}, true},
      {24, {30, 20}, false},
      {32, {30}, true},
      {43, {30, 5, 3}, true},
      {76, {30, 1, 0, 0, 6, 14}, true},
      {77, {30, 3, 2, 100, 0}, true},
      {91, {30, 2, 4, 30, -1, 120, 30}, true},
      {92, {30, 12, 6, 8, 40, 2, 1, -1, 1, 3, 5, 2}, true},
      {100, {30, 10, 5, 13, 17, 0, 3, 1, 9, 8, 7}, true},
      {106, {30, 3, 12, 2, 8, 50, 5, 1, 120}, true},
      {107, {30, 6, 3, 150, 0, 0, 60, 90}, true},
      {12, {0, 2, 150}, true, false},
      {13, {30, 20, 80, 5, 30}, false},
      {14, {30, 0, 5}, false},
      {15, {30, 1}, false},
      {26, {}, false},
      {51, {30, 8}, false},
      {55, {0, 2, 3, 50, 40, 6, 2, 200, 10, 10, 100, 50, 70}, true},
      {57, {30, 1, 4}, false},
      {79, {30, 0, 10}, true},
      {85, {30, 20, 90, 3, -7}, true, false},
      {27, {0, 8, 8, 5, 5, 2, 2, 2, 10, 3, 2, 500}, true},
      {42, {5}, false},
      {56, {30, 2, 1, 3, 2, 2, 60, 3}, false},
      {70, {30, 40, 4, 4, 0, 2, 30, 20, 10, 1, -1, 1, 0, 0, 50, 100, 10, 10, 2, 1, 3, 10}, false},
      {71, {30, 40, 10, 10, 20, 20, 1, 0, 200, -50, 80, 1}, false},
      {104, {0, 6, 6, 2, 4, 20, 3, 2, 7, 5, 30, 2, 30, 20}, true},
      {108, {0, 8, 8, 6, 0, 2, 3, 2, 10, 2, 2}, false},
      {111, {0, 5, 6, 6, 0, 0, 64, 48, 2, 2, 2, 1, 3, 800}, true},
      {40, {30, 4}, true},
      {48, {30, 2, 3}, true},
      {60, {30, 4, 5, 2, 0, 0, 1}, true},
      {69, {30, 4, 10, 10, 10, 20, 3}, false},
      {72, {30, 4}, true},
      {75, {30, 3, 6}, false},
      {84, {30, 8, 4, 2}, true},
      // The fog lives in the picture's mask, which a load makes anew.
      {97, {0, 20, 1, 3}, true, false},
      {64, {30, 90, -40, 3, -2, 150, 60, 2}, true},
      {86, {30, 30, 12, 30, 20, 2, 3}, false},
      {105, {30, 30, 20, 270, 0, 0, 0, 100, 20, 0, 0, 100, 40}, true},
      {67, {30, 10, -5, 120, 90, 0, 0, 0, 100, 100, 2, 18, 0, 20}, true},
      // The scroll position lives in the object and starts again at 0.
      {82, {0, 15, 130, 70, 200, 100, 500, 100, 2, 1, -100}, true, false},
      // The phases live in the object and go on moving.
      {83, {30, 40, 100, 150, 200, 2, 16}, true, false},
      // The drops are made anew by a load.
      {93, {30, 10, 10, 400, 100, 0, 4, 5, 200, 60, 10}, true, false},
  };
  TempGameFolder folder;
  WriteGameFolder(folder);
  for (const RestartCase& c : cases) {
    auto stage = [&](EffectHarness& h) {
      for (int layer : {4, 5}) h.ShowCodedPicture(layer, layer, 24, 20, RampMask);
      h.SetRect(4, 2, 10, 8, 24, 20);
      h.SetRect(4, 3, 10, 8, 24, 20);
    };
    std::vector<uint32_t> straight;
    {
      EffectHarness h;
      stage(h);
      EffectHarness::Reseed(9);
      h.Start(5, c.effect, c.params);
      h.RunFrames(12);
      straight = h.ScreenCopy();
    }
    std::vector<uint8_t> saved;
    uint32_t state = 0;
    int32_t counter = 0;
    {
      EffectHarness h;
      stage(h);
      EffectHarness::Reseed(9);
      h.Start(5, c.effect, c.params);
      h.RunFrames(7);
      h.Facade().Manager()->SaveLayers();
      saved = h.Facade().Manager()->WriteSavedLayers();
      state = base::RandomState();
      counter = h.Facade().GetLayerState(5)->counter;
    }
    EffectHarness h;
    stage(h);
    ASSERT_EQ(h.Facade().Manager()->ReadLiveLayers(saved), 1);
    h.Facade().RestartAll();
    base::SetRandomState(state);
    const EffectLayer& r = *h.Facade().GetLayerState(5);
    EXPECT_EQ(r.effect, c.effect);
    EXPECT_EQ(r.counter, c.continues ? counter : 0) << c.effect;
    h.RunFrames(5);
    if (c.continues && c.sameFrames) {
      EXPECT_EQ(h.ScreenCopy(), straight) << c.effect;
    }
  }
}

}  // namespace
