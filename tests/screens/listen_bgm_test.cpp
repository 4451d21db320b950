// The music room through the headless game, heard through SDL's disk audio
// driver: a chosen piece plays, pause, resume, the slider and stop change
// what is heard; the end of a piece that does not repeat stops the room;
// unheard pieces are shown as such and refused; the column scrolls; the row
// cursor animates while a piece plays; the track and length digits; leaving
// puts the music volume back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/mode_table.h"
#include "graphics/picture.h"
#include "host/window_messages.h"
#include "screens/listen_bgm.h"
#include "sound/music_player.h"
#include "support/disk_audio.h"
#include "support/dwq_writer.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/player_input.h"
#include "support/sound_writer.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "sysdata/system_file.h"
#include "ui/slider.h"
#include "ui/two_state_button.h"

namespace {

using namespace testsupport;

// The transport buttons stand in a row at y = 500, 40 x 30 each.
constexpr int kButtonY = 505;
constexpr int kButtonX[CListenBGM::kButtons] = {105, 165, 225, 285, 345};
constexpr int kRowX = 76, kRowY = 199, kRowStep = 26;
constexpr uint32_t kCursorColour = 0x990000;
constexpr uint32_t kDigitColour = 0xD00000;

std::vector<uint8_t> Music(int milliseconds) {
  std::vector<uint8_t> file(64, 0);
  const auto ogg = EncodeOggVorbis(ToneSamples(2, 44100, milliseconds, 440), 2, 44100);
  file.insert(file.end(), ogg.begin(), ogg.end());
  return file;
}

void WritePicture(TempGameFolder& folder, const std::string& name, int w, int h, uint32_t (*colour)(int x, int y)) {
  DwqPicture dwq;
  dwq.width = w, dwq.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dwq.pixels.push_back(colour(x, y));
  dwq.mask.assign(size_t(w * h), 255);
  folder.Write("dwq/sys/" + name + ".dwq", WriteDwq(dwq));
}

class MusicRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMinimalGameFiles(h.Folder(), {{"directXVolumeFlag", "0"}});
    h.Folder().Write("spt/bgmlist.xtx", SoundNameTable({"long", "short"}));
    h.Folder().Write("wgq/long.wgq", Music(8000));
    h.Folder().Write("wgq/short.wgq", Music(500));
    // Five pieces, long and short by turns.
    h.Folder().Write("kel/listenbgmlist.xtx",
                     "\x82\x60,long,2,59,\x81\x48,0,0,0\r\n\x82\x61,short,0,0,\x81\x48,0,0,0\r\n"
                     "\x82\x62,long,1,5,\x81\x48,0,0,0\r\n\x82\x63,short,0,0,\x81\x48,0,0,0\r\n"
                     "\x82\x64,short,0,9,\x81\x48,0,0,0\r\n");
    WritePicture(h.Folder(), "bgm_bg", 800, 600, [](int x, int y) { return uint32_t((x * 31 + y * 17) & 0xFFFF); });
    WritePicture(h.Folder(), "ta_bgm_selc", 294, 27 * 3, [](int, int y) { return kCursorColour + uint32_t(y / 27); });
    WritePicture(h.Folder(), "ta_bgm_num1", 160, 22, [](int x, int) { return kDigitColour + uint32_t(x / 16); });
    WritePicture(h.Folder(), "ta_opt_bar", 338, 17, [](int, int) { return 0x00AA00u; });
    WritePicture(h.Folder(), "ta_backButton", 240, 30, [](int, int) { return 0x110000u; });
    // Look 1 of each button in one colour, look 2 in another.
    WritePicture(h.Folder(), "look1", 160, 30, [](int, int) { return 0x330000u; });
    WritePicture(h.Folder(), "look2", 160, 30, [](int, int) { return 0x440000u; });
    path = h.Folder().Root() + "/mix.raw";
    audio.emplace(path);
  }
  void TearDown() override {
    if (game) game->SetMouseSystemQuery(nullptr);
  }

  void Open(std::vector<std::pair<std::string, std::string>> keys = {}) {
    const char* const prefixes[] = {"rew", "play", "ff", "pause", "stop"};
    for (int b = 0; b < CListenBGM::kButtons; ++b) {
      const std::string p = prefixes[b];
      keys.insert(keys.end(), {{p + "1PrintX", std::to_string(kButtonX[b] - 5)}, {p + "1PrintY", "500"},
                               {p + "1SizeX", "40"}, {p + "1SizeY", "30"}, {p + "1ClickTime", "1"},
                               {p + "1Filename", "look1"}, {p + "2Filename", "look2"}});
    }
    keys.insert(keys.end(), {{"musicPrintNumber", "3"}, {"musicFadeOutTime", "0"}, {"cursorAnimeType", "1"},
                             {"cursorAnimePattern", "3"}, {"backPrintX", "700"}, {"backPrintY", "540"},
                             {"backSizeX", "60"}, {"backSizeY", "30"}, {"backClickTime", "1"}});
    h.Folder().Write("init/ListenBGM.xtx", XtxFromPairs(keys));
    // The extras menu the room returns to plays no music of its own here.
    h.Folder().Write("init/omake.xtx", XtxFromPairs({{"bgmNumber", "0"}}));
    GameStart start;
    start.systemFile = &file;
    game = &h.Start(start);
    game->SetMouseSystemQuery(&mouse);
    game->SetSystemSetting(100, 100);
    room = dynamic_cast<CListenBGM*>(game->GetModeClass(mode::kListenBgm));
    ASSERT_NE(room, nullptr) << "the game makes the music room";
    game->SetNextMode(mode::kListenBgm);
    game->ChangeMode();
    Frame(790, 590);
  }

  void Frame(int x, int y) {
    mouse.MoveTo(x, y);
    h.RunFrames(1);
  }
  // A click and the frames until a button's short click time has passed.
  void Click(int x, int y) {
    testsupport::SendClick(game, mouse, x, y);
    h.RunFrames(1);
    Frame(x, y);
    Frame(x, y);
    Frame(790, 590);
  }
  void Press(int button) { Click(kButtonX[button], kButtonY); }
  void ClickRow(int row) { Click(kRowX + 10, kRowY + row * kRowStep + 5); }
  // Frames with real time between them, as the game runs, until the output
  // has played that long.
  void Run(int milliseconds) {
    ASSERT_TRUE(WaitForDiskAudio(path, milliseconds, [this] { Frame(790, 590); }));
  }
  void DragSlider(int x) {
    mouse.held.insert(host::VK_LBUTTON);
    mouse.MoveTo(x, 470);
    game->WindowProc(nullptr, host::WM_LBUTTONDOWN, 0, host::MakeLParam(x, 470));
    h.RunFrames(1);
    mouse.held.clear();
    game->WindowProc(nullptr, host::WM_LBUTTONUP, 0, host::MakeLParam(x, 470));
    Frame(x, 470);
  }
  int32_t Look(int button) { return room->GetButton(button)->GetState(); }
  uint32_t Background(int x, int y) { return game->GetBackgroundPicture()->GetPixels()[y * 800 + x]; }

  GameHarness h;
  FakeSystemMouse mouse;
  CSystemFile file;
  CGame* game = nullptr;
  CListenBGM* room = nullptr;
  std::string path;
  std::optional<DiskAudioCapture> audio;  // back to the dummy driver before the harness goes
};

TEST_F(MusicRoom, ThePlayerHearsPlayPauseResumeTheSliderAndStop) {
  Open();
  ASSERT_NE(game->GetMusicPlayer(), nullptr) << "the disk driver opened no output";
  ClickRow(0);
  ASSERT_EQ(room->GetPlayState(), CListenBGM::kPlaying);
  EXPECT_EQ(Look(CListenBGM::kPlay), 1);
  EXPECT_EQ(Look(CListenBGM::kStop), 0);
  Run(900);
  Press(CListenBGM::kPause);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kPaused);
  EXPECT_EQ(Look(CListenBGM::kPause), 1);
  Run(900);
  Press(CListenBGM::kPause);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kPlaying);
  Run(900);
  DragSlider(53 + 169);  // half way: volume 90 of 80..100, 10 dB down
  EXPECT_EQ(room->GetVolume(), 90);
  Run(900);
  Press(CListenBGM::kStop);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kStopped);
  EXPECT_EQ(Look(CListenBGM::kStop), 1);
  Run(900);
  h.Stop();
  game = nullptr;

  // Loud, silent, loud, a third as loud, silent: each phase at least two
  // windows long, windows between the phases passed over.
  std::string phases;
  char run = 0;
  int length = 0;
  // The left side in each 100 ms window.
  for (const StereoLevel& window : DiskAudioEnvelope(path, 4410)) {
    const double rms = window.left;
    const char c = rms > 9000 ? 'L' : rms > 3000 && rms < 4500 ? 'M' : rms < 30 ? 'S' : 0;
    length = c == run ? length + 1 : 1;
    run = c;
    if (c && length == 2 && (phases.empty() || phases.back() != c)) phases += c;
  }
  if (!phases.empty() && phases.front() == 'S') phases.erase(0, 1);
  EXPECT_EQ(phases, "LSLMS");
}

TEST_F(MusicRoom, EachChangeOfThePlayStateGoesToTheScriptVariables) {
  Open();
  const int32_t modeVariable = SpecialVariableNumber("listenbgmmode");
  const int32_t numberVariable = SpecialVariableNumber("listenbgmnumber");
  struct Step {
    void (CListenBGM::*action)();
    int32_t mode, number;
  } steps[] = {{&CListenBGM::Next, 1, 2},        {&CListenBGM::TogglePause, 2, 2},
               {&CListenBGM::TogglePause, 1, 2}, {&CListenBGM::Stop, 0, 2},
               {&CListenBGM::Previous, 1, 1},    {&CListenBGM::Stop, 0, 1}};
  for (const Step& s : steps) {
    (room->*s.action)();
    EXPECT_EQ(game->GetVariable(modeVariable), s.mode);
    EXPECT_EQ(game->GetVariable(numberVariable), s.number) << "the last piece started, counted from 1";
  }
}

TEST_F(MusicRoom, TheEndOfAPieceStopsTheRoomUnlessItRepeats) {
  struct Case {
    const char* loop;
    int32_t state, playLook, stopLook;
  } cases[] = {{"0", CListenBGM::kStopped, 0, 1}, {"1", CListenBGM::kPlaying, 1, 0}};
  for (const Case& c : cases) {
    Open({{"bgmLoopFlag", c.loop}});
    ClickRow(1);  // the half-second piece
    ASSERT_EQ(room->GetPlayState(), CListenBGM::kPlaying);
    Run(2500);
    EXPECT_EQ(room->GetPlayState(), c.state) << "loop " << c.loop;
    EXPECT_EQ(Look(CListenBGM::kPlay), c.playLook) << "loop " << c.loop;
    EXPECT_EQ(Look(CListenBGM::kStop), c.stopLook) << "loop " << c.loop;
  }
}

TEST_F(MusicRoom, APieceThatCannotBeOpenedStopsAtTheNextFrame) {
  h.Folder().Write("kel/listenbgmlist.xtx", "\x82\x60,nothere,0,9,\x81\x48,0,0,0\r\n");
  Open({{"checklisten", "1"}});
  EXPECT_EQ(room->IsHeard(0), 1) << "a piece outside the music list can always be played";
  room->PlaySelected();
  EXPECT_EQ(room->GetPlayingEntry(), 0);
  Run(100);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kStopped);
  EXPECT_EQ(room->GetPlayingEntry(), -1);
}

TEST_F(MusicRoom, UnheardPiecesAreShownAsSuchAndCannotBePlayed) {
  file.CountMusicPlay(0);  // "long" was heard in the game, "short" not
  Open({{"checklisten", "1"}});
  EXPECT_EQ(room->IsHeard(0), 1);
  EXPECT_EQ(room->IsHeard(1), 0);
  // The unheard row is drawn in the unheard colour, the heard one in white.
  auto count = [&](int row, uint32_t colour) {
    int n = 0;
    for (int y = kRowY + row * kRowStep; y < kRowY + row * kRowStep + 27; ++y)
      for (int x = kRowX; x < kRowX + 294; ++x) n += h.Pixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(1, 0x808080), 0);
  EXPECT_EQ(count(1, 0xFFFFFF), 0);
  EXPECT_GT(count(2, 0xFFFFFF), 0);

  ClickRow(1);
  EXPECT_EQ(room->GetSelected(), 1);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kStopped) << "an unheard piece is refused";
  Press(CListenBGM::kRewind);
  EXPECT_EQ(room->GetPlayingEntry(), 0);
  // Fast forward passes over the unheard piece; past the last heard one it
  // selects the next entry without playing it, and the piece plays on.
  Press(CListenBGM::kFastForward);
  EXPECT_EQ(room->GetSelected(), 2);
  EXPECT_EQ(room->GetPlayingEntry(), 2);
  Press(CListenBGM::kFastForward);
  EXPECT_EQ(room->GetSelected(), 3);
  EXPECT_EQ(room->GetPlayingEntry(), 2);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kPlaying);
}

TEST_F(MusicRoom, TheColumnScrollsToTheSelection) {
  Open();
  struct Step {
    int button;
    int32_t selected, top;
  } steps[] = {{CListenBGM::kFastForward, 1, 0}, {CListenBGM::kFastForward, 2, 0},
               {CListenBGM::kFastForward, 3, 1}, {CListenBGM::kFastForward, 4, 2},
               {CListenBGM::kFastForward, 4, 2}, {CListenBGM::kRewind, 3, 2},
               {CListenBGM::kRewind, 2, 2},      {CListenBGM::kRewind, 1, 1}};
  for (const Step& s : steps) {
    Press(s.button);
    EXPECT_EQ(room->GetSelected(), s.selected);
    EXPECT_EQ(room->GetTopRow(), s.top);
    EXPECT_EQ(room->GetPlayingEntry(), s.selected) << "rewind and fast forward play";
  }
  // Row 0 now shows entry 1; a click on row 2 plays entry 3.
  ClickRow(2);
  EXPECT_EQ(room->GetPlayingEntry(), 3);
  // Rows are one row step high: the pixel below the step is the next row.
  EXPECT_EQ(room->HitTestRow(kRowX, kRowY + kRowStep - 1), 0);
  EXPECT_EQ(room->HitTestRow(kRowX, kRowY + kRowStep), 1);
  EXPECT_EQ(room->HitTestRow(kRowX + 294, kRowY), -1);
  EXPECT_EQ(room->HitTestRow(kRowX, kRowY + 3 * kRowStep), -1);
}

TEST_F(MusicRoom, TheRowCursorAnimatesWhileAPiecePlays) {
  Open();
  // The cursor's left edge is never under the centred name.
  auto frame = [&] { return int(h.Pixel(kRowX + 1, kRowY + 1) - kCursorColour); };
  std::vector<int> stopped, playing;
  for (int i = 0; i < 3; ++i) Frame(790, 590), stopped.push_back(frame());
  EXPECT_EQ(stopped, (std::vector<int>{0, 0, 0}));
  ClickRow(0);
  for (int i = 0; i < 4; ++i) Frame(790, 590), playing.push_back(frame());
  // One pattern a frame, looping over three.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(playing[size_t(i)], (playing[size_t(i - 1)] + 1) % 3) << i;
  Press(CListenBGM::kPause);
  const int held = frame();
  Frame(790, 590);
  EXPECT_EQ(frame(), held) << "the cursor stands while paused";
}

TEST_F(MusicRoom, TheTrackAndLengthOfTheSelectedOrPlayingPiece) {
  Open();
  // Right-aligned in two cells of 16: a one-digit number is in the second cell.
  auto digit = [&](int x, int y, int cell) { return int(h.Pixel(x + cell * 16 + 1, y + 1) - kDigitColour); };
  EXPECT_EQ(digit(162, 101, 1), 1);
  EXPECT_EQ(digit(276, 101, 1), 3) << "2:59 and the added second make 3:00";
  EXPECT_EQ(digit(334, 101, 1), 0);
  EXPECT_EQ(h.Pixel(162 + 1, 102), Background(163, 102)) << "no leading zero";
  ClickRow(2);
  EXPECT_EQ(digit(162, 101, 1), 3);
  EXPECT_EQ(digit(276, 101, 1), 1);
  EXPECT_EQ(digit(334, 101, 1), 6);
}

TEST_F(MusicRoom, LeavingStopsTheMusicAndPutsTheVolumeBack) {
  Open();
  ClickRow(0);
  DragSlider(53);
  EXPECT_EQ(room->GetVolume(), 80);
  Click(705, 545);
  Run(100);
  EXPECT_EQ(game->GetCurrentMode(), mode::kOmake);
  EXPECT_EQ(game->GetSystemSetting(100), 100);
  Run(1000);  // the room's stop fades out over the player's default half second
  EXPECT_EQ(game->GetMusicPlayer()->IsPlaying(), 0);
}

TEST_F(MusicRoom, LayoutAndVolumeKeysAtTheirExtremesKeepTheRoomWorking) {
  const char* const keys[] = {"volumeMin", "volumeMax", "musicPrintNumber", "messageFontSize", "fontSizeX",
                              "fontNextX", "cursorAnimePattern", "cursorAnimeSpeed", "cursorAnimeType",
                              "cursorPrintX", "cursorSizeY", "cursorNextX", "cursorNextY", "trackPrintX",
                              "volumePrintX", "volumeSizeX", "musicNamePrintX"};
  for (const char* value : {"0", "-1", "2147483647", "-2147483648"}) {
    std::vector<std::pair<std::string, std::string>> extreme;
    for (const char* key : keys) extreme.emplace_back(key, value);
    Open(extreme);
    ClickRow(0);
    Press(CListenBGM::kFastForward);
    DragSlider(300);
    EXPECT_GE(room->GetVolume(), 0) << value;
    EXPECT_LE(room->GetVolume(), 100) << value;
    EXPECT_EQ(game->GetCurrentMode(), mode::kListenBgm) << value;
  }
}

TEST_F(MusicRoom, AnEmptyListDrawsNoRowAndPlaysNothing) {
  h.Folder().Write("kel/listenbgmlist.xtx", "");
  Open();
  EXPECT_EQ(room->GetEntryCount(), 0);
  for (int b : {CListenBGM::kPlay, CListenBGM::kFastForward, CListenBGM::kRewind}) Press(b);
  ClickRow(0);
  EXPECT_EQ(room->GetPlayState(), CListenBGM::kStopped);
  EXPECT_EQ(h.Pixel(kRowX + 1, kRowY + 1), Background(kRowX + 1, kRowY + 1));
  EXPECT_EQ(h.Pixel(162 + 17, 102), Background(162 + 17, 102)) << "no track number";
}

}  // namespace
