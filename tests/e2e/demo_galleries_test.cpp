// The demo game's galleries, on the demo's own files through the headless
// game: the story marks its CGs and scenes seen as it plays; then the extras
// menu offers both galleries, the CG grid shows the morning with its evening
// variant, the viewer pages between them, and the morning scene replays and
// comes back to the scene grid.
#include <gtest/gtest.h>

#include "core/mode_table.h"
#include "demo/demo_game.h"
#include "e2e/demo_story.h"
#include "demo/demo_pictures.h"
#include "host/window_messages.h"
#include "screens/omake.h"
#include "screens/select_cg.h"
#include "screens/select_scene.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "sysdata/system_file.h"
#include "ui/button_menu.h"

namespace {

class DemoGalleries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e2e::WriteDemoStory(h.Folder()));
    sysfile::SetCGListTotal(2);  // as the program counts the CG lists of the folder
    game = &h.Start({.systemFile = &file});
    game->SetMouseSystemQuery(&mouse);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
    sysfile::SetCGListTotal(0);
  }
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
  }
  void Frames(int n) {
    mouse.MoveTo(790, 10);
    h.RunFrames(n);
  }
  void Open(int32_t m) {
    game->SetNextMode(m);
    game->ChangeMode();
    Frames(2);
  }
  bool ReachMode(int32_t m) {
    for (int i = 0; i < 60 && game->GetCurrentMode() != m; ++i) Frames(1);
    return game->GetCurrentMode() == m;
  }
  uint32_t Shown(int x, int y) { return h.Pixel(x, y) & 0xFFFFFF; }

  testsupport::GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
};

TEST_F(DemoGalleries, TheStorysCGsAndScenesAreInTheGalleriesOnceSeen) {
  EXPECT_EQ(game->GetCGListCount(), 2);
  EXPECT_EQ(game->GetSceneCharaCount(), 2);
  EXPECT_EQ(game->GetCGPercent(), 0);
  // Through the story up to the river, clicking on as a player would (in the
  // message window, where the flow chart's map has the river's node).
  for (int f = 0; f < 4000 && !game->IsSceneSeen(1, 0); f += 5) {
    Click(400, 500);
    Frames(4);
  }
  ASSERT_EQ(game->IsSceneSeen(1, 0), 1);
  EXPECT_EQ(game->IsSceneSeen(0, 0), 1);
  EXPECT_EQ(game->GetCGListPercent(0), 100);
  EXPECT_EQ(game->GetCGListPercent(1), 0) << "the night has not come yet";
  EXPECT_TRUE(h.BoxLines().empty()) << h.BoxLines().front();

  Open(mode::kOmake);
  Frames(20);
  CButtonMenu* menu = dynamic_cast<COmake*>(game->GetModeClass(mode::kOmake))->GetMenu();
  EXPECT_EQ(menu->GetButton(COmake::kCG, 0)->IsEnabled(), 1);
  EXPECT_EQ(menu->GetButton(COmake::kScenes, 0)->IsEnabled(), 1);

  // The CG gallery: the morning's entry with its evening variant, then the viewer.
  Open(mode::kSelectCGChara);
  ASSERT_EQ(game->GetCurrentMode(), mode::kSelectCGChara);
  Click(400, 240);  // Haru's card
  ASSERT_TRUE(ReachMode(mode::kSelectCG));
  auto* grid = dynamic_cast<CSelectCG*>(game->GetModeClass(mode::kSelectCG));
  EXPECT_EQ(grid->GetEntryCount(0), 1);
  EXPECT_EQ(grid->GetSeenVariants(0), 2);
  ASSERT_EQ(grid->GetCellState(0), CGalleryGridBase::kSeen);
  const Point c0 = grid->GetCellPosition(0);
  Click(c0.x + 60, c0.y + 50);
  ASSERT_TRUE(ReachMode(mode::kPrintCG));
  Frames(2);
  const testsupport::DwqPicture morning = demo::MorningPark(), evening = demo::EveningRiver();
  EXPECT_EQ(Shown(400, 100), morning.pixels[100 * 800 + 400] & 0xFFFFFF);
  Click(400, 300);
  Frames(2);
  EXPECT_EQ(game->GetCurrentCG(), 1);
  EXPECT_EQ(Shown(400, 100), evening.pixels[100 * 800 + 400] & 0xFFFFFF);

  // The scene gallery: Haru's morning replays and the grid comes back.
  Open(mode::kSelectSceneChara);
  Click(400, 240);
  ASSERT_TRUE(ReachMode(mode::kSelectScene));
  auto* scenes = dynamic_cast<CSelectScene*>(game->GetModeClass(mode::kSelectScene));
  ASSERT_EQ(scenes->GetCellState(0), CGalleryGridBase::kSeen);
  Click(c0.x + 60, c0.y + 50);
  ASSERT_TRUE(ReachMode(mode::kPrintMessage));
  EXPECT_EQ(game->IsSceneReplayMode(), 1);
  for (int f = 0; f < 2000 && game->GetCurrentMode() != mode::kSelectScene; f += 5) {
    Click(400, 300);
    Frames(4);
  }
  EXPECT_EQ(game->GetCurrentMode(), mode::kSelectScene);
  EXPECT_TRUE(h.BoxLines().empty()) << h.BoxLines().front();
}

}  // namespace
