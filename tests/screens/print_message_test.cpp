// The message screen on a headless game: typing at each speed, clicks that
// complete the text and end the wait, the auto mode, the skip against the
// read flags, the script's forced speed, hiding the window, the history by
// wheel and the two frame-count waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mode_table.h"
#include "core/script_codes.h"
#include "effects/effect_facade.h"
#include "effects/effect_layer.h"
#include "host/window_messages.h"
#include "message_game.h"
#include "screens/print_message.h"
#include "support/game_harness.h"
#include "support/table_writer.h"

using screenstest::MessageGame;
using testsupport::GameHarness;
using testsupport::WriteMinimalGameFiles;
using testsupport::XtxFromPairs;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// n full-width characters ("あ").
std::string Kana(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\x82\xA0";
  return s;
}
// A speaker line of three full-width characters ("あいう").
const std::string kSpeaker = "\x82\xA0\x82\xA2\x82\xA4";

struct Input {
  bool left = false, right = false, wheelUp = false;
  int key = 0;
};

class PrintMessageTest : public ::testing::Test {
 protected:
  // Makes the game and the screen; Enter starts the screen as the mode change does.
  void Start(const Keys& keys = {}) {
    WriteMinimalGameFiles(h.Folder(), {{"noScriptFlag", "1"}});
    h.Folder().Write("init/PrintMessage.xtx", XtxFromPairs(keys));
    game = &h.Start<MessageGame>();
    screen = dynamic_cast<CPrintMessage*>(game->GetModeClass(mode::kPrintMessage));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(game->GetMessageScreen(), screen);
  }
  void Enter(int32_t speedIndex = 4) {
    game->SetSystemSetting(105, speedIndex);
    game->SetNextMode(mode::kPrintMessage);
    game->ChangeMode();
  }
  void Show(const std::string& text, int32_t id = 1, int32_t kind = kMessageWithWindow) {
    game->SystemCommand(kind, id, text.c_str());
  }
  void Frame(Input in = {}, int32_t elapsed = 50) {
    CMouseState& m = game->mouse;
    if (in.left) m.SetButton(CMouseState::kLeft, 1);
    if (in.right) m.SetButton(CMouseState::kRight, 1);
    if (in.wheelUp) m.SetWheel(1);
    if (in.key) game->WindowProc(nullptr, host::WM_KEYDOWN, host::WPARAM(in.key), 0);
    h.RunFrames(1, elapsed);
    m.SetButton(CMouseState::kLeft, 0);
    m.SetButton(CMouseState::kRight, 0);
    m.SetWheel(0);
    m.EndFrame();
  }
  // Frames until the screen resumes the script (at most limit), counted from 1; 0 for none.
  int FramesUntilResume(int limit, int32_t elapsed = 50) {
    for (int f = 1; f <= limit; ++f) {
      Frame({}, elapsed);
      if (game->resumes > 0) return f;
    }
    return 0;
  }

  GameHarness h;
  MessageGame* game = nullptr;
  CPrintMessage* screen = nullptr;
};

TEST_F(PrintMessageTest, RevealsCharactersAtEachSpeed) {
  struct Case {
    int32_t speedIndex, elapsed;
    std::vector<int32_t> shown;  // cells of the message line after each frame
  };
  const Case cases[] = {
      {0, 30, {0, 1, 1, 2, 3}},        // 20 a second: 0, 1, 0, 1, 1 new characters
      {1, 50, {2, 4, 6, 8, 10}},       // 40 a second
      {2, 50, {3, 6, 9, 12, 15}},      // 60 a second
      {3, 50, {6, 12, 18, 20, 20}},    // 120 a second, the line has 20
      {4, 50, {20, 20, 20, 20, 20}},   // 10000 a second: the whole line at once
  };
  for (const Case& c : cases) {
    Start();
    Enter(c.speedIndex);
    Show(kSpeaker + "\r\n" + Kana(20));
    for (size_t f = 0; f < c.shown.size(); ++f) {
      Frame({}, c.elapsed);
      EXPECT_EQ(screen->GetShownCells(1), c.shown[f]) << c.speedIndex << " frame " << f;
      EXPECT_EQ(screen->GetTyping(), c.shown[f] < 20 ? 1 : 0) << c.speedIndex << " frame " << f;
    }
    EXPECT_EQ(screen->GetShownCells(0), 0);  // the speaker line is not typed
    EXPECT_EQ(game->resumes, 0);
  }
}

TEST_F(PrintMessageTest, ClickOrEnterCompletesTheTextAndTheNextEndsTheWait) {
  for (const Input press : {Input{.left = true}, Input{.key = host::VK_RETURN}}) {
    Start();
    Enter(0);
    Show(kSpeaker + "\r\n" + Kana(10) + "\r\n" + Kana(8), 7);
    Frame();
    Frame();
    EXPECT_EQ(screen->GetShownCells(1), 2);
    Frame(press);
    EXPECT_EQ(screen->GetTyping(), 0);
    EXPECT_EQ(screen->GetShownCells(1), 10);
    EXPECT_EQ(screen->GetShownCells(2), 8);
    EXPECT_EQ(game->resumes, 0);
    EXPECT_EQ(game->IsMessageRead(7, -1), 0);
    Frame();
    Frame();
    EXPECT_EQ(game->resumes, 0);
    EXPECT_EQ(game->lastCursorKind, 0);  // the click-wait cursor at the window
    Frame(press);
    EXPECT_EQ(game->resumes, 1);
    EXPECT_EQ(game->IsMessageRead(7, -1), 1);
  }
}

TEST_F(PrintMessageTest, AutoModeAdvancesAfterTheTextOrTheVoice) {
  struct Case {
    int32_t voiced, voiceLength;
    int frame;  // 50 ms frames; the text is complete after frame 1
  };
  for (const Case c : {Case{0, 0, 41}, Case{1, 1000, 31}, Case{1, 0, 11}}) {
    Start();
    Enter(4);
    game->voiced = c.voiced;
    game->voiceLength = c.voiceLength;
    game->SetSystemSetting(6, 1);
    Show(kSpeaker + "\r\n" + Kana(4));
    EXPECT_EQ(FramesUntilResume(60), c.frame) << c.voiced << " " << c.voiceLength;
  }
  // Auto mode switched on while a complete message waits advances in that frame.
  Start();
  Enter(4);
  Show(kSpeaker + "\r\n" + Kana(4));
  EXPECT_EQ(FramesUntilResume(10), 0);
  game->SetSystemSetting(6, 1);
  EXPECT_EQ(FramesUntilResume(1), 1);
  // A click while auto mode runs switches it off.
  Start();
  Enter(4);
  game->SetSystemSetting(6, 1);
  Show(kSpeaker + "\r\n" + Kana(4));
  Frame();
  Frame({.left = true});
  EXPECT_EQ(game->GetSystemSetting(6), 0);
  EXPECT_EQ(game->resumes, 1);
}

TEST_F(PrintMessageTest, SkipStopsAtUnreadMessagesUnlessTheSettingSaysOtherwise) {
  struct Case {
    const char* name;
    int32_t skipUnreadSetting;
    bool readBefore;
    int32_t id;
    int frame;  // of the resume; 0 = the skip waits
  };
  const Case cases[] = {
      {"unread", 0, false, 5, 0},
      {"read", 0, true, 5, 1},
      {"unread with the setting on", 1, false, 5, 1},
      {"without an id", 0, false, 0xFFFF, 1},
  };
  for (const Case& c : cases) {
    Start();
    game->SetSystemSetting(2, c.skipUnreadSetting);
    Enter(0);
    if (c.readBefore) game->SetMessageRead(5, -1);
    game->SetControlSkip(1);
    Frame();  // the skip runs before the message comes
    game->resumes = 0;
    Show(kSpeaker + "\r\n" + Kana(30), c.id);
    EXPECT_EQ(FramesUntilResume(30), c.frame) << c.name;
    if (c.frame) {
      EXPECT_EQ(screen->GetShownCells(1), 30) << c.name;
      if (c.id == 5) {
        EXPECT_EQ(game->IsMessageRead(5, -1), 1) << c.name;
      }
    } else {
      EXPECT_EQ(game->IsMessageRead(5, -1), 0) << c.name;
    }
  }
}

TEST_F(PrintMessageTest, SkipStartingAtAnUnreadMessagePassesIt) {
  Start();
  Enter(4);
  Show(kSpeaker + "\r\n" + Kana(3), 5);
  Frame();
  EXPECT_EQ(screen->GetTyping(), 0);
  game->SetControlSkip(1);
  EXPECT_EQ(FramesUntilResume(1), 1);
  EXPECT_EQ(game->IsMessageRead(5, -1), 1);
}

TEST_F(PrintMessageTest, ForcedSpeedIsClampedAndAdvancesByItself) {
  struct Case {
    int32_t forced;
    int32_t firstFrame;  // cells after one 50 ms frame
  };
  // Speed index forced - 1, held to the five speeds.
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{5, 20}, Case{99, 20}}) {
    Start();
    Enter(0);
    game->SetForcedSpeed(c.forced);
    Show(kSpeaker + "\r\n" + Kana(20));
    Frame({.left = true});  // a click cannot hurry a forced text
    EXPECT_EQ(screen->GetShownCells(1), c.firstFrame) << c.forced;
  }
  // Complete at once; 2000 ms later it advances, whatever the clicks.
  Start({{"autoMessageLastWait", "200"}});
  Enter(0);
  game->SetForcedSpeed(5);
  Show(kSpeaker + "\r\n" + Kana(4));
  Frame();
  Frame({.left = true});
  EXPECT_EQ(game->resumes, 0);
  EXPECT_EQ(FramesUntilResume(10), 4);  // the accumulator reaches 200 ms after 0, 50, 100, 150, 200
  EXPECT_EQ(game->cursorRequests, 0);   // no click-wait cursor under a forced speed
}

TEST_F(PrintMessageTest, RightClickHidesTheWindowAndTheNextClickShowsIt) {
  Start();
  Enter(4);
  Show(kSpeaker + "\r\n" + Kana(4));
  Frame();
  const int draws = game->windowDraws;
  Frame({.right = true});
  EXPECT_EQ(screen->IsWindowShown(), 0);
  Frame();
  EXPECT_EQ(game->windowDraws, draws);  // hidden from the frame of the click on
  Frame({.left = true});
  EXPECT_EQ(screen->IsWindowShown(), 1);
  EXPECT_EQ(game->windowDraws, draws + 1);
  EXPECT_EQ(game->resumes, 0);  // showing it again does not advance
  Frame({.left = true});
  EXPECT_EQ(game->resumes, 1);
}

TEST_F(PrintMessageTest, WheelUpOpensTheHistoryOnlyWhenTheTextIsComplete) {
  Start({{"backlogSound", "3"}});
  Enter(0);
  Show(kSpeaker + "\r\n" + Kana(20));
  Frame({.wheelUp = true});
  EXPECT_EQ(game->GetCurrentMode(), mode::kPrintMessage);
  EXPECT_EQ(game->savePoints, 0);
  Frame({.left = true});
  Frame({.wheelUp = true});
  EXPECT_EQ(game->savePoints, 1);
  EXPECT_EQ(game->GetCurrentMode(), mode::kBackLog);
}

// The effect layers go on while a message types and while it waits for its
// click: a fade started before the message counts every frame, on time.
TEST_F(PrintMessageTest, EffectsRunOnWhileTheTextTypesAndWaits) {
  Start();
  Enter(0);
  const int32_t fadeIn[] = {12, 10, 30};  // layer 12, the fade from black, 30 frames
  game->SystemCommand(kCommandLayerEffect, 3, fadeIn);
  Show(kSpeaker + "\r\n" + Kana(4));
  const EffectLayer* layer = game->GetEffectFacade()->GetLayerState(12);
  ASSERT_EQ(layer->duration, 30);
  for (int f = 1; f <= 24; ++f) {
    Frame();
    EXPECT_EQ(layer->counter, f) << "frame " << f << (screen->GetTyping() ? ", typing" : ", waiting");
  }
  EXPECT_EQ(screen->GetTyping(), 0);
  EXPECT_EQ(game->resumes, 0);
}

TEST_F(PrintMessageTest, CountDownWaitEndsByFramesOrByAClick) {
  for (const bool click : {false, true}) {
    Start();
    Enter();
    const int32_t frames[] = {30};
    game->SystemCommand(kMessageCountDownWait, 1, frames);
    EXPECT_EQ(screen->GetMessageKind(), kMessageCountDownWait);
    int resumedAt = 0;
    for (int f = 1; f <= 40 && !resumedAt; ++f) {
      Frame({.left = click && f == 10});
      if (game->resumes) resumedAt = f;
    }
    EXPECT_EQ(resumedAt, click ? 10 : 30);
  }
}

TEST_F(PrintMessageTest, CountUpWaitCountsToItsTarget) {
  Start();
  Enter();
  const int32_t values[] = {0, 12};
  game->SystemCommand(kMessageCountUpWait, 2, values);
  EXPECT_EQ(screen->GetMessageKind(), kMessageCountUpWait);
  EXPECT_EQ(FramesUntilResume(20), 12);
  EXPECT_EQ(screen->GetCountUpCurrent(), 12);
  // A text after the wait shows in the window again.
  Show(Kana(2), 3, kMessageKind3);
  EXPECT_EQ(screen->GetMessageKind(), kMessageWithWindow);
}

}  // namespace
