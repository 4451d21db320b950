// The mode machine: screens by number, the change with its exit, enter and
// overlay order, disabled modes and numbers outside the table.
#include <gtest/gtest.h>

#include "core/mode_table.h"
#include "core/system_menu_screen.h"
#include "recording_game.h"
#include "support/game_harness.h"
#include "support/table_writer.h"

using coretest::Log;
using coretest::RecordingGame;
using coretest::StubScreen;
using testsupport::GameHarness;
using testsupport::WithScreensLeftOut;
using testsupport::WriteMinimalGameFiles;

namespace {

// Drives the game's change of screens with stubs that write their exit, enter and init calls into
// one shared log, so that comparing the log checks both which calls came and in what order. The
// fixture switches off the engine's own screens in the modes the stubs take over. Add puts a stub
// into a mode, and Change requests a mode and carries the change out at once, without a frame. The
// game begins in mode 1, so a stub added there is the first one to be left.
class ModeMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's stub screens stand in the modes of the engine's; the title is
    // disabled by its own key.
    WriteMinimalGameFiles(h.Folder(), WithScreensLeftOut({{"titleClassDisable", "1"}, {"selectplaceIsDefault", "1"}},
                                                         {1, 5, 6, 8, 10, 12, 13}));
    // Binds user command 1 to "selectplace". With selectplaceIsDefault set above, that command
    // opens mode 22, which the test of the default command relies on.
    h.Folder().Write("spt/command.xtx", testsupport::XtxFromPairs({{"chartmap", "0"}, {"selectplace", "1"}}));
    game = &h.Start<RecordingGame>();
  }
  StubScreen* Add(int32_t mode, const char* name) {
    auto* s = new StubScreen(game, name, &log);
    EXPECT_EQ(game->SetModeClass(mode, s), 1);
    return s;
  }
  void Change(int32_t next) {
    // The request alone changes nothing on the screens; ChangeMode is what makes the exit and
    // enter calls.
    game->SetNextMode(next);
    game->ChangeMode();
  }
  GameHarness h;
  RecordingGame* game = nullptr;
  Log log;
};

}  // namespace

TEST_F(ModeMachine, ChangeExitsTheOldScreenAndEntersTheNewOnce) {
  Add(1, "nothing");
  Add(13, "menu");
  Change(13);
  EXPECT_EQ(log, (Log{"nothing.exit", "menu.enter", "menu.init"}));
  EXPECT_EQ(game->GetCurrentMode(), 13);
}

TEST_F(ModeMachine, OverlaysLeaveAndArriveOnceEachAndSharedOnesStay) {
  Add(1, "nothing");
  Add(10, "message");
  Add(60, "clock");
  Add(61, "badge");
  Add(62, "frame");
  // Mode 1 shows clock and badge (badge twice); mode 10 shows badge and frame.
  game->SetOverlayEntry(1, 0, 60 << 8 | kOverlayCalc);
  game->SetOverlayEntry(1, 1, 61 << 8 | kOverlayPrint);
  game->SetOverlayEntry(1, 5, 61 << 8 | kOverlayCalc);
  game->SetOverlayEntry(10, 0, 62 << 8 | kOverlayPrint);
  game->SetOverlayEntry(10, 3, 62 << 8 | kOverlayCalc);
  game->SetOverlayEntry(10, 4, 61 << 8 | kOverlayPrint);
  Change(10);
  // The old screen and its overlays leave before the new ones arrive. Badge is shown by both modes
  // and so gets no call at all. Frame fills two slots of mode 10 but is prepared once, and an
  // overlay gets init without enter.
  EXPECT_EQ(log, (Log{"nothing.exit", "clock.exit", "message.enter", "message.init", "frame.init"}));
}

TEST_F(ModeMachine, NumbersOutsideTheTableNameNoScreen) {
  // Screens can stand in modes 1 to 99. Both edges, 0 and 100, are refused, with 0 as the answer.
  for (int32_t m : {0, -1, 100, 255, 1000, -1000})
    EXPECT_EQ(game->SetModeClass(m, new StubScreen(game, "x", &log)), 0) << m;
  EXPECT_EQ(game->GetModeClass(100), nullptr);
  EXPECT_EQ(game->GetModeClass(-5), nullptr);
  // 21, 24, 28, 50 and 99 are valid mode numbers, but there is no screen to create for them, so
  // the answer is the same 0.
  for (int32_t m : {0, -1, 100, 21, 24, 28, 50, 99}) EXPECT_EQ(game->CreateModeClass(m), 0) << m;
  // A mode has overlay slots 0 to 31. A write outside them is dropped, and a read there gives 0
  // instead of a neighbouring entry.
  for (int32_t n : {-1, 32}) {
    game->SetOverlayEntry(1, n, 5);
    EXPECT_EQ(game->GetOverlayEntry(1, n), 0);
  }
  game->SetOverlayEntry(150, 0, 5);
  EXPECT_EQ(game->GetOverlayEntry(150, 0), 0);
  EXPECT_EQ(game->GetModeAtLevel(16), 0);
  EXPECT_EQ(game->GetModeAtLevel(-1), 0);
}

TEST_F(ModeMachine, TheLowByteOfTheRequestNamesTheMode) {
  Add(13, "menu");
  // 0x10D & 0xFF = 0x0D = 13. No stub stands in mode 1 here, so the log starts with the menu's
  // enter.
  Change(0x10D);
  EXPECT_EQ(game->GetCurrentMode(), 13);
  EXPECT_EQ(log, (Log{"menu.enter", "menu.init"}));
  // 0x1C8 names 200, which has no screen: the mode number changes, nothing is entered.
  log.clear();
  // 0x1C8 & 0xFF = 0xC8 = 200, which is past the last mode that can hold a screen. The old screen
  // is still left properly.
  Change(0x1C8);
  EXPECT_EQ(game->GetCurrentMode(), 200);
  EXPECT_EQ(log, (Log{"menu.exit"}));
  h.RunFrames(2);  // a frame without a screen runs without calc or print
  EXPECT_EQ(log, (Log{"menu.exit"}));
}

TEST_F(ModeMachine, DisabledModesAreNeverCreatedAndTheFrameRunsWithoutThem) {
  // The title stands in mode 4 and is switched off by titleClassDisable in the fixture; mode 7 has
  // no such key.
  EXPECT_TRUE(game->IsModeDisabled(4));
  EXPECT_FALSE(game->IsModeDisabled(7));
  EXPECT_EQ(game->CreateModeClass(4), 0);
  // The mode number still changes to 4 although no screen is there, and the frame that follows
  // does not move on to another mode.
  Change(4);
  EXPECT_EQ(game->GetCurrentMode(), 4);
  h.RunFrames(1);
  EXPECT_EQ(game->GetCurrentMode(), 4);
}

TEST_F(ModeMachine, OnlyGameScreensBecomeTheLastGameMode) {
  struct Case {
    // The cases build on one another: a mode that does not count leaves the last value standing.
    // So 13 keeps 9, 4 keeps 10 and 49 keeps 22, while 50, 99 and 31 count as game modes.
    int32_t mode, last;
  } cases[] = {{9, 9}, {13, 9}, {10, 10}, {4, 10}, {22, 22}, {49, 22}, {50, 50}, {99, 99}, {31, 31}};
  for (const Case& c : cases) {
    Change(c.mode);
    EXPECT_EQ(game->GetLastGameMode(), c.last) << c.mode;
  }
}

TEST_F(ModeMachine, LeavingTheLogoResetsTheFrameCounters) {
  // Puts the game into the logo's mode directly, without the calls of a change, so that the Change
  // below is the one that leaves it.
  game->SetCurrentMode(2);
  h.RunFrames(3, 400);
  // The counters must be above zero first, or finding them at zero after the change would show
  // nothing.
  EXPECT_GT(game->GetLateness(), 0);
  EXPECT_EQ(game->GetFrameCounter(), 3);
  Change(4);
  EXPECT_EQ(game->GetLateness(), 0);
  EXPECT_EQ(game->GetLateTime(), 0);
  EXPECT_EQ(game->GetFrameCounter(), 0);
}

TEST_F(ModeMachine, ReturnModesAndSystemScreensPreparation) {
  StubScreen* save = Add(6, "save");
  StubScreen* load = Add(5, "load");
  StubScreen* config = Add(12, "config");
  StubScreen* menu = Add(13, "menu");
  Change(10);  // the last game mode
  // The mode asked for comes back unchanged. On the way, the save, load, config and menu screens
  // are told to return to 10, the last game mode, which is why Change(10) had to come first.
  EXPECT_EQ(game->PrepareSystemScreens(7, 0), 7);
  for (StubScreen* s : {save, load, config, menu}) EXPECT_EQ(s->GetReturnMode(), 10);
  // Afterwards a single screen can be given another return mode, here 51 for the save screen.
  game->SetReturnModeOf(6, 51);
  game->SetReturnModeOf(77, 51);  // no screen: nothing happens
  EXPECT_EQ(save->GetReturnMode(), 51);
}

TEST_F(ModeMachine, OpeningTheSystemMenuFromAReplayedSceneTellsTheMenu) {
  struct Menu : CSystemMenuScreen {
    using CSystemMenuScreen::CSystemMenuScreen;
    // Records each SetSceneMode call, so both a missing call and an extra one would show.
    std::vector<int32_t> told;
    int32_t Calc() override { return -1; }
    int32_t Print() override { return -1; }
    void Init() override {}
    void SetSceneMode(int32_t flag) override { told.push_back(flag); }
    int32_t IsSceneMode() const override { return 0; }
  };
  auto* menu = new Menu(game);
  ASSERT_EQ(game->SetModeClass(13, menu), 1);
  Add(10, "message");
  Add(8, "music room");
  // The first three calls each lack a condition: no replay from 10, no replay from 8, and a replay
  // but from 8. The last call has both the replay and mode 10, and tells the menu 1 a single time.
  game->PrepareSystemScreens(13, 10);
  game->PrepareSystemScreens(13, 8);
  game->SetSceneReplayMode(1);
  game->PrepareSystemScreens(13, 8);
  EXPECT_TRUE(menu->told.empty()) << "only the message screen of a replayed scene tells it";
  game->PrepareSystemScreens(13, 10);
  EXPECT_EQ(menu->told, std::vector<int32_t>{1});
}

TEST_F(ModeMachine, ADefaultCommandOpensItsScreenWithTheArguments) {
  struct Place : StubScreen {
    using StubScreen::StubScreen;
    std::vector<int32_t> args;
    void SetCallParameters(int32_t count, const int32_t* values) override { args.assign(values, values + count); }
  };
  auto* place = new Place(game, "place", &log);
  game->SetModeClass(22, place);
  const int32_t args[] = {3, 4};
  // Command 1 is "selectplace" in the fixture's command.xtx, and 2 is the number of arguments. The
  // call just requests mode 22, so the test looks at the next mode and not the current one.
  game->UserCommand(1, 2, args);
  EXPECT_EQ(game->GetNextMode(), 22);
  EXPECT_EQ(place->args, (std::vector<int32_t>{3, 4}));
}

TEST(ModeNames, NamesAndNumbers) {
  EXPECT_STREQ(GetModeName(10), "printmessage");
  EXPECT_STREQ(GetModeName(40), "minigame");
  // A mode without a name gives null, as does a number outside the table, so callers have to check
  // before using the text.
  EXPECT_EQ(GetModeName(19), nullptr);
  EXPECT_EQ(GetModeName(-1), nullptr);
  // Upper and lower case do not matter in the lookup. An unknown name gives 0, which is no valid
  // mode; "chartmap" is a command in the fixture above but not a mode name.
  EXPECT_EQ(FindModeByName("PrintMessage"), 10);
  EXPECT_EQ(FindModeByName("minigame"), 40);
  EXPECT_EQ(FindModeByName("chartmap"), 0);
  EXPECT_EQ(FindModeByName(""), 0);
}
