// The demo game's configuration screen, on the demo's own files through the
// headless game: the system menu opens it over the story, its music slider
// changes the music volume, and its back button returns to the story.
#include <gtest/gtest.h>

#include "core/mode_table.h"
#include "e2e/demo_story.h"
#include "host/window_messages.h"
#include "screens/config.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "sysdata/system_file.h"
#include "ui/slider.h"

namespace {

using testsupport::FakeSystemMouse;

struct Player {
  testsupport::GameHarness h;
  FakeSystemMouse mouse;
  CGame* game = nullptr;

  void Frames(int n, int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(n);
  }
  void Press(uint32_t down, uint32_t up, int x, int y) {
    mouse.MoveTo(x, y);
    game->WindowProc(nullptr, down, 0, host::MakeLParam(x, y));
    game->WindowProc(nullptr, up, 0, host::MakeLParam(x, y));
    Frames(8, x, y);
  }
};

TEST(DemoConfig, TheSystemMenuOpensTheConfigurationWhoseSliderSetsTheMusicVolume) {
  Player p;
  ASSERT_TRUE(e2e::WriteDemoStory(p.h.Folder()));
  CSystemFile file;
  p.game = &p.h.Start({.systemFile = &file});
  p.game->SetMouseSystemQuery(&p.mouse);
  auto* config = dynamic_cast<CConfig*>(p.game->GetModeClass(mode::kConfig));
  ASSERT_NE(config, nullptr);
  p.Frames(60);
  EXPECT_TRUE(p.h.BoxLines().empty()) << p.h.BoxLines().front();
  ASSERT_EQ(p.game->GetCurrentMode(), mode::kPrintMessage);
  p.game->WindowProc(nullptr, host::WM_KEYDOWN, 'M', 0);  // the system menu's key
  for (int i = 0; i < 100 && p.game->GetCurrentMode() != mode::kSystemMenu; ++i) p.Frames(1);
  ASSERT_EQ(p.game->GetCurrentMode(), mode::kSystemMenu);
  p.Frames(40);
  p.Press(host::WM_LBUTTONDOWN, host::WM_LBUTTONUP, 680, 190);  // the menu's third button
  ASSERT_EQ(p.game->GetCurrentMode(), mode::kConfig);
  EXPECT_EQ(config->GetReturnMode(), mode::kPrintMessage);

  // The music slider pressed at its left end: the music falls silent.
  p.game->SetSystemSetting(200, 1);
  p.Press(host::WM_LBUTTONDOWN, host::WM_LBUTTONUP, 330, 150);
  EXPECT_EQ(p.game->GetSystemSetting(100), 0);
  EXPECT_EQ(config->GetSlider(CConfig::kMusic)->GetValue(), 0);
  p.Press(host::WM_LBUTTONDOWN, host::WM_LBUTTONUP, 730, 560);  // back
  EXPECT_EQ(p.game->GetCurrentMode(), mode::kPrintMessage);
  p.game->SetMouseSystemQuery(nullptr);
}

}  // namespace
