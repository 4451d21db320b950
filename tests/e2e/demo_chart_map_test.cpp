// The demo game's flow chart through the headless game: the story passes the
// park and reaches the river by the map, the map opened again shows both
// scenes seen, and a jump back to the park restores the story there; the
// completion figures stay in sight under the label window, and the node
// buttons carry their scenes' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "core/mode_table.h"
#include "demo/demo_chart_map.h"
#include "demo/demo_game.h"
#include "e2e/demo_story.h"
#include "host/window_messages.h"
#include "product/chart_map.h"
#include "product/chart_names.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/variable_names.h"
#include "sysdata/system_file.h"

namespace {

class DemoChartMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
    game = &h.Start({.systemFile = &file});
    game->SetMouseSystemQuery(&mouse);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frames(int n, int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(n, 50);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1, 50);
  }
  // Clicks in the message window until the map opens at the node.
  bool ClickUntilTheMapAt(int32_t node) {
    for (int i = 0; i < 200; ++i) {
      if (game->GetCurrentMode() == mode::kChartMap && game->GetChartMap()->GetJumpSource() == node) return true;
      Click(400, 500);
      Frames(12);
    }
    return false;
  }
  int32_t Place() { return game->GetVariable(testsupport::SpecialVariableNumber(kCurrentPlaceName)); }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
};

// The screen's pixels in a box, row by row.
std::vector<uint32_t> Area(const testsupport::GameHarness& h, int x0, int y0, int w, int h2) {
  std::vector<uint32_t> pixels;
  for (int y = y0; y < y0 + h2; ++y)
    for (int x = x0; x < x0 + w; ++x) pixels.push_back(h.Pixel(x, y));
  return pixels;
}

TEST_F(DemoChartMap, TheCompletionFiguresAndTheirPercentSignsStayInSightUnderTheLabel) {
  Frames(30);
  ASSERT_TRUE(ClickUntilTheMapAt(demo::kParkNode));
  CChartMap* map = game->GetChartMap();
  // The pointer off the nodes: no label.
  Frames(3, 700, 300);
  ASSERT_EQ(map->GetLabelNode(), -1);
  // The figures stand at (80, 20) and (80, 34) in three digit cells 10 apart
  // on the completion panel (138 x 60 at the top left): the box of what is
  // not the panel's colour right of its bars holds their ink.
  constexpr int kCellsX = 80, kCellsW = 3 * 10, kPanelW = 138, kPanelH = 60;
  const uint32_t panel = h.Pixel(kCellsX - 4, 2);
  int left = kPanelW, right = -1, top = kPanelH, bottom = -1;
  for (int y = 0; y < kPanelH; ++y)
    for (int x = kCellsX - 4; x < kPanelW; ++x)
      if (h.Pixel(x, y) != panel) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "the figures are drawn";
  EXPECT_GE(left, kCellsX);
  // The percent signs follow the digit cells.
  EXPECT_GE(right, kCellsX + kCellsW + 4);
  const std::vector<uint32_t> alone = Area(h, left, top, right - left + 1, bottom - top + 1);
  const uint32_t labelPlace = h.Pixel(400, 100);
  // The river's button stands low on the screen: pointing at it moves its
  // label to the window's upper place, over the panel.
  Frames(3, demo::kNodeButtonX + 100, 300 + demo::kRiverY + 25);
  ASSERT_EQ(map->GetLabelNode(), demo::kRiverNode);
  EXPECT_NE(h.Pixel(400, 100), labelPlace) << "the label window stands in its upper place";
  EXPECT_EQ(Area(h, left, top, right - left + 1, bottom - top + 1), alone);
}

TEST_F(DemoChartMap, TheNodeButtonsCarryTheirScenesNames) {
  Frames(30);
  ASSERT_TRUE(ClickUntilTheMapAt(demo::kParkNode));
  Click(400, 500);
  Frames(5);
  ASSERT_TRUE(ClickUntilTheMapAt(demo::kRiverNode));
  // The pointer off the nodes: the seen park and the current river stand at
  // their size, the river at the screen's middle row and the park above it.
  Frames(3, 700, 300);
  const int riverY = 300, parkY = riverY - (demo::kRiverY - demo::kParkY);
  // Where a button's name stands: its left part, inside its rim.
  auto name = [&](int y) {
    const std::vector<uint32_t> box = Area(h, demo::kNodeButtonX + 8, y + 8, 104, 34);
    // The button's own colour is the commonest; the name is what differs.
    std::map<uint32_t, int> counts;
    for (const uint32_t c : box) ++counts[c];
    const uint32_t face =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<bool> ink;
    for (const uint32_t c : box) ink.push_back(c != face);
    return ink;
  };
  const std::vector<bool> park = name(parkY), river = name(riverY);
  EXPECT_GT(std::count(park.begin(), park.end(), true), 60);
  EXPECT_GT(std::count(river.begin(), river.end(), true), 60);
  EXPECT_NE(park, river);
}

TEST_F(DemoChartMap, TheStoryReturnsToASeenSceneFromTheMap) {
  Frames(30);
  ASSERT_TRUE(ClickUntilTheMapAt(demo::kParkNode));
  CChartMap* map = game->GetChartMap();
  const CChartProgress& p = map->GetProgress();
  EXPECT_EQ(p.IsSeen(demo::kParkNode), 1);
  EXPECT_EQ(p.IsSeen(demo::kRiverNode), 0);
  EXPECT_EQ(p.IsDirectLink(demo::kRiverNode), 1);
  // The river is the link of the park: chosen at once.
  Click(400, 500);
  Frames(5);
  EXPECT_NE(game->GetCurrentMode(), mode::kChartMap);
  EXPECT_EQ(Place(), demo::kRiverNode);
  EXPECT_EQ(p.IsLinkTaken(demo::kParkNode, 0), 1);
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1001.dat"));
  EXPECT_TRUE(h.Folder().Exists("sav/tavrel/chart1/slot1002.dat"));

  ASSERT_TRUE(ClickUntilTheMapAt(demo::kRiverNode));
  EXPECT_EQ(p.IsSeen(demo::kParkNode), 1);
  EXPECT_EQ(p.IsSeen(demo::kRiverNode), 1);
  EXPECT_EQ(p.IsSeen(demo::kNightNode), 0);
  EXPECT_EQ(p.GetLastChoice(demo::kParkNode), 1);
  // The park stands at the top; going back asks first.
  Frames(2, 400, 150);
  EXPECT_EQ(map->GetPointedNode(), demo::kParkNode);
  Click(400, 150);
  ASSERT_EQ(map->IsDialogOpen(), 1);
  Frames(2, 236 + 90, 160 + 105);
  Click(236 + 90, 160 + 105);
  Frames(20);
  EXPECT_NE(game->GetCurrentMode(), mode::kChartMap);
  EXPECT_EQ(Place(), demo::kParkNode);
  EXPECT_EQ(p.GetCurrentNode(), demo::kParkNode);
  // The story runs from the park again: its first message comes back.
  Frames(40);
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(game->GetCurrentMessage() & 0xFFFF, 1);
  // The chart keeps what was seen for the next run.
  game->SetMouseSystemQuery(nullptr);
  game = nullptr;
  h.Stop();
  const std::vector<uint8_t> seen = h.Folder().Read("sav/tavrel/mita.dat");
  ASSERT_EQ(seen.size(), 10004u);
  EXPECT_EQ(seen[demo::kParkNode], 1);
  EXPECT_EQ(seen[demo::kRiverNode], 1);
  EXPECT_EQ(seen[demo::kNightNode], 0);
}

}  // namespace
