// The heroine selection screen: the ring's places, depths and opacities;
// a turn frame by frame; and the screen opened from a story in a game that
// makes it, answering by ok and next, turned by up and down, left by a
// shortcut, built from its settings, with one frame's checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "host/scripted_input.h"
#include "screens/heroin_ring.h"
#include "screens/select_heroin.h"
#include "selection_game.h"
#include "ui/button.h"
#include "ui/up_down_buttons.h"

namespace {

using screenstest::Pairs;
using screenstest::SelectionFixture;

TEST(HeroinRing, FourCandidatesAtRestWithTheDefaults) {
  const HeroinRingLayout ring = LayOutHeroinRing(HeroinRingSettings{}, 4, 0, 0, 0);
  struct Expected {
    int32_t angle, x, y, alpha;
  };
  const Expected expected[] = {{105, -64, 2, 100}, {15, 241, 44, 76}, {285, 65, 118, 21}, {195, -240, 76, 53}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const HeroinRingPlace& p = ring.places[size_t(i)];
    EXPECT_EQ(p.angle, expected[i].angle);
    EXPECT_EQ(p.x, expected[i].x);
    EXPECT_EQ(p.y, expected[i].y);
    EXPECT_EQ(p.alpha, expected[i].alpha);
  }
  EXPECT_EQ(std::vector<int32_t>(ring.order.begin(), ring.order.begin() + 4), (std::vector<int32_t>{2, 3, 1, 0}));
}

// For every ring size and every heroine in front: the front one stands at
// 90 + deltaAngle degrees, opaque, in front of the others; candidate current - k stands
// k steps of 360 / n further round (so current + 1 one step below the front
// when n divides 360), and the drawing goes from back to front.
TEST(HeroinRing, EveryRingSizePutsTheCurrentHeroineInFront) {
  HeroinRingSettings settings;
  for (int32_t n = 1; n <= HeroinRingSettings::kMaxCandidates; ++n) {
    for (int32_t current = 0; current < n; ++current) {
      SCOPED_TRACE(testing::Message() << n << " candidates, current " << current);
      const HeroinRingLayout ring = LayOutHeroinRing(settings, n, current, 0, 0);
      const int32_t step = 360 / n;
      EXPECT_EQ(ring.places[size_t(current)].angle, 105);
      EXPECT_EQ(ring.places[size_t(current)].x, -64);
      EXPECT_EQ(ring.places[size_t(current)].y, 2);
      EXPECT_EQ(ring.places[size_t(current)].alpha, 100);
      // Drawn last, or tied with the one drawn last (twelve places put two at 97).
      EXPECT_EQ(ring.places[size_t(ring.order[size_t(n - 1)])].depth, ring.places[size_t(current)].depth);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t k = (current - i + n) % n;
        EXPECT_EQ(ring.places[size_t(i)].angle, (105 + k * step) % 360) << i;
        if (360 % n == 0 && n > 1 && i == (current + 1) % n) {
          EXPECT_EQ(ring.places[size_t(i)].angle, (105 - step + 360) % 360);
        }
        // The depth is the sine in hundredths plus a half, truncated toward zero.
        const double s = std::sin(ring.places[size_t(i)].angle * 6.28318 / 360);
        EXPECT_NEAR(ring.places[size_t(i)].depth, s * 100, 1.5) << i;
        EXPECT_GE(ring.places[size_t(i)].alpha, 1);
      }
      for (int32_t j = 0; j + 1 < n; ++j)
        EXPECT_LE(ring.places[size_t(ring.order[size_t(j)])].depth, ring.places[size_t(ring.order[size_t(j + 1)])].depth);
    }
  }
}

TEST(HeroinRing, ATurnMovesEveryPlaceByUpToOneStep) {
  HeroinRingSettings settings;
  // Up on four: candidate 1 travels from 15 degrees to the front.
  for (int32_t frame = 0; frame < 10; ++frame)
    EXPECT_EQ(LayOutHeroinRing(settings, 4, 0, frame, 1).places[1].angle, 15 + frame * 9) << frame;
  // Down: candidate 3 comes down from 195 degrees, through 114 at the last frame.
  EXPECT_EQ(LayOutHeroinRing(settings, 4, 0, 9, -1).places[3].angle, 114);
  // One candidate goes once round: 36 degrees a frame.
  EXPECT_EQ(LayOutHeroinRing(settings, 1, 0, 5, 1).places[0].angle, (105 + 180) % 360);
  EXPECT_EQ(LayOutHeroinRing(settings, 1, 0, 5, -1).places[0].angle, (105 - 180 + 360) % 360);
  // With seven the step is 51 and the offset rounds toward zero either way.
  EXPECT_EQ(LayOutHeroinRing(settings, 7, 0, 1, 1).places[0].angle, 105 + 5);
  EXPECT_EQ(LayOutHeroinRing(settings, 7, 0, 1, -1).places[0].angle, 105 - 5);
}

constexpr uint32_t HeroineColour(int slot, int variant) { return 0x400000u * uint32_t(slot + 1) + 0x40u * uint32_t(variant + 1); }

class SelectHeroin : public SelectionFixture {
 protected:
  // Four heroine slots, the up/down pair bottom left, next and ok bottom
  // right; heroin.xtx holds two variants of four names.
  void Open(const std::vector<std::pair<std::string, int32_t>>& values, int32_t selected = 0, Pairs more = {},
            testsupport::GameStart start = {}) {
    Pairs keys = {{"heroinVarName1", "heroine1"}, {"heroinVarName2", "heroine2"}, {"heroinVarName3", "heroine3"},
                  {"heroinVarName4", "heroine4"}, {"nextButtonVarName", "next"}, {"returnVarName", "result"},
                  {"nextButtonFlag", "1"},       {"okPrintX", "600"},     {"okPrintY", "520"},
                  {"okSizeX", "100"},            {"okSizeY", "40"},       {"okClickTime", "1"},
                  {"okFilename", "ok_button"},   {"nextPrintX", "450"},   {"nextPrintY", "520"},
                  {"nextSizeX", "100"},          {"nextSizeY", "40"},     {"nextClickTime", "1"},
                  {"nextFilename", "next_button"}, {"upPrintX", "20"},    {"upPrintY", "520"},
                  {"downPrintX", "80"},          {"downPrintY", "520"},   {"upSizeX", "40"},
                  {"upSizeY", "40"},             {"upClickTime", "1"}};
    // A key of `more` replaces the one above; an empty value leaves it out.
    for (const auto& [key, value] : more) {
      std::erase_if(keys, [&](const auto& k) { return k.first == key; });
      if (!value.empty()) keys.emplace_back(key, value);
    }
    WriteFolder(keys, {});
    h.Folder().Write("kel/heroin.xtx", "h0a h1a h2a h3a\r\nh0b h1b h2b h3b\r\n");
    for (int v = 0; v < 2; ++v)
      for (int s = 0; s < 4; ++s) {
        const std::string name = "ta/h" + std::to_string(s) + (v ? "b" : "a");
        screenstest::WritePicture(h.Folder(), name, 300, 200, [=](int, int) { return HeroineColour(s, v); });
      }
    for (const char* button : {"sys/ok_button", "sys/next_button"})
      screenstest::WritePicture(h.Folder(), button, 400, 40, [](int x, int) { return 0x101010u * uint32_t(x / 100 + 1); });
    for (const char* button : {"sys/ta_upButton", "sys/ta_downButton"})
      screenstest::WritePicture(h.Folder(), button, 160, 40, [](int, int) { return 0xFFFFFFu; });
    WriteStory(kHeroinCommand, values);
    Play(mode::kSelectHeroin, selected, start);
    screen = dynamic_cast<CSelectHeroin*>(game->GetModeClass(mode::kSelectHeroin));
    ASSERT_NE(screen, nullptr);
  }
  void ClickOk() { Click(650, 540), h.RunFrames(1, 40); }
  void Turn(int x) {
    Click(x, 540);
    h.RunFrames(1, 40);
    ASSERT_NE(screen->GetTurnDirection(), 0);
    h.RunFrames(10, 40);
    ASSERT_EQ(screen->GetTurnDirection(), 0);
  }
  CSelectHeroin* screen = nullptr;
};

TEST_F(SelectHeroin, OkWritesTheHeroineInFrontAndTheStoryGoesOn) {
  // Slots 0, 2 and 3 are candidates, slot 2 in its second variant; the game's
  // selected heroine (slot 2) stands in front.
  Open({{"heroine1", 1}, {"heroine2", 0}, {"heroine3", 2}, {"heroine4", 1}}, 2);
  ASSERT_EQ(screen->GetCandidateCount(), 3);
  EXPECT_EQ(screen->GetCandidate(1), 2);
  EXPECT_EQ(screen->GetVariant(1), 1);
  EXPECT_EQ(screen->GetCurrent(), 1);
  EXPECT_STREQ(screen->GetHeroinePicture(0)->GetName(), "ta\\h0a");
  EXPECT_STREQ(screen->GetHeroinePicture(1)->GetName(), "ta\\h2b");
  EXPECT_STREQ(screen->GetHeroinePicture(2)->GetName(), "ta\\h3a");
  EXPECT_EQ(screen->GetHeroinePicture(0), game->GetBufferPicture(6)) << "the layer buffers are borrowed";
  // The front heroine covers the others where they meet; those behind are translucent.
  EXPECT_EQ(h.Pixel(10, 100), HeroineColour(2, 1));
  EXPECT_EQ(Variable("after"), 0);
  ClickOk();
  EXPECT_EQ(Variable("result"), 3);
  EXPECT_EQ(Variable("after"), 1);
  EXPECT_EQ(game->resumed, 1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
}

TEST_F(SelectHeroin, UpAndDownTurnTheRingAndTheGameKeepsTheChoice) {
  Open({{"heroine1", 1}, {"heroine2", 1}, {"heroine3", 1}, {"heroine4", 1}});
  EXPECT_EQ(screen->GetCurrent(), 0);
  // Up brings the next candidate to the front in ten frames; nothing answers meanwhile.
  Click(40, 540);
  h.RunFrames(1, 40);
  ASSERT_EQ(screen->GetTurnDirection(), 1);
  std::vector<int32_t> angles;
  for (int f = 0; f < 10; ++f) {
    angles.push_back(screen->Layout().places[1].angle);
    if (f == 3) Click(650, 540);  // the ok button is hidden while the ring turns
    else h.RunFrames(1, 40);
  }
  EXPECT_EQ(angles, (std::vector<int32_t>{15, 24, 33, 42, 51, 60, 69, 78, 87, 96}));
  EXPECT_EQ(screen->GetTurnDirection(), 0);
  EXPECT_EQ(screen->GetCurrent(), 1);
  EXPECT_EQ(game->GetSelectedHeroine(), 1);
  EXPECT_EQ(Variable("result"), 0);
  EXPECT_EQ(screen->GetUpDownButtonsInUse()->GetPage(), CSelectHeroin::kRestPage);
  // Down twice wraps round to the last one.
  Turn(100);
  Turn(100);
  EXPECT_EQ(screen->GetCurrent(), 3);
  EXPECT_EQ(game->GetSelectedHeroine(), 3);
  ClickOk();
  EXPECT_EQ(Variable("result"), 4);
  EXPECT_EQ(game->resumed, 1);
}

TEST_F(SelectHeroin, NextAnswersOneAndIsInPlayOnlyByItsVariable) {
  Open({{"heroine3", 1}, {"next", 0}});
  EXPECT_FALSE(screen->IsNextShown());
  Click(500, 540);
  h.RunFrames(2, 40);
  EXPECT_EQ(game->GetCurrentMode(), mode::kSelectHeroin);
  EXPECT_EQ(game->resumed, 0);

  h.Stop();
  game = nullptr;
  Open({{"heroine3", 1}, {"next", 5}});
  EXPECT_TRUE(screen->IsNextShown());
  Click(500, 540);
  h.RunFrames(1, 40);
  EXPECT_EQ(Variable("result"), 1);
  EXPECT_EQ(Variable("after"), 1);
  EXPECT_EQ(game->resumed, 1);
}

TEST_F(SelectHeroin, AShortcutLeavesTheStoryPausedAndTheScreenIsBuiltAgainOnReturn) {
  Open({{"heroine1", 1}, {"heroine2", 1}});
  Key('M');
  EXPECT_EQ(game->GetCurrentMode(), mode::kSystemMenu);
  EXPECT_EQ(game->GetModeClass(mode::kSystemMenu)->GetReturnMode(), mode::kSelectHeroin);
  EXPECT_EQ(game->resumed, 0);
  EXPECT_EQ(Variable("after"), 0);
  // Back on the screen with another heroine selected meanwhile.
  game->SetSelectedHeroine(1);
  game->SetNextMode(mode::kSelectHeroin);
  game->ChangeMode();
  h.RunFrames(1, 40);
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectHeroin);
  EXPECT_EQ(screen->GetCurrent(), 1);
  ClickOk();
  EXPECT_EQ(Variable("result"), 2);
  EXPECT_EQ(game->resumed, 1);
}

TEST_F(SelectHeroin, SettingsAndVariablesAtTheirEdges) {
  // heroinVarName2 is missing, so slot 1 reads the name of slot 0; slots
  // above four hold variables of their own up to the twelfth; returnVarName
  // is missing too and falls back to nextButtonVarName.
  Pairs more = {{"heroinPrintMax", "20"}, {"heroinVarName2", ""}, {"heroinVarName12", "heroine12"},
                {"heroinVarName13", "heroine13"}, {"createBufferFlag", "1"}, {"turnFrame", "0"},
                {"returnVarName", ""}};
  Open({{"heroine1", 1}, {"heroine3", 9}, {"heroine12", 1}}, 7, more);
  EXPECT_EQ(screen->GetHeroinPrintMax(), 12);
  EXPECT_EQ(screen->GetHeroineVariable(1), screen->GetHeroineVariable(0));
  EXPECT_EQ(screen->GetHeroineVariable(11), screenstest::VariableNumber("heroine12"));
  EXPECT_EQ(screen->GetHeroineVariable(12), -1);
  EXPECT_EQ(screen->GetReturnVariable(), screen->GetNextVariable());
  EXPECT_EQ(screen->GetRing().turnFrame, 1);
  // Slots 0, 1 (by slot 0's variable), 2 and 11.
  ASSERT_EQ(screen->GetCandidateCount(), 4);
  EXPECT_EQ(screen->GetCandidate(1), 1);
  EXPECT_EQ(screen->GetCandidate(3), 11);
  EXPECT_EQ(screen->GetCurrent(), 0) << "no candidate holds slot 7";
  EXPECT_NE(screen->GetHeroinePicture(0), game->GetBufferPicture(6)) << "own pictures";
  // Variant 8 of slot 2 and slot 11 lie beyond the table: no picture.
  EXPECT_FALSE(screen->GetHeroinePicture(2)->IsLoaded());
  EXPECT_FALSE(screen->GetHeroinePicture(3)->IsLoaded());
  EXPECT_STREQ(screen->GetHeroinePicture(1)->GetName(), "ta\\h1a");
}

TEST_F(SelectHeroin, OneFrameOfTheRingInTheWindow) {
  testsupport::GameStart start;
  start.window = true;
  Open({{"heroine1", 2}, {"heroine2", 1}, {"heroine3", 1}, {"heroine4", 1}}, 3, {}, start);
  // The checksum of this frame as first drawn; any change to the ring, the
  // buttons or the blends shows here.
  const uint64_t sum = host::ScreenChecksum(h.ScreenPixels(), 800, 600);
  EXPECT_EQ(sum, 4047322402328007817u);
  const std::vector<uint32_t> shown = h.ShownPixels();
  ASSERT_EQ(shown.size(), size_t(800 * 600));
  EXPECT_EQ(host::ScreenChecksum(shown.data(), 800, 600), sum);
}

}  // namespace
