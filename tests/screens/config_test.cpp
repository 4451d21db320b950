// The configuration screen through the headless game: the volume mappings
// and the voice-sample index; sliders, switches, menus, radios and checks
// clicked and dragged with the mouse change the system settings, which the
// system file keeps over a restart; a switched-off row is dimmed and ignores
// drags; the custom voice map cuts voices; the voice-button count is held to
// the system file's voice switches; F12 updates the screen menu; the message
// window sample cycles its designs; pages; and the samples are heard at the
// volume set (SDL's disk audio driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/display_factory.h"
#include "core/mode_table.h"
#include "graphics/picture.h"
#include "host/window_messages.h"
#include "platform/direct_draw_display.h"
#include "screens/config.h"
#include "support/disk_audio.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/sound_writer.h"
#include "support/table_writer.h"
#include "sysdata/system_file.h"
#include "ui/menu.h"
#include "ui/slider.h"
#include "ui/two_state_button.h"

namespace {

using namespace testsupport;
using Keys = std::vector<std::pair<std::string, std::string>>;

// The rows' sliders stand at x 100..300, y 100 + 40 r; their switches at x 40.
constexpr int kSliderX = 100, kSliderW = 200, kRowY = 100, kRowStep = 40, kSwitchX = 40;
// The background has no green and the bar nothing but green, so the green byte alone shows how
// strongly a bar is drawn.
constexpr uint32_t kBackground = 0x000020, kBar = 0x00C000;
// The order must match the row numbers of CConfig: Open places the name at index r on line r, and
// Drag and ClickSwitch work out their y from the CConfig number.
constexpr const char* kRows[CConfig::kRows] = {"messageSpeed", "music", "sound", "voice", "movie", "soundvoice"};

// Takes the bare name, as the tables give it, and adds the folder and extension itself.
void WritePicture(TempGameFolder& folder, const std::string& name, int w, int h, uint32_t colour) {
  DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  dwq.pixels.assign(size_t(w * h), colour);
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write("dwq/sys/" + name + ".dwq", WriteDwq(dwq));
}

// Stands in for the real displays, so that a switch to full screen is only noted down. The list
// keeps every request in order, which lets a test check both the value and that no extra change
// was made.
class FakeDisplays : public DisplayFactory {
 public:
  std::unique_ptr<CDirectDrawDisplay> CreateDisplay(host::Window*, int32_t width, int32_t height) override {
    return std::make_unique<CDirectDrawDisplay>(nullptr, width, height);
  }
  int ChangeScreenMode(host::Window*, int fullScreen) override {
    changes.push_back(fullScreen);
    return 0;
  }
  std::vector<int> changes;
};

class ConfigScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMinimalGameFiles(h.Folder(), {{"directXVolumeFlag", "0"}});
    // A character's number is its line counted from 0, so aa is 1, bb is 2 and cc is 3. The voice
    // tests rely on these numbers.
    h.Folder().Write("spt/charaname.xtx", "narrator,narrator\r\naa,aa\r\nbb,bb\r\ncc,cc\r\n");
    WritePicture(h.Folder(), "bg_config", 800, 600, kBackground);
    WritePicture(h.Folder(), "bg_second", 800, 600, 0x200000);
    WritePicture(h.Folder(), "ta_opt_bar", kSliderW, 20, kBar);
    // The switch and menu pictures are four times as wide as their buttons, 160 for 40 and 200 for
    // 50, and in one colour throughout, so the pointer's position does not alter the colour a test
    // reads.
    WritePicture(h.Folder(), "off", 160, 20, 0x400000);
    WritePicture(h.Folder(), "on", 160, 20, 0x800000);
    WritePicture(h.Folder(), "plain", 200, 30, 0x004000);
    WritePicture(h.Folder(), "chosen", 200, 30, 0x008000);
  }
  // The mouse and the displays are destroyed before the harness, so the game must drop both
  // pointers first. A test that stops the harness for good sets game to null to skip this.
  void TearDown() override {
    if (game) {
      game->SetMouseSystemQuery(nullptr);
      game->SetDisplayFactory(nullptr);
    }
  }

  // The rows with their switches, the three menus at x 400 (entries 50 x 30)
  // and the back button, then the test's own keys (the first of a key wins).
  void Open(Keys keys = {}) {
    for (int r = 0; r < CConfig::kRows; ++r) {
      const std::string n = kRows[r];
      // These defaults go in behind the test's own keys. As the first of a key wins, a test
      // overrides one simply by passing it to Open.
      keys.insert(keys.end(), {{n + "VolumePrintX", std::to_string(kSliderX)},
                               {n + "VolumePrintY", std::to_string(kRowY + r * kRowStep)},
                               {n + "ButtonPrintX", std::to_string(kSwitchX)},
                               {n + "Button1SizeX", "40"}, {n + "Button1SizeY", "20"}, {n + "Button1ClickTime", "1"},
                               {n + "Button1Filename", "off"}, {n + "Button2Filename", "on"}});
    }
    const char* const menus[3] = {"screen", "skip", "auto"};
    for (int m = 0; m < 3; ++m) {
      const std::string p = menus[m];
      // The menus stand at y 400, 440 and 480. Only the first entry gets a position; the second
      // follows to its right at x 450..499, which is why the tests click it at 470.
      keys.insert(keys.end(), {{p + "1Button1PrintX", "400"}, {p + "1Button1PrintY", std::to_string(400 + 40 * m)},
                               {p + "1Button1SizeX", "50"}, {p + "1Button1SizeY", "30"},
                               {p + "1Button1ClickTime", "1"}, {p + "1Button1Filename", "plain"},
                               {p + "1Button2Filename", "chosen"}, {p + "2Button1Filename", "plain"},
                               {p + "2Button2Filename", "chosen"}});
    }
    keys.insert(keys.end(), {{"volumeSizeX", std::to_string(kSliderW)}, {"volumeSizeY", "20"},
                             {"backPrintX", "700"}, {"backPrintY", "540"}, {"backSizeX", "60"},
                             {"backSizeY", "30"}, {"backClickTime", "1"}});
    // The table has to be in the folder before Start, since the game is made from the folder's
    // files.
    h.Folder().Write("init/Config.xtx", XtxFromPairs(keys));
    Start();
    // The system file object outlives each game in a test, so the window setting is put back
    // before the screen opens and the screen menu begins on entry 0.
    game->SetSystemSetting(4, 0);
    config = dynamic_cast<CConfig*>(game->GetModeClass(mode::kConfig));
    // A fatal assertion in a helper leaves only the helper. The test that called Open goes on,
    // with config null.
    ASSERT_NE(config, nullptr) << "the game makes the configuration screen";
    game->SetReturnModeOf(mode::kConfig, mode::kTitle);
    game->SetNextMode(mode::kConfig);
    game->ChangeMode();
    // The first frame runs with the pointer in the bottom right corner, beyond the back button's
    // 700..759 by 540..569, so nothing is pointed at.
    Frame(790, 590);
  }
  // Without an argument the game uses the fixture's own system file; the restart test passes the
  // one it loaded from disk. A new game knows neither fake, so both are set after each start.
  void Start(CSystemFile* systemFile = nullptr) {
    GameStart start;
    start.systemFile = systemFile ? systemFile : &file;
    game = &h.Start(start);
    game->SetMouseSystemQuery(&mouse);
    game->SetDisplayFactory(&displays);
  }

  void Frame(int x, int y) {
    mouse.MoveTo(x, y);
    h.RunFrames(1);
  }
  // A click and the frames until a button's one-frame click time has passed.
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
    Frame(x, y);
    Frame(x, y);
    // The pointer is parked in the corner again, so that later pixel reads do not catch a button
    // being pointed at.
    Frame(790, 590);
  }
  // Presses on a row's slider at one point, drags to another and lets go there.
  void Drag(int row, int fromX, int toX) {
    // Ten pixels down is the middle of the 20-high bar: row 2 gives 100 + 2 * 40 + 10 = 190.
    const int y = kRowY + row * kRowStep + 10;
    // The button is reported twice, as held by the fake mouse and as a message, and both must
    // agree. The frame at toX runs while it is still held, so the move counts as a drag; the hold
    // ends before the release message and the last frame.
    mouse.held.insert(host::VK_LBUTTON);
    mouse.MoveTo(fromX, y);
    game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(fromX, y));
    h.RunFrames(1);
    Frame(toX, y);
    mouse.held.clear();
    game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(toX, y));
    Frame(toX, y);
  }
  // No key gives the switches a y of their own, so this relies on a switch standing level with its
  // slider. The point is the middle of the 40 x 20 button.
  void ClickSwitch(int row) { Click(kSwitchX + 20, kRowY + row * kRowStep + 10); }
  // Drops the top byte, so that the result can be compared with the plain colours above.
  uint32_t Pixel(int x, int y) { return h.Pixel(x, y) & 0xFFFFFF; }

  GameHarness h;
  FakeSystemMouse mouse;
  FakeDisplays displays;
  // Loading into a second object proves that the values come from the written file and not from
  // memory left over from the first game.
  CSystemFile file, restarted;
  CGame* game = nullptr;
  CConfig* config = nullptr;
};

// Both ways are linear between min and max: 90 in 80..100 is 10 * 100 / 20 = 50, and slider 33
// gives 80 + 33 * 20 / 100 = 86 with the fraction dropped. Volumes outside the range are held to
// its ends, an empty range such as 50..50 gives 0, and a reversed one, 100..0, runs downwards.
TEST(ConfigMappings, SliderPositionsStoredVolumesAndVoiceSamples) {
  struct Volume {
    int32_t stored, min, max, slider;
  } volumes[] = {{90, 80, 100, 50}, {60, 80, 100, 0}, {100, 80, 100, 100}, {85, 80, 100, 25},
                 {37, 0, 100, 37},  {50, 50, 50, 0},  {120, 0, 100, 100}};
  for (const Volume& v : volumes)
    EXPECT_EQ(CConfig::SliderOfVolume(v.stored, v.min, v.max), v.slider) << v.stored << " in " << v.min << ".." << v.max;
  struct Slider {
    int32_t slider, min, max, stored;
  } sliders[] = {{50, 80, 100, 90}, {0, 80, 100, 80}, {100, 80, 100, 100}, {33, 80, 100, 86}, {50, 0, 100, 50},
                 {100, 100, 0, 0}};
  for (const Slider& s : sliders)
    EXPECT_EQ(CConfig::VolumeOfSlider(s.slider, s.min, s.max), s.stored) << s.slider << " in " << s.min << ".." << s.max;
  // Position 0 has sample 0 to itself. From 1 on, the values fit 1 + (s - 1) / 11 in whole
  // numbers: 11 gives 1, 12 gives 2 and 100 gives 10.
  const int32_t samples[][2] = {{0, 0}, {1, 1}, {11, 1}, {12, 2}, {56, 6}, {99, 9}, {100, 10}};
  for (const auto& s : samples) EXPECT_EQ(CConfig::VoiceSampleOfSlider(s[0]), s[1]) << s[0];
}

TEST_F(ConfigScreen, DraggedSlidersStoreTheSettingsThatTheSystemFileKeeps) {
  Open({{"volumeMin", "80"}, {"volumeMax", "100"}});
  // A row that is switched off ignores drags, so the switches are turned on first.
  for (int32_t n = 200; n <= 204; ++n) game->SetSystemSetting(n, 1);
  Drag(CConfig::kMusic, kSliderX + 20, kSliderX + kSliderW / 2);  // half way: 90 of 80..100
  Drag(CConfig::kSound, kSliderX + kSliderW, kSliderX - 50);      // past the left end: 80
  // The speed slider holds a step, not a percentage: three quarters of the way along is stored as
  // 3, and its value after the restart is 3 as well.
  Drag(CConfig::kSpeed, kSliderX + 10, kSliderX + kSliderW * 3 / 4);
  EXPECT_EQ(game->GetSystemSetting(100), 90);
  EXPECT_EQ(game->GetSystemSetting(101), 80);
  EXPECT_EQ(game->GetSystemSetting(105), 3);
  game->SaveSystemFile();
  h.Stop();

  ASSERT_TRUE(restarted.Load(0)) << "the system file was written";
  Start(&restarted);
  EXPECT_EQ(game->GetSystemSetting(100), 90);
  EXPECT_EQ(game->GetSystemSetting(101), 80);
  EXPECT_EQ(game->GetSystemSetting(105), 3);
  // The old screen went with the old game, so the pointer must be fetched again before it is used.
  config = dynamic_cast<CConfig*>(game->GetModeClass(mode::kConfig));
  game->SetNextMode(mode::kConfig);
  game->ChangeMode();
  Frame(790, 590);
  EXPECT_EQ(config->GetSlider(CConfig::kMusic)->GetValue(), 50) << "the slider shows the kept volume";
  EXPECT_EQ(config->GetSlider(CConfig::kSpeed)->GetValue(), 3);
}

TEST_F(ConfigScreen, ASwitchedOffRowIsDimmedAndIgnoresDrags) {
  Open({{"volumeMin", "0"}, {"volumeMax", "100"}});
  game->SetSystemSetting(201, 1);
  game->SetSystemSetting(101, 100);
  // The screen is entered again so that its switches and sliders start from the settings just
  // made.
  game->SetNextMode(mode::kConfig);
  game->ChangeMode();
  Frame(790, 590);
  EXPECT_EQ(config->GetRowButton(CConfig::kSound)->GetState(), 1);
  const int y = kRowY + CConfig::kSound * kRowStep + 10;
  EXPECT_EQ(Pixel(kSliderX + 100, y), kBar) << "the full bar in its own colour";
  ClickSwitch(CConfig::kSound);
  EXPECT_EQ(game->GetSystemSetting(201), 0);
  EXPECT_EQ(config->GetRowButton(CConfig::kSound)->GetState(), 0);
  const uint32_t dimmed = Pixel(kSliderX + 100, y);
  EXPECT_NE(dimmed, kBar);
  // Half of the bar's green 0xC0 is 0x60, and the background adds none. The bounds leave room for
  // rounding on either side.
  EXPECT_GT(dimmed >> 8 & 0xFF, 0x40u) << "the bar is drawn at half strength";
  EXPECT_LT(dimmed >> 8 & 0xFF, 0x80u);
  Drag(CConfig::kSound, kSliderX + 10, kSliderX + 20);
  EXPECT_EQ(game->GetSystemSetting(101), 100) << "a switched-off row ignores drags";
  ClickSwitch(CConfig::kSound);
  EXPECT_EQ(game->GetSystemSetting(201), 1);
  Drag(CConfig::kSound, kSliderX + 10, kSliderX + 20);
  // The drag ends 20 pixels along a 200-pixel slider, which is 10 in 0..100. The same drag changed
  // nothing while the row was off.
  EXPECT_EQ(game->GetSystemSetting(101), 10);
}

TEST_F(ConfigScreen, TheMenusChangeTheScreenSkipAndAutoSettings) {
  Open();
  Click(470, 415);  // the screen menu's second entry: full screen
  EXPECT_EQ(game->GetSystemSetting(4), 1);
  EXPECT_EQ(displays.changes, (std::vector<int>{1}));
  Click(470, 455);  // skip: every message
  Click(470, 495);  // auto on
  EXPECT_EQ(game->GetSystemSetting(2), 1);
  EXPECT_EQ(game->GetSystemSetting(6), 1);
  Click(420, 415);  // back to the window
  EXPECT_EQ(game->GetSystemSetting(4), 0);
  // The whole list is compared, so a second request for the same mode would fail the test as well.
  EXPECT_EQ(displays.changes, (std::vector<int>{1, 0}));
  EXPECT_EQ(config->GetModeMenu(CConfig::kScreenMenu)->GetSelected(), 0);
}

TEST_F(ConfigScreen, F12WhileTheScreenIsOpenUpdatesTheScreenMenu) {
  Open();
  CMenu& menu = *config->GetModeMenu(CConfig::kScreenMenu);
  ASSERT_EQ(menu.GetSelected(), 0);
  game->WindowProc(nullptr, host::WM_KEYDOWN, host::VK_F12, 0);
  // The menu was not clicked; it takes up the changed setting when the next frame runs.
  Frame(790, 590);
  EXPECT_EQ(game->GetSystemSetting(4), 1);
  EXPECT_EQ(menu.GetSelected(), 1);
  EXPECT_EQ(menu.GetPicture(1, 0)->GetPixels()[0] & 0xFFFFFF, 0x008000u) << "the entry shows its selected look";
  EXPECT_EQ(menu.GetPicture(0, 0)->GetPixels()[0] & 0xFFFFFF, 0x004000u);
  EXPECT_EQ(Pixel(460, 410), 0x008000u);
  // Alt+Enter arrives as a system key message and switches back in the same way as F12 switched
  // over.
  game->WindowProc(nullptr, host::WM_SYSKEYDOWN, host::VK_RETURN, 0);
  Frame(790, 590);
  EXPECT_EQ(game->GetSystemSetting(4), 0);
  EXPECT_EQ(menu.GetSelected(), 0);
}

TEST_F(ConfigScreen, TheCustomVoiceMapCutsEveryCharacterOfAButton) {
  // Button 1: character 1; button 2: characters 2 and 3.
  Open({{"voiceCutButtonNumber", "2"}, {"voiceCutButtonCustomFlag", "1"}, {"voiceOffNumberByButton2", "2"},
        {"voice1Button1PrintX", "500"}, {"voice1Button1PrintY", "100"}, {"voice1Button1SizeX", "40"},
        {"voice1Button1SizeY", "20"}, {"voice1Button1ClickTime", "1"}, {"voice1Button1Filename", "off"},
        {"voice1Button2Filename", "on"}, {"voice2Button1PrintX", "500"}, {"voice2Button1PrintY", "140"}});
  // Button numbers count from 1 here. Character 3 shares button 2, while character 4, beyond the
  // custom map, and the narrator, 0, keep their own numbers.
  const int32_t buttons[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {0, 0}};
  for (const auto& b : buttons) EXPECT_EQ(config->GetVoiceButtonOfCharacter(b[0]), b[1]) << "character " << b[0];
  EXPECT_EQ(config->GetVoiceButton(1)->GetState(), 1) << "voices start on";
  // The second button has only a position. The click at (520, 150) lands on it because it takes
  // the first one's 40 x 20 size. GetVoiceButton and IsVoiceOn count from 0, so it is number 1
  // there.
  Click(520, 150);
  EXPECT_EQ(config->GetVoiceButton(1)->GetState(), 0);
  EXPECT_EQ(game->IsVoiceOn(1), 0);
  EXPECT_EQ(game->IsVoiceCut("bb0001"), 1);
  EXPECT_EQ(game->IsVoiceCut("cc0001"), 1);
  EXPECT_EQ(game->IsVoiceCut("aa0001"), 0);
  Click(520, 150);
  EXPECT_EQ(game->IsVoiceCut("cc0001"), 0);
}

TEST_F(ConfigScreen, TheVoiceButtonsAreHeldToTheSystemFilesVoiceSwitches) {
  struct Case {
    const char* number;
    const char* flag;
    int32_t buttons;
  } cases[] = {{"0", "1", 0}, {"3", "1", 3}, {"64", "1", 64}, {"65", "1", 64}, {"1000", "1", 64}, {"-5", "1", 0}};
  // 64 and 65 stand on either side of the limit, and a negative number gives no buttons. Each case
  // opens a new game with its own table.
  for (const Case& c : cases) {
    Open({{"voiceCutButtonNumber", c.number}, {"voiceCutButtonFlag", c.flag}});
    EXPECT_EQ(config->GetVoiceButtonCount(), c.buttons) << c.number;
  }
}

TEST_F(ConfigScreen, RadiosAndChecksKeepTheirSettingsAndTheMaskDisablesThem) {
  Open({{"expRadioNumber", "2"}, {"exp1Radio1Button1PrintX", "500"}, {"exp1Radio1Button1PrintY", "300"},
        {"exp1Radio1Button1SizeX", "50"}, {"exp1Radio1Button1SizeY", "30"}, {"exp1Radio1Button1ClickTime", "1"},
        {"exp1Radio1Button1Filename", "plain"},
        {"exp2Radio1Button1PrintX", "500"}, {"exp2Radio1Button1PrintY", "340"}, {"exp2Radio1Button1SizeX", "50"},
        {"exp2Radio1Button1SizeY", "30"}, {"exp2Radio1Button1ClickTime", "1"},
        {"exp2Radio1Button1Filename", "plain"},
        {"expCheckNumber", "1"}, {"exp1Check1PrintX", "500"}, {"exp1Check1PrintY", "380"},
        {"exp1Check1SizeX", "40"}, {"exp1Check1SizeY", "20"}, {"exp1Check1ClickTime", "1"},
        {"exp1Check1Filename", "off"}, {"exp1Check2Filename", "on"}});
  game->SetSystemSetting(301, 0);
  // Bit 1 of the mask disables the second radio.
  game->SystemCommand(0x33330053, 2, nullptr);
  // The screen is entered again after the mask and the setting have changed. Each radio's second
  // entry lies to the right of its first, at x 550..599.
  game->SetNextMode(mode::kConfig);
  game->ChangeMode();
  Frame(790, 590);
  Click(570, 315);  // radio 1, entry 2
  Click(570, 355);  // radio 2, entry 2: disabled
  Click(520, 390);  // the check
  // Radio n, counted from 0, stores its chosen entry in setting 300 + n, also from 0, and the
  // checks begin at 400. The masked radio keeps the 0 set above.
  EXPECT_EQ(game->GetSystemSetting(300), 1);
  EXPECT_EQ(game->GetSystemSetting(301), 0);
  EXPECT_EQ(game->GetSystemSetting(400), 1);
  EXPECT_EQ(config->GetCheck(0)->GetState(), 1);
  Click(520, 390);
  EXPECT_EQ(game->GetSystemSetting(400), 0);
}

TEST_F(ConfigScreen, AClickOnTheWindowSampleCyclesItsDesigns) {
  h.Folder().Write("init/messageWindow.xtx",
                   XtxFromPairs({{"windowNumberConfig", "3"}, {"filenameWindow1", "plain"},
                                 {"filenameWindow2", "chosen"}, {"filenameWindow3", "on"}, {"printX", "100"},
                                 {"printY", "500"}, {"sizeX", "200"}, {"sizeY", "30"}}));
  // The sample stands at (100 + 400, 500 + 20) and covers 500..699 by 520..549, so it does not
  // overlap the window's own place at 100..299 by 500..529.
  Open({{"windowPrintDeltaX", "400"}, {"windowPrintDeltaY", "20"}});
  ASSERT_EQ(game->GetMessageWindowConfigCount(), 3);
  EXPECT_NE(Pixel(550, 530), kBackground) << "the sample at the window's place moved by the deltas";
  for (int32_t expected : {1, 2, 0}) {
    Click(550, 530);
    EXPECT_EQ(game->GetMessageWindowConfigNumber(), expected);
  }
  Click(150, 510);  // the window's own place is not the sample's
  EXPECT_EQ(game->GetMessageWindowConfigNumber(), 0);
}

TEST_F(ConfigScreen, ThePageControlShowsOnePageAtATime) {
  WritePicture(h.Folder(), "ta_upButton", 120, 30, 0x202020);
  WritePicture(h.Folder(), "ta_downButton", 120, 30, 0x202020);
  // Page numbers in the keys count from 1 and GetPage counts from 0, so the sound row on page 2
  // shows when GetPage gives 1.
  Open({{"BackFileName", "plain"}, {"modePageMax", "2"}, {"filenameBG2", "bg_second"}, {"soundVolumePrintPage", "2"},
        {"upPrintX", "600"}, {"upPrintY", "540"}, {"downPrintX", "640"}, {"downPrintY", "540"},
        {"upSizeX", "30"}, {"upSizeY", "30"}, {"upClickTime", "1"}});
  ASSERT_EQ(config->GetPageMode(), 1);
  game->SetSystemSetting(201, 1);
  game->SetSystemSetting(101, 90);
  Drag(CConfig::kSound, kSliderX + 10, kSliderX + 20);
  EXPECT_EQ(game->GetSystemSetting(101), 90) << "the row is on the second page";
  Click(650, 550);
  EXPECT_EQ(config->GetPage(), 1);
  EXPECT_EQ(Pixel(5, 5), 0x200000u) << "the second page's background";
  Drag(CConfig::kSound, kSliderX + 10, kSliderX + 20);
  // No volume range is set in this test, so only the change is checked and not an exact value.
  EXPECT_NE(game->GetSystemSetting(101), 90);
  Click(720, 550);  // back
  EXPECT_EQ(game->GetCurrentMode(), mode::kTitle);
}

TEST_F(ConfigScreen, TheSamplesAreHeardAtTheVolumeSet) {
  // The capture must exist before Open, because the game opens its sound output when it starts.
  const DiskAudioCapture audio(h.Folder().Root() + "/mix.raw");
  h.Folder().Write("kel/configSe.xtx", "tone,0\r\n");
  h.Folder().Write("vaw/sys/tone.vaw", ToneVaw(400, 440, 2, 44100));
  Open({{"extSeFlag", "1"}, {"soundSeNumber", "1"}, {"volumeMin", "0"}, {"volumeMax", "100"}});
  game->SetSystemSetting(201, 1);
  // Frames, until the output has played that long.
  const auto wait = [&](int milliseconds) {
    ASSERT_TRUE(WaitForDiskAudio(audio.Path(), milliseconds, [&] { Frame(790, 590); }));
  };
  // Pressing and letting go at one point is enough to set the volume and play the sample. The wait
  // outlasts the sample, so silence separates it from the next one.
  Drag(CConfig::kSound, kSliderX + kSliderW, kSliderX + kSliderW);  // volume 100
  wait(800);
  Drag(CConfig::kSound, kSliderX + kSliderW * 80 / 100, kSliderX + kSliderW * 80 / 100);  // 80: 20 dB down
  wait(800);
  // The game is stopped before the recording is read, so that nothing more is written to it. The
  // null pointer keeps TearDown away from the game that is gone.
  h.Stop();
  game = nullptr;
  // The loudest window of each sample: the second a tenth of the first.
  std::vector<double> peaks;
  bool inside = false;
  // The left side in each 50 ms window.
  for (const StereoLevel& window : DiskAudioEnvelope(audio.Path(), 2205)) {
    const double rms = window.left;
    // A window above 100 that follows a quiet one begins a new sample; further loud windows only
    // raise that sample's peak. A silent gap is therefore needed to count two.
    if (rms > 100 && !inside) peaks.push_back(0);
    inside = rms > 100;
    if (inside) peaks.back() = std::max(peaks.back(), rms);
  }
  // This has to be fatal, since the next line reads both peaks. A drag that played its sample
  // twice with a gap between would fail here too.
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[1] / peaks[0], 0.1, 0.02);
}

}  // namespace
