// The mode base: its fades as numbers frame by frame, its settings readers,
// its own controls and the decoding of button result words.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"
#include "host/window_messages.h"
#include "platform/direct_draw_display.h"
#include "recording_game.h"
#include "support/dwq_writer.h"
#include "ui/mouse_state.h"
#include "support/game_harness.h"
#include "ui/button_result.h"
#include "ui/mouse_state.h"
#include "ui/page_control.h"
#include "ui/picture_pool.h"
#include "ui/up_down_buttons.h"
#include "support/table_writer.h"

using coretest::Log;
using coretest::RecordingGame;
using coretest::StubScreen;
using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

// A screen that reads the base's keys from init\stub.xtx, as a screen's
// constructor does.
class SettingsScreen : public StubScreen {
 public:
  SettingsScreen(CCommonGame* game, Log* log) : StubScreen(game, "stub", log) {
    LoadSettings("stub", 64);
    LoadEnterExitVoiceSettings();
    LoadDialogVoiceSettings();
    LoadFadeSettings();
    LoadMusicSettings();
    LoadBackScriptSettings();
    ReadMustAllPrintFlag();
  }
};

class ModeBase : public ::testing::Test {
 protected:
  SettingsScreen* Start(std::vector<std::pair<std::string, std::string>> keys,
                        std::vector<std::pair<std::string, std::string>> gameKeys = {}) {
    WriteMinimalGameFiles(h.Folder(), gameKeys);
    h.Folder().Write("init/stub.xtx", XtxFromPairs(keys));
    game = &h.Start<RecordingGame>();
    auto* s = new SettingsScreen(game, &game->log);
    game->SetModeClass(60, s);
    return s;
  }
  GameHarness h;
  RecordingGame* game = nullptr;
};

}  // namespace

TEST_F(ModeBase, ColourFadeInShowsTenPercentMoreEachFrame) {
  SettingsScreen* s = Start({{"enterFadeInType", "-1"}, {"enterFadeInTime", "10"}});
  s->Enter();
  std::vector<int32_t> percents, results;
  for (int i = 0; i < 11; ++i) {
    results.push_back(s->FrameCalc());
    percents.push_back(s->GetFadeState() == kFadeEntering ? s->EnterFadePercent() : -1);
  }
  EXPECT_EQ(percents, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, -1}));
  EXPECT_EQ(results.back(), -1);  // the calc itself runs from the eleventh frame
  EXPECT_EQ(game->log.back(), "stub.calc");
}

TEST_F(ModeBase, AClickOfThisScreenEndsItsFadeAndTheButtonsAnswerForTheFrame) {
  SettingsScreen* s = Start({{"enterFadeInType", "-1"}, {"enterFadeInTime", "10"}});
  // A click that came before the screen was entered does not count in it.
  game->WindowProc(nullptr, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0);
  game->PollMouse();
  EXPECT_EQ(s->CheckMouseButton(0), 1);
  s->Enter();
  EXPECT_EQ(s->CheckMouseButton(0), 0);
  EXPECT_EQ(s->FrameCalc(), -1);
  EXPECT_EQ(s->GetFadeState(), kFadeEntering);
  EXPECT_EQ(s->EnterFadePercent(), 10);
  game->GetMouseState()->EndFrame();
  game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, 0);
  game->WindowProc(nullptr, host::WM_RBUTTONDOWN, host::MK_RBUTTON, 0);
  game->PollMouse();
  EXPECT_EQ(s->CheckMouseButton(0), 0);
  EXPECT_EQ(s->CheckMouseButton(1), 1);
  EXPECT_EQ(s->CheckMouseButton(2), 1);  // any other number asks for the right button
  // The click ends the fade in this frame; the next frame runs the screen's calc.
  EXPECT_EQ(s->FrameCalc(), -1);
  game->log.clear();
  s->FrameCalc();
  EXPECT_EQ(s->GetFadeState(), kFadeNone);
  EXPECT_EQ(game->log.back(), "stub.calc");
}

TEST_F(ModeBase, TheColourFadeBlendsTheScreenFromTheFadeColourToTheNewScreen) {
  Start({{"enterFadeInType", "-1"}, {"enterFadeInTime", "4"}, {"enterFadeInColorR", "200"}});
  game->SetNextMode(60);
  game->ChangeMode();  // the screen prints nothing: the new screen is black
  std::vector<uint32_t> red;
  for (int i = 0; i < 4; ++i) {
    h.RunFrames(1);
    red.push_back((h.Pixel(400, 300) >> 16) & 0xFF);
  }
  EXPECT_GT(red[0], 100u);
  EXPECT_LT(red[0], 200u);
  EXPECT_GT(red[0], red[1]);
  EXPECT_GT(red[1], red[2]);
  EXPECT_EQ(red[3], 0u);
  EXPECT_EQ(h.Pixel(400, 300) & 0xFFFF, 0u);
}

TEST_F(ModeBase, ColourFadeOutRunsTenFramesAndTheLastCalcReturnsTheNextMode) {
  SettingsScreen* s = Start({{"exitFadeOutType", "-1"}, {"exitFadeOutTime", "10"}});
  s->Enter();
  EXPECT_EQ(s->EndMode(4), -1);
  std::vector<int32_t> percents, results;
  for (int i = 0; i < 10; ++i) {
    results.push_back(s->FrameCalc());
    percents.push_back(s->ExitFadePercent());
    EXPECT_EQ(s->GetFadeState(), kFadeLeaving);
  }
  EXPECT_EQ(percents, (std::vector<int32_t>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
  EXPECT_EQ(results, (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, -1, -1, -1, 4}));
  EXPECT_EQ(s->GetFinishFlag(), 1);
}

TEST_F(ModeBase, OddFadeTimesStayInRange) {
  struct Case {
    const char* time;
    std::vector<int32_t> enter;
  } cases[] = {{"1", {100}}, {"2", {50, 100}}, {"3", {33, 66, 100}}};
  for (const Case& c : cases) {
    GameHarness local;
    WriteMinimalGameFiles(local.Folder());
    local.Folder().Write("init/stub.xtx", XtxFromPairs({{"enterFadeInType", "-1"}, {"enterFadeInTime", c.time}}));
    auto& g = local.Start<RecordingGame>();
    auto* s = new SettingsScreen(&g, &g.log);
    g.SetModeClass(60, s);
    s->Enter();
    std::vector<int32_t> got;
    while (s->FrameCalc() == -1 && s->GetFadeState() == kFadeEntering) got.push_back(s->EnterFadePercent());
    EXPECT_EQ(got, c.enter) << c.time;
  }
  // A time of 0 or less makes no fade frames at all.
  SettingsScreen* s = Start({{"enterFadeInType", "-1"}, {"enterFadeInTime", "-5"}});
  s->Enter();
  s->FrameCalc();
  EXPECT_EQ(s->GetFadeState(), kFadeNone);
}

TEST_F(ModeBase, ThePatternFadeStepsThroughItsTransition) {
  SettingsScreen* s = Start({{"enterFadeInType", "4"}, {"enterFadeInTime", "3"}});
  s->Enter();
  game->log.clear();
  for (int i = 0; i < 3; ++i) {
    s->FrameCalc();
    s->FramePrint();
  }
  EXPECT_EQ(game->log, (Log{"transition 1/3 pattern 3", "transition 2/3 pattern 3", "transition 3/3 pattern 3"}));
}

namespace {

constexpr int kSmallWidth = 160, kSmallHeight = 120;
constexpr size_t kPixels = size_t(kSmallWidth) * kSmallHeight;
constexpr size_t kAllPixels = size_t(kSmallWidth) * (kSmallHeight + kScreenSpareRows);
constexpr uint32_t kOld = 0x102030, kNew = 0x405060;

// A screen whose print paints the whole screen, and the spare rows below it
// as drawing code may.
class PaintingScreen : public SettingsScreen {
 public:
  using SettingsScreen::SettingsScreen;
  int32_t Print() override {
    std::fill_n(GetScreenPixels(), kAllPixels, kNew);
    return -1;
  }
};

}  // namespace

// The new screen's print for its enter fade goes into the enter fade picture
// only: the screen and the display's texture, which holds the screen after
// full frames and is what the window is drawn from, keep the old screen
// until the fade's first frame draws.
TEST(ModeBaseEnter, TheEnterScreenIsTakenWithoutStayingOnTheScreen) {
  GameHarness h;
  WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({{"gameMouseCreateFlag", "0"}}, {1, 27}));
  h.Folder().Write("init/stub.xtx", XtxFromPairs({{"enterFadeInType", "1"}, {"enterFadeInTime", "4"}}));
  // The game's own frame, which moves the screen into the texture.
  CGame& game = h.Start({.width = kSmallWidth, .height = kSmallHeight, .window = true});
  Log log;
  auto* s = new PaintingScreen(&game, &log);
  game.SetModeClass(60, s);
  std::fill_n(GetScreenPixels(), kAllPixels, kOld);
  RequestFullUpdate();
  h.RunFrames(1);
  CDirectDrawDisplay& display = *game.GetDisplay();
  ASSERT_EQ(display.Lock(), 1);
  const bool inTexture = display.GetLockedPixels() == GetScreenPixels();
  display.Unlock();
  ASSERT_TRUE(inTexture) << "a full frame moves the screen into the texture";

  game.SetNextMode(60);
  game.ChangeMode();
  ASSERT_EQ(s->GetEnterFadeCounter(), 4);
  const uint32_t* screen = GetScreenPixels();
  EXPECT_EQ(std::count(screen, screen + kPixels, kOld), std::ptrdiff_t(kPixels));
  const std::vector<uint32_t> texture = h.ShownPixels();
  ASSERT_EQ(texture.size(), kPixels);
  EXPECT_EQ(std::count_if(texture.begin(), texture.end(), [](uint32_t p) { return (p & 0xFFFFFF) == kOld; }),
            std::ptrdiff_t(kPixels));
  const uint32_t* entered = game.GetFadePicture(1)->GetPixels();
  EXPECT_EQ(std::count(entered, entered + kPixels, kNew), std::ptrdiff_t(kPixels));
}

TEST_F(ModeBase, TheSpecialExitFadeAppliesOnlyTowardItsMode) {
  for (const char* special : {"title", "TITLE", "4"}) {
    GameHarness local;
    WriteMinimalGameFiles(local.Folder());
    local.Folder().Write("init/stub.xtx", XtxFromPairs({{"exitFadeOutType", "-1"},
                                                        {"exitFadeOutTime", "2"},
                                                        {"exitFadeOutSpecialMode", special},
                                                        {"exitFadeOutTypeSpecial", "3"},
                                                        {"exitFadeOutTimeSpecial", "4"}}));
    auto& g = local.Start<RecordingGame>();
    auto* s = new SettingsScreen(&g, &g.log);
    g.SetModeClass(60, s);
    EXPECT_EQ(s->GetFadeSettings().specialExitMode, 4) << special;
    s->Enter();
    s->EndMode(4);
    g.log.clear();
    int frames = 0;
    while (s->FrameCalc() == -1) {
      s->FramePrint();
      ++frames;
    }
    s->FramePrint();
    EXPECT_EQ(frames, 3) << special;
    EXPECT_EQ(g.log, (Log{"transition 1/3 pattern 2", "transition 2/3 pattern 2", "transition 3/3 pattern 2",
                          "transition 3/3 pattern 2"}))
        << special;
    // Toward another mode the normal colour fade of two frames runs.
    s->Enter();
    s->EndMode(13);
    EXPECT_EQ(s->GetExitFadeCounter(), 2);
  }
}

TEST_F(ModeBase, SettingsModeKeysTakeNamesOrPositiveNumbers) {
  struct Case {
    const char* value;
    int found;
    int32_t mode;
  } cases[] = {{"printmessage", 1, 10}, {"10", 1, 10},  {"PrintMessage", 1, 10}, {"minigame", 1, 40},
               {"0", 0, -7},            {"-3", 0, -7},  {"abc", 0, -7},          {"150", 1, 150},
               {"chartmap", 0, -7},     {"51", 1, 51}};
  for (const Case& c : cases) {
    GameHarness local;
    WriteMinimalGameFiles(local.Folder());
    local.Folder().Write("init/stub.xtx", XtxFromPairs({{"modeKey", c.value}}));
    auto& g = local.Start<RecordingGame>();
    SettingsScreen s(&g, &g.log);
    int32_t mode = -7;
    EXPECT_EQ(s.GetSettingMode("modeKey", &mode), c.found) << c.value;
    EXPECT_EQ(mode, c.mode) << c.value;
    EXPECT_EQ(s.GetSettingMode("missingKey", &mode), 0);
  }
}

TEST_F(ModeBase, ReadersKeepTheirDefaultsAndReadDependentKeysOnlyWhenSwitchedOn) {
  SettingsScreen* off = Start({{"enterVoiceWaitTime", "3"}, {"exitFadeOutTime", "30"}, {"backScriptName", "bs"},
                               {"bgmNumber", "0"}},
                              {{"defaultMusicFadeInTime", "7"}});
  EXPECT_EQ(off->GetVoiceSettings().enterWait, 20);
  EXPECT_EQ(off->GetFadeSettings().exitTime, 10);
  EXPECT_EQ(off->GetFadeSettings().fillExitScreen, 0);
  EXPECT_EQ(off->GetFadeSettings().createExitScreen, 1);
  EXPECT_EQ(off->GetFadeSettings().specialExitMode, -2);
  EXPECT_EQ(off->GetBackScriptSettings().name, "");
  EXPECT_EQ(off->GetMusicSettings().fadeIn, 7);
  h.Stop();  // one game at a time: the screen buffer is the program's one

  GameHarness local;
  WriteMinimalGameFiles(local.Folder());
  local.Folder().Write("init/stub.xtx", XtxFromPairs({{"enterExitVoiceFlag", "1"},
                                                      {"dialogVoiceFlag", "1"},
                                                      {"exitFadeOutType", "2"},
                                                      {"backScriptFlag", "1"},
                                                      {"backScriptName", "bs01"}}));
  auto& g = local.Start<RecordingGame>();
  SettingsScreen on(&g, &g.log);
  EXPECT_EQ(on.GetVoiceSettings().enterWait, 20);
  EXPECT_EQ(on.GetVoiceSettings().exitWait, 5);
  EXPECT_EQ(on.GetVoiceSettings().dialogWait, 10);
  EXPECT_EQ(on.GetFadeSettings().fillExitScreen, 1);
  EXPECT_EQ(on.GetBackScriptSettings().name, "bs01");
  EXPECT_EQ(on.GetBackScriptSettings().loop, 1);
  EXPECT_EQ(on.GetMusicSettings().fadeIn, 0);
}

TEST_F(ModeBase, EntryMusicStartsUnlessItIsAlreadyPlaying) {
  SettingsScreen* s = Start({{"bgmNumber", "5"}, {"bgmLoop", "2"}});
  game->SetPlayingMusic(4);
  s->Enter();
  EXPECT_EQ(game->log, (Log{"stub.enter", "stub.init"}));
  game->SetPlayingMusic(1);
  game->log.clear();
  s->Enter();
  EXPECT_EQ(game->log, (Log{"stub.enter", "stub.init", "music 4 loop 2"}));

  SettingsScreen* restart = Start({{"bgmNumber", "5"}, {"bgmRestartFlag", "1"}});
  game->SetPlayingMusic(4);
  restart->Enter();
  EXPECT_EQ(game->log, (Log{"stub.enter", "stub.init", "stopMusic", "music 4 loop 0"}));
}

TEST_F(ModeBase, ButtonResultsDecodeToTheDecidedValueAndPlayTheirSound) {
  SettingsScreen* s = Start({});
  struct Case {
    uint32_t result;
    int32_t value;
    const char* sound;
  } cases[] = {
      {0xFFFFFFFFu, -1, nullptr},               // nothing
      {0xF0000085u, 5, nullptr},                // decided, value 5
      {0xF0000005u, -1, nullptr},               // decided without the value bit
      {0xF8000085u, -1, nullptr},               // clicked
      {0xF0008385u, 5, "sound 2 type 0"},       // with sound 3
      {0xF0608385u, 5, "sound 2 type 3"},       // volume type 3
      {0xFD008085u, -1, nullptr},               // sound bit with sound number 0
      {0xFB008100u, -1, "sound 0 type 0"},      // entered, sound 1
      {0xF00000FFu, 127, nullptr},
  };
  for (const Case& c : cases) {
    game->log.clear();
    EXPECT_EQ(s->DecodeButtonResult(int32_t(c.result)), c.value) << std::hex << c.result;
    EXPECT_EQ(s->DecodeButtonResult2(int32_t(c.result)), c.value) << std::hex << c.result;
    const size_t sounds = c.sound ? 2 : 0;
    ASSERT_EQ(game->log.size(), sounds) << std::hex << c.result;
    if (c.sound) {
      EXPECT_EQ(game->log[0], c.sound);
    }
  }
}

namespace {

// A screen that builds the base's controls as a paged screen's constructor does.
class ControlsScreen : public StubScreen {
 public:
  ControlsScreen(CCommonGame* game, Log* log) : StubScreen(game, "stub", log) {
    LoadSettings("stub", 64);
    LoadBackScriptSettings();
    CreateBackButton();
    CreateUpDownButtons();
    CreateButtonHandler();
    PlaceBackButton();
    PlaceUpDownButtons();
  }
  using CCommonGeneral::backgroundFileName_;
  using CCommonGeneral::PlaySoundSetting;
};

void WriteSolidPicture(testsupport::TempGameFolder& folder, const std::string& name, int w, int h, uint32_t rgb) {
  testsupport::DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  dwq.pixels.assign(size_t(w * h), rgb);
  folder.Write("dwq/sys/" + name + ".dwq", testsupport::WriteDwq(dwq));
}

}  // namespace

TEST_F(ModeBase, OwnControlsAreBuiltPlacedAndGivenTheirPictures) {
  WriteSolidPicture(h.Folder(), "ta_backButton", 8, 8, 0x102030);
  WriteSolidPicture(h.Folder(), "my_up", 6, 6, 0x405060);
  WriteSolidPicture(h.Folder(), "ta_downButton", 4, 4, 0x708090);
  WriteSolidPicture(h.Folder(), "bg_stub", 800, 600, 0x0000FF);
  WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("init/stub.xtx", XtxFromPairs({{"backPrintX", "700"},
                                                  {"backPrintY", "550"},
                                                  {"upPrintX", "10"},
                                                  {"downPrintY", "40"},
                                                  {"UpFileName", "my_up"}}));
  game = &h.Start<RecordingGame>();
  auto* s = new ControlsScreen(game, &game->log);
  game->SetModeClass(60, s);

  CButton* back = s->GetBackButtonInUse();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPosition().x, 700);
  EXPECT_EQ(back->GetPosition().y, 550);
  EXPECT_EQ(back->GetPicture(), GetPoolPicture(0));
  CUpDownButtons* pair = s->GetUpDownButtonsInUse();
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetButton(CUpDownButtons::kUp)->GetPosition().x, 10);
  EXPECT_EQ(pair->GetButton(CUpDownButtons::kDown)->GetPosition().y, 40);
  EXPECT_EQ(pair->GetButtonPicture(CUpDownButtons::kDown), GetPoolPicture(2));
  ASSERT_NE(s->GetButtonHandler(), nullptr);

  s->ReloadBackButtonPicture();
  s->ReloadUpDownButtonPictures();
  EXPECT_EQ(GetPoolPicture(0)->GetWidth(), 8);
  EXPECT_EQ(GetPoolPicture(1)->GetWidth(), 6);
  EXPECT_EQ(GetPoolPicture(2)->GetWidth(), 4);
  s->backgroundFileName_ = "bg_stub";
  s->LoadBackgroundPicture();
  EXPECT_EQ(game->GetBackgroundPicture()->GetPixels()[0] & 0xFFFFFF, 0x0000FFu);

  // The right mouse button presses the own back button: back decides 0.
  CMouseState& mouse = *game->GetMouseState();
  mouse.SetButton(CMouseState::kRight, 1);
  EXPECT_EQ(GetButtonResultCode(s->GetButtonHandler()->Calc(game->GetInputState())), kButtonClicked);
  mouse.EndFrame();
  int32_t decided = -1;
  for (int i = 0; i < 20 && decided == -1; ++i) decided = s->DecodeButtonResult(s->GetButtonHandler()->Calc(game->GetInputState()));
  EXPECT_EQ(decided, 0);
}

TEST_F(ModeBase, OtherButtonTypesTakeTheGamesControlsOrNone) {
  ControlsScreen* s = nullptr;
  WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("init/stub.xtx", XtxFromPairs({{"backButtonType", "2"}, {"updownButtonType", "1"}}));
  game = &h.Start<RecordingGame>();
  s = new ControlsScreen(game, &game->log);
  game->SetModeClass(60, s);
  EXPECT_EQ(s->GetBackButtonInUse(), nullptr);
  EXPECT_EQ(s->GetUpDownButtonsInUse(), nullptr);  // the shared pair only goes with the shared back button
  EXPECT_EQ(s->GetButtonHandler()->Calc(game->GetInputState()), -1);
  s->ReloadBackButtonPicture();  // nothing to load into
}

TEST_F(ModeBase, ButtonSoundsComeFromTheButtonsRecord) {
  WriteMinimalGameFiles(h.Folder());
  h.Folder().Write("init/stub.xtx", XtxFromPairs({{"backClickSound", "3"},
                                                  {"backBadSound", "4"},
                                                  {"backEnterSound", "5"},
                                                  {"backExitSound", "0"},
                                                  {"backVolumeType", "2"}}));
  game = &h.Start<RecordingGame>();
  auto* s = new ControlsScreen(game, &game->log);
  game->SetModeClass(60, s);
  const CButtonSettings* record = s->GetBackButtonInUse()->GetSettings();
  ASSERT_NE(record, nullptr);
  struct Case {
    uint32_t result;
    const char* sound;
  } cases[] = {
      {0xFFFFFFFFu, nullptr},          {0xF8000000u, "sound 2 type 2"}, {0xFA000000u, "sound 3 type 2"},
      {0xFB000000u, "sound 4 type 2"}, {0xFC000000u, nullptr},          {0xFD000007u, "sound 6 type 2"},
      {0xFD008900u, "sound 8 type 2"}, {0xF0000080u, nullptr},
  };
  for (const Case& c : cases) {
    game->log.clear();
    s->PlayButtonSound(record, int32_t(c.result));
    ASSERT_EQ(game->log.size(), c.sound ? 1u : 0u) << std::hex << c.result;
    if (c.sound) {
      EXPECT_EQ(game->log[0], c.sound) << std::hex << c.result;
    }
  }
  game->log.clear();
  s->PlaySoundSetting(-1);
  s->PlaySoundSetting(0);
  s->PlaySoundSetting(2);
  EXPECT_EQ(game->log, (Log{"sound 1 type 0"}));
}
