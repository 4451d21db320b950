// The start of the game and the in-game menu through the game: the start
// mode, the logo's fades, the title's new game and load, the extras menu's
// disabled galleries, and the system menu's entries, its warning and its
// scene-replay form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "host/window_messages.h"
#include "screens/logo.h"
#include "screens/omake.h"
#include "screens/print_message.h"
#include "screens/system_menu.h"
#include "screens/title.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"
#include "ui/button_menu.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using testsupport::XtxFromPairs;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// "あい", "うえ": the story's messages.
const std::string kMessages[] = {"\x82\xA0\x82\xA2", "\x82\xA4\x82\xA6"};
constexpr uint32_t kLogoColour = 0x4080C0;

void WritePicture(const testsupport::TempGameFolder& folder, const std::string& path, int w, int h, uint32_t colour) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  dwq.pixels.assign(size_t(w * h), colour);
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write(path, testsupport::WriteDwq(dwq));
}

// A column of menu buttons 200 x 40 at x 300, one every 50 pixels from y 100.
Keys MenuKeys(const std::string& picture) {
  return {{"menu1button1PrintX", "300"}, {"menu1button1PrintY", "100"}, {"menu1button1SizeX", "200"},
          {"menu1Button1SizeY", "40"},   {"menu1button1SizeY", "40"},   {"menuNextX", "0"},
          {"menuNextY", "50"},           {"menu1button1ClickTime", "1"}, {"menu1button1Filename", picture}};
}
int MenuY(int column) { return 100 + column * 50 + 20; }

class StartScreens : public ::testing::Test {
 protected:
  void WriteFiles(const Keys& logoKeys, const Keys& systemMenuKeys = {}) {
    testsupport::WriteMinimalGameFiles(h.Folder());
    h.Folder().Write("init/nothing.xtx", "");  // on to the logo
    h.Folder().Write("init/logo.xtx", XtxFromPairs(logoKeys));
    h.Folder().Write("init/title.xtx", XtxFromPairs(MenuKeys("ta_menu")));
    Keys menu = MenuKeys("ta_menu");
    menu.insert(menu.end(), systemMenuKeys.begin(), systemMenuKeys.end());
    h.Folder().Write("init/SystemMenu.xtx", XtxFromPairs(menu));
    h.Folder().Write("init/omake.xtx", XtxFromPairs(MenuKeys("ta_menu")));
    WritePicture(h.Folder(), "dwq/sys/logo1.dwq", 800, 600, kLogoColour);
    WritePicture(h.Folder(), "dwq/sys/title_bg.dwq", 800, 600, 0x203040);
    WritePicture(h.Folder(), "dwq/sys/ta_menu.dwq", 800, 40, 0xE0E0E0);
    WritePicture(h.Folder(), "dwq/bg/bg001.dwq", 800, 600, 0x102030);
    h.Folder().MakeFolder("sav");
    ScriptAssembler a;
    a.CommandText(kCommandLayerPicture, 0, "bg001");
    for (int i = 0; i < 2; ++i) a.Message(kMessages[i], i + 1);
    h.Folder().Write("spt/sys.spt", a.Build());
  }
  void Start() {
    game = &h.Start({.systemFile = &systemFile});
    game->SetMouseSystemQuery(&mouse);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }
  void Frame(int x = 790, int y = 590) {
    mouse.MoveTo(x, y);
    h.RunFrames(1, 50);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Click(int x, int y, uint32_t down = host::WM_LBUTTONDOWN, uint32_t up = host::WM_LBUTTONUP) {
    testsupport::SendClick(game, mouse, x, y, down, up);
    h.RunFrames(1, 50);
  }
  void Key(int key) {
    testsupport::SendKey(game, key);
    Frame();
  }
  // Waits up to 60 frames for the mode.
  bool ReachMode(int32_t mode) {
    for (int i = 0; i < 60 && game->GetCurrentMode() != mode; ++i) Frame();
    return game->GetCurrentMode() == mode;
  }
  CPrintMessage* Messages() { return dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage)); }
  // From the title's new game to the first message.
  void ToStory() {
    ASSERT_TRUE(ReachMode(mode::kTitle));
    Frames(3);
    Click(400, MenuY(CTitle::kNewGame));
    ASSERT_TRUE(ReachMode(mode::kPrintMessage));
    Frames(20);
  }

  CSystemFile systemFile;
  GameHarness h;
  testsupport::FakeSystemMouse mouse;
  CGame* game = nullptr;
};

uint32_t Rgb(uint32_t p) { return p & 0xFFFFFF; }
// The colour part of a percentage blend of two colours, channel by channel.
int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

// The start mode gives way to the logo, which fades in from its colour over
// four frames, holds, fades out to its colour and gives way to the title.
TEST_F(StartScreens, TheLogoFadesInHoldsAndFadesOutThenTheTitleComes) {
  WriteFiles({{"logoNumber", "1"},          {"defaultFadeInTime", "4"},     {"defaultKeepTime", "3"},
              {"defaultFadeOutTime", "4"},  {"defaultFadeInColorR", "10"},  {"defaultFadeInColorG", "20"},
              {"defaultFadeInColorB", "30"}, {"defaultFadeOutColorR", "0"}, {"defaultFadeOutColorG", "0"},
              {"defaultFadeOutColorB", "0"}});
  Start();
  Frame();  // the start mode
  ASSERT_TRUE(ReachMode(mode::kLogo));
  // The pixel's green channel in each frame: from 20 toward the logo's 0x80.
  std::vector<int> greens;
  for (int i = 0; i < 12 && game->GetCurrentMode() == mode::kLogo; ++i) {
    Frame();
    greens.push_back(Channel(h.Pixel(10, 10), 8));
  }
  ASSERT_GE(greens.size(), 11u);
  const int logo = Channel(kLogoColour, 8);
  // In: 25 %, 50 %, 75 % of the way, then the logo itself.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(greens[size_t(k)], 20 + (logo - 20) * (k + 1) / 4, 1) << k;
  EXPECT_EQ(greens[3], logo);
  EXPECT_EQ(greens[5], logo);
  // Out: 75 %, 50 %, 25 % of the logo over black.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(greens[size_t(7 + k)], logo * (3 - k) / 4, 1) << k;
  EXPECT_TRUE(ReachMode(mode::kTitle));
  Frame();
  EXPECT_EQ(Rgb(h.Pixel(10, 10)), 0x203040u);
}

// A logo whose skip level is 2 cannot be clicked away in the first run; the
// title's new game reaches the first message.
TEST_F(StartScreens, ALogoSkipsByItsLevelAndTheTitleStartsANewGame) {
  WriteFiles({{"logoNumber", "1"}, {"useCustomSkipFlag", "1"}, {"skipOK1", "2"}, {"defaultKeepTime", "40"}});
  Start();
  Frame();
  ASSERT_TRUE(ReachMode(mode::kLogo));
  Frames(12);
  Click(400, 300);
  Frames(3);
  EXPECT_EQ(game->GetCurrentMode(), mode::kLogo);  // the play count is 0 until the title counts it
  ToStory();
  EXPECT_EQ(Messages()->GetLine(0), kMessages[0]);
  EXPECT_EQ(game->GetPlayCount(), 1);
  // In the next run the title has counted one play: a click skips the logo.
  game->SetMouseSystemQuery(nullptr);
  h.Stop();
  Start();
  Frame();
  ASSERT_TRUE(ReachMode(mode::kLogo));
  Frames(12);
  Click(400, 300);
  EXPECT_TRUE(ReachMode(mode::kTitle));
}

// The title's load opens the load screen with the title as its way back;
// the extras menu's buttons, whose screens the game makes, are enabled and
// open the music room and the two galleries.
TEST_F(StartScreens, TheTitleOpensTheLoadScreenAndTheExtrasMenuOpensWhatTheGameMakes) {
  WriteFiles({{"logoNumber", "1"}, {"defaultKeepTime", "1"}, {"defaultFadeInTime", "1"}, {"defaultFadeOutTime", "1"}});
  Start();
  ASSERT_TRUE(ReachMode(mode::kTitle));
  Frames(3);
  Click(400, MenuY(CTitle::kLoad));
  ASSERT_TRUE(ReachMode(mode::kLoad));
  EXPECT_EQ(game->GetModeClass(mode::kLoad)->GetReturnMode(), mode::kTitle);
  Click(5, 5, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);  // back
  ASSERT_TRUE(ReachMode(mode::kTitle));
  Frames(3);
  Click(400, MenuY(CTitle::kExtras));
  ASSERT_TRUE(ReachMode(mode::kOmake));
  Frames(3);
  CButtonMenu* menu = dynamic_cast<COmake*>(game->GetModeClass(mode::kOmake))->GetMenu();
  for (int32_t c : {COmake::kCG, COmake::kScenes, COmake::kMusic, COmake::kTitle})
    EXPECT_EQ(menu->GetButton(c, 0)->IsEnabled(), 1) << c;
  Click(400, MenuY(COmake::kTitle));
  ASSERT_TRUE(ReachMode(mode::kTitle));
  const int32_t columns[] = {COmake::kMusic, COmake::kCG, COmake::kScenes};
  const int32_t opened[] = {mode::kListenBgm, mode::kSelectCGChara, mode::kSelectSceneChara};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(opened[i]);
    Frames(3);
    Click(400, MenuY(CTitle::kExtras));
    ASSERT_TRUE(ReachMode(mode::kOmake));
    Frames(3);
    Click(400, MenuY(columns[i]));
    EXPECT_TRUE(ReachMode(opened[i]));
    game->SetNextMode(mode::kTitle);
    game->ChangeMode();
  }
}

class SystemMenuEntries : public StartScreens {
 protected:
  // The story at its first message, then the system menu by its key, taking input.
  void OpenMenu() {
    Key('M');
    ASSERT_TRUE(ReachMode(mode::kSystemMenu));
    Frames(40);
    menu = dynamic_cast<CSystemMenu*>(game->GetModeClass(mode::kSystemMenu));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->IsMenuActive(), 1);
  }
  CSystemMenu* menu = nullptr;
};

// Each entry leads where it should; the ways back to the game restore the
// story as it was.
TEST_F(SystemMenuEntries, EachEntryLeadsToItsScreenOrBackToTheStory) {
  struct Case {
    int32_t column;
    int32_t mode;  // where the entry leads
  };
  const Case cases[] = {{CSystemMenu::kSave, mode::kSave},       {CSystemMenu::kLoad, mode::kLoad},
                        {CSystemMenu::kConfig, mode::kConfig},   {CSystemMenu::kHistory, mode::kBackLog},
                        {CSystemMenu::kHideWindow, mode::kPrintMessage}, {CSystemMenu::kBack, mode::kPrintMessage}};
  WriteFiles({{"logoNumber", "1"}, {"defaultKeepTime", "1"}, {"defaultFadeInTime", "1"}, {"defaultFadeOutTime", "1"}},
             {{"warningPrintFlag", "0"}});
  Start();
  ToStory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    OpenMenu();
    EXPECT_EQ(menu->GetReturnMode(), mode::kPrintMessage);
    Click(400, MenuY(c.column));
    ASSERT_TRUE(ReachMode(c.mode));
    Frames(5);
    EXPECT_EQ(Messages()->GetLine(0), kMessages[0]);
    if (c.mode != mode::kPrintMessage) {
      Click(5, 5, host::WM_RBUTTONDOWN, host::WM_RBUTTONUP);
      ASSERT_TRUE(ReachMode(mode::kPrintMessage));
      Frames(5);
    }
    if (c.column == CSystemMenu::kHideWindow) {
      Click(400, 300);  // the first click shows the window again
      Frames(5);
    }
  }
  EXPECT_EQ(Messages()->GetLine(0), kMessages[0]);
  OpenMenu();
  // Auto: back in the story, which goes on by itself.
  Click(400, MenuY(CSystemMenu::kAuto));
  ASSERT_TRUE(ReachMode(mode::kPrintMessage));
  EXPECT_EQ(game->GetSystemSetting(6), 1);
  for (int i = 0; i < 200 && Messages()->GetLine(0) != kMessages[1]; ++i) Frame();
  EXPECT_EQ(Messages()->GetLine(0), kMessages[1]);
}

// "Title" asks first: cancel goes back to the game, OK to the title.
TEST_F(SystemMenuEntries, BackToTheTitleAsksFirst) {
  WriteFiles({{"logoNumber", "1"}, {"defaultKeepTime", "1"}, {"defaultFadeInTime", "1"}, {"defaultFadeOutTime", "1"}},
             {{"dialogOkPrintX", "20"}, {"dialogOkPrintY", "100"}, {"dialogOkSizeX", "60"}, {"dialogOkSizeY", "30"},
              {"dialogOkClickTime", "1"}, {"dialogOkFilename", "ta_menu"}, {"dialogCancelPrintX", "200"},
              {"dialogCancelPrintY", "100"}, {"dialogCancelSizeX", "60"}, {"dialogCancelSizeY", "30"},
              {"dialogCancelClickTime", "1"}, {"dialogCancelFilename", "ta_menu"}});
  Start();
  ToStory();
  OpenMenu();
  Click(400, MenuY(CSystemMenu::kTitle));
  Frames(2);
  ASSERT_EQ(menu->IsWarningOpen(), 1);
  Click(236 + 230, 160 + 115);  // cancel
  ASSERT_TRUE(ReachMode(mode::kPrintMessage));
  Frames(5);
  EXPECT_EQ(Messages()->GetLine(0), kMessages[0]);
  OpenMenu();
  Click(400, MenuY(CSystemMenu::kTitle));
  Frames(2);
  ASSERT_EQ(menu->IsWarningOpen(), 1);
  Click(236 + 50, 160 + 115);  // OK
  EXPECT_TRUE(ReachMode(mode::kTitle));
}

// In a scene replay the menu opened by its shortcuts (M, O, the middle
// button) has no saving or loading, and "title" goes back to the scene
// gallery without asking.
TEST_F(SystemMenuEntries, InASceneReplaySaveAndLoadAreDisabledAndTitleLeadsToTheGallery) {
  WriteFiles({{"logoNumber", "1"}, {"defaultKeepTime", "1"}, {"defaultFadeInTime", "1"}, {"defaultFadeOutTime", "1"}});
  for (const char* way : {"M", "O", "middle button"}) {
    SCOPED_TRACE(way);
    Start();
    ToStory();
    game->SetSceneReplayMode(1);
    if (way[1] == 0)
      Key(way[0]);
    else
      Click(400, 300, host::WM_MBUTTONDOWN, host::WM_MBUTTONUP);
    ASSERT_TRUE(ReachMode(mode::kSystemMenu));
    Frames(40);
    menu = dynamic_cast<CSystemMenu*>(game->GetModeClass(mode::kSystemMenu));
    EXPECT_EQ(menu->IsSceneMode(), 1);
    for (int32_t c : {CSystemMenu::kSave, CSystemMenu::kLoad}) {
      Click(400, MenuY(c));
      Frames(3);
      EXPECT_EQ(game->GetCurrentMode(), mode::kSystemMenu) << c;
    }
    Click(400, MenuY(CSystemMenu::kTitle));
    Frames(2);
    EXPECT_EQ(menu->IsWarningOpen(), 0);
    EXPECT_TRUE(ReachMode(mode::kSelectScene));
  }
}

// The menu's buttons answer their default keys, their key settings being
// the default 0: S saves, L loads, C configures, the up arrow opens the
// history.
TEST_F(SystemMenuEntries, TheButtonsAnswerTheirDefaultKeys) {
  WriteFiles({{"logoNumber", "1"}, {"defaultKeepTime", "1"}, {"defaultFadeInTime", "1"}, {"defaultFadeOutTime", "1"}});
  const std::pair<int, int32_t> keys[] = {
      {'S', mode::kSave}, {'L', mode::kLoad}, {'C', mode::kConfig}, {host::VK_UP, mode::kBackLog}};
  for (const auto& [key, screen] : keys) {
    SCOPED_TRACE(screen);
    Start();
    ToStory();
    OpenMenu();
    Key(key);
    EXPECT_TRUE(ReachMode(screen));
  }
}

}  // namespace
