// The game's script callbacks: variables and their bounds, the computed
// special variables, the calendar tables, and the system commands and user
// functions as they change the game.
#include <gtest/gtest.h>

#include "base/random.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "script_game.h"
#include "support/game_harness.h"
#include "support/table_writer.h"
#include "support/variable_names.h"

using coretest::ScriptGame;
using testsupport::GameHarness;
using testsupport::SpecialVariableNumber;

namespace {

// Fixture for the script callback tests. SetUp writes the game files first and starts the game
// afterwards. The game member is a plain pointer to what h.Start returned, so a test that writes a
// different file and starts again must assign it anew, as the weekday test without a year variable
// does.
struct CommandsTest : ::testing::Test {
  GameHarness h;
  ScriptGame* game = nullptr;
  void SetUp() override {
    // Without a configuration screen a character's voices follow its own switch.
    testsupport::WriteMinimalGameFiles(h.Folder(), testsupport::WithScreensLeftOut({}, {mode::kConfig}));
    // The names mix upper and lower case on purpose: the look-up test asks for aya0001 and MIo_02
    // and expects both to match regardless of case.
    h.Folder().Write("spt/charaname.xtx",
                     testsupport::XtxFromPairs({{"none", "0"}, {"AYA", "1"}, {"mio", "2"}, {"x", "3"}}));
    game = &h.Start<ScriptGame>();
  }
  // Passes the values as a count and a data pointer. Commands that take a single number in the
  // count position, or text as data, are sent through SystemCommand directly.
  void Command(int32_t code, std::vector<int32_t> values) {
    game->SystemCommand(code, int32_t(values.size()), values.data());
  }
};

// Plain variables run from 0 to 999. Writes to -1 and 1000 must be dropped without disturbing the
// two end values, which are read back after them.
TEST_F(CommandsTest, VariablesAtTheirBounds) {
  game->SetVariable(0, 11);
  game->SetVariable(999, 12);
  game->SetVariable(-1, 7);
  game->SetVariable(1000, 7);
  EXPECT_EQ(game->GetVariable(0), 11);
  EXPECT_EQ(game->GetVariable(999), 12);
  EXPECT_EQ(game->GetVariable(1000), 0);
  // Plain -1 has bit 15 set and would read as a literal, so the mask clears that bit. The number
  // stays negative and tests the lower bound instead.
  EXPECT_EQ(game->GetVariable(-1 & ~0x8000), 0);
  // A number with bit 15 set reads as the literal in its low bits.
  EXPECT_EQ(game->GetVariable(0x8000 | 5), 5);
  // 0x18000 also sets bit 16, which must not leak into the result: only the low 15 bits come back.
  EXPECT_EQ(game->GetVariable(0x18000 | 0x7FFF), 0x7FFF);
  // Anything that is no special variable reads as a plain variable.
  EXPECT_EQ(game->GetSpecialVariable(999), 12);
}

TEST_F(CommandsTest, WeekdayAndHolidayWithoutYearVariable) {
  // The table is stored with its bytes inverted. This one lacks the name year, and the game is
  // started again so that it runs with the new table.
  h.Folder().Write("spt/var.fxf", testsupport::InvertBytes(testsupport::SpecialVariableTable({"year"})));
  game = &h.Start<ScriptGame>();
  const int32_t date = SpecialVariableNumber("date"), week = SpecialVariableNumber("week"),
                holiday = SpecialVariableNumber("holiday");
  // Dates are month * 100 + day, and weekday 0 is Sunday. 1231 falls on a Sunday and 101 on a
  // Saturday, so both are days off by weekday alone; 320 and 1009 are Mondays, so their 1 has to
  // come from the holiday table.
  struct Case {
    int32_t date, weekday, holiday;
  };
  // 2000-01-01 was a Saturday; 2000-03-20 (Monday) is a holiday; 3-21 is none.
  // A month outside 1..12 reads as weekday 0 (so a day off) without indexing.
  for (const Case c : {Case{101, 6, 1}, Case{320, 1, 1}, Case{321, 2, 0}, Case{1231, 0, 1}, Case{1009, 1, 1},
                       Case{1300, 0, 1}, Case{-5, 0, 1}}) {
    game->SetVariable(date, c.date);
    EXPECT_EQ(game->GetSpecialVariable(week), c.weekday) << c.date;
    EXPECT_EQ(game->GetSpecialVariable(holiday), c.holiday) << c.date;
  }
}

TEST_F(CommandsTest, WeekdayWithYearVariable) {
  const int32_t date = SpecialVariableNumber("date"), year = SpecialVariableNumber("year"),
                week = SpecialVariableNumber("week");
  struct Case {
    int32_t year, date, weekday;
  };
  // 928 in 2006 is 28 September, a Thursday, hence 4. The 2024 row is a leap day, and the 1999 row
  // lies before the year 2000 that the test without a year variable counts from.
  for (const Case c : {Case{2006, 928, 4}, Case{2000, 101, 6}, Case{2024, 229, 4}, Case{1999, 1231, 5}}) {
    game->SetVariable(year, c.year);
    game->SetVariable(date, c.date);
    EXPECT_EQ(game->GetSpecialVariable(week), c.weekday) << c.year << " " << c.date;
  }
}

TEST_F(CommandsTest, HolidayTable) {
  int count = 0;
  // Walks 31 days in every month, impossible dates included, and adds up the answers. The total
  // therefore pins the table size and also requires each hit to be exactly 1.
  for (int32_t m = 1; m <= 12; ++m)
    for (int32_t d = 1; d <= 31; ++d) count += game->IsHolidayDate(m, d);
  EXPECT_EQ(count, 15);
  EXPECT_EQ(game->IsHolidayDate(5, 4), 1);
  EXPECT_EQ(game->IsHolidayDate(12, 23), 1);
  EXPECT_EQ(game->IsHolidayDate(12, 24), 0);
}

TEST_F(CommandsTest, RandomFollowsTheSeededGenerator) {
  const int32_t rnd = SpecialVariableNumber("rnd");
  base::SeedRandom(1234);
  std::vector<int32_t> expected;
  for (int i = 0; i < 200; ++i) {
    int r = base::Rand();
    // Draws of 30000 or more are thrown away because 30000 is a whole multiple of 10000, which
    // keeps the remainders even. At most 49 redraws follow the first draw; after that the last one
    // is used whatever its size.
    for (int t = 1; r >= 30000 && t < 50; ++t) r = base::Rand();
    expected.push_back(r % 10000);
  }
  // The same seed again, so the game must use up exactly as many draws as the loop above. One
  // extra or missing draw would shift the values that follow.
  base::SeedRandom(1234);
  for (int i = 0; i < 200; ++i) {
    const int32_t v = game->GetSpecialVariable(rnd);
    ASSERT_EQ(v, expected[size_t(i)]) << i;
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10000);
  }
}

TEST_F(CommandsTest, MouseSpecialsFollowTheWindowProcedure) {
  auto special = [this](const char* name) { return game->GetSpecialVariable(SpecialVariableNumber(name)); };
  // The low word of the last argument is x and the high word is y. The button and wheel messages
  // below pass 0 there, and the expected position is still the one from this move.
  game->WindowProc(nullptr, host::WM_MOUSEMOVE, 0, (77 << 16) | 640);
  game->WindowProc(nullptr, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0);
  // The wheel distance is a signed 16-bit value in the high word. The cast to uint16_t stops the
  // sign from spreading into the upper bits; -120 is one notch towards the user and reads as -1.
  game->WindowProc(nullptr, host::WM_MOUSEWHEEL, uintptr_t(uint16_t(-120)) << 16, 0);
  game->PollMouse();
  EXPECT_EQ(special("mousex"), 640);
  EXPECT_EQ(special("mousey"), 77);
  EXPECT_EQ(special("trig1"), 1);
  EXPECT_EQ(special("click1"), 1);
  EXPECT_EQ(special("click2"), 0);
  EXPECT_EQ(special("wheel"), -1);
  EXPECT_EQ(special("mode"), game->GetCurrentMode());
  EXPECT_EQ(special("direct3d"), 2);
  // The year comes from the running machine's clock, so only a lower bound can be checked.
  EXPECT_GE(special("systemyear"), 2024);
  // The click belongs to one frame only; the button stays held.
  h.RunFrames(1);
  EXPECT_EQ(special("click1"), 0);
  EXPECT_EQ(special("trig1"), 1);
}

TEST_F(CommandsTest, PlainValueCommands) {
  struct Case {
    int32_t code, value;
    int32_t (*read)(ScriptGame&);
    int32_t expected;
  };
  // The rows run in order on one game, so some depend on the row before: a configuration mask of 0
  // leaves the 6 set just above it, while -3 brings it to 0.
  const Case cases[] = {
      {kCommandAutoMode, 1, [](ScriptGame& g) { return g.GetAutoMode(); }, 1},
      {kCommandAutoMode, 2, [](ScriptGame& g) { return g.GetAutoMode(); }, 0},
      {kCommandForcedMessageSpeed, -1, [](ScriptGame& g) { return g.GetForcedMessageSpeed(); }, 0},
      {kCommandForcedMessageSpeed, 3, [](ScriptGame& g) { return g.GetForcedMessageSpeed(); }, 3},
      {kCommandMessageControl3, -1, [](ScriptGame& g) { return g.GetMessageLock3(); }, 0},
      {kCommandMessageControl4, 5, [](ScriptGame& g) { return g.GetMessageLock4(); }, 5},
      {kCommandConfigMask, 6, [](ScriptGame& g) { return g.GetConfigMask(); }, 6},
      {kCommandConfigMask, 0, [](ScriptGame& g) { return g.GetConfigMask(); }, 6},
      {kCommandConfigMask, -3, [](ScriptGame& g) { return g.GetConfigMask(); }, 0},
      {kCommandWindowDesign, 4, [](ScriptGame& g) { return g.GetScriptWindowNumber(); }, 4},
      {kCommandPlainValue2, 9, [](ScriptGame& g) { return g.GetPlainValue(1); }, 9},
  };
  for (const Case& c : cases) {
    game->SystemCommand(c.code, c.value, nullptr);
    EXPECT_EQ(c.read(*game), c.expected) << std::hex << c.code << " " << c.value;
  }
}

TEST_F(CommandsTest, FrameTimeCommands) {
  Command(kCommandFrameTime, {40});
  EXPECT_EQ(game->GetFrameTime(), 40);
  // A negative time is ignored, which shows only because 40 was set before it. Zero, further down,
  // goes back to the default.
  Command(kCommandFrameTime, {-3});
  EXPECT_EQ(game->GetFrameTime(), 40);
  Command(kCommandFrameTime, {0});
  EXPECT_EQ(game->GetFrameTime(), game->GetDefaultFrameTime());
}

TEST_F(CommandsTest, DebugTitleKeepsSixtyTwoBytes) {
  const std::string longText(100, 'a');
  // The text travels as the data pointer with a count of 0. The second title command fills index 1
  // and the first fills index 0.
  game->SystemCommand(kCommandDebugTitle2, 0, longText.c_str());
  EXPECT_EQ(std::string(game->GetDebugTitle(1)), std::string(62, 'a'));
  game->SystemCommand(kCommandDebugTitle1, 0, "ab");
  EXPECT_STREQ(game->GetDebugTitle(0), "ab");
}

TEST_F(CommandsTest, CgSeenUnderSkipAndBackScript) {
  // Scripts count lists and pictures from one and the system file from zero, so {1, 3} sets flag 2
  // of list 0.
  Command(kCommandCgSeen, {1, 3});
  EXPECT_EQ(game->file.CheckCGFlag(0, 2), 1);
  game->SetSkip(1, 1);
  game->SetMustSetCG(0);
  Command(kCommandCgSeen, {2, 1});
  EXPECT_EQ(game->file.CheckCGFlag(1, 0), 0);
  game->SetMustSetCG(1);
  Command(kCommandCgSeen, {2, 1});
  EXPECT_EQ(game->file.CheckCGFlag(1, 0), 1);
  game->SetSkip(0, 0);
  // The must-set switch is still 1 here, so this shows that a running back script blocks the flag
  // even when the switch would allow it under skip.
  game->SetBackScriptRunning(1);
  Command(kCommandCgSeen, {3, 1});
  EXPECT_EQ(game->file.CheckCGFlag(2, 0), 0);
  // Out-of-range lists and indexes set nothing and do not fault.
  game->SetBackScriptRunning(0);
  // Counted from zero, {0, 0} becomes list -1 and picture -1.
  Command(kCommandCgSeen, {0, 0});
  Command(kCommandCgSeen, {100000, -5});
  game->SystemCommand(kCommandCgSeen, 1, nullptr);
}

TEST_F(CommandsTest, MessageStateAndWindowFlags) {
  // Window action 2 makes the next message show its window, 1 hide it.
  Command(kCommandMessageState, {5, 2});
  EXPECT_EQ(game->GetPendingWindowFlag(), 1);
  EXPECT_EQ(game->GetCurrentMessage(), 5);
  game->SystemCommand(kMessageKind2, 5, "text");
  EXPECT_EQ(game->IsMessageWindowShown(), 1);
  EXPECT_EQ(game->GetPendingWindowFlag(), -1);
  Command(kCommandMessageState, {6, 1});
  game->SystemCommand(kMessageWithWindow, 6, "text");
  EXPECT_EQ(game->IsMessageWindowShown(), 0);
  Command(kCommandMessageState, {7});
  EXPECT_EQ(game->GetPendingWindowFlag(), -1);
  struct Case {
    std::vector<int32_t> data;
    int32_t shown, pending;
  };
  // Each row starts from the window state the row before left. A third value is stored as the
  // pending flag unchanged, and a row without one resets it to -1, as the third row does after the
  // 2.
  for (const Case& c : {Case{{1, 0, 1}, 0, 1}, Case{{1, 0, 2}, 1, 2}, Case{{1, 0}, 1, -1}, Case{{1}, 0, -1}}) {
    Command(kCommandMessageWindowMode, c.data);
    EXPECT_EQ(game->IsMessageWindowShown(), c.shown) << c.data.size();
    EXPECT_EQ(game->GetPendingWindowFlag(), c.pending) << c.data.size();
  }
}

TEST_F(CommandsTest, ChoiceListClampedToSixtyFourAndEndsSkip) {
  // The block holds the choice count, the prompt count, the string numbers, the time limit, the
  // default and the key.
  std::vector<int32_t> block = {70, 0};
  for (int i = 0; i < 70; ++i) block.push_back(i);
  block.push_back(0);
  block.push_back(3);
  block.push_back(42);
  game->SetSkip(1, 1);
  Command(kMessageChoiceList, block);
  EXPECT_EQ(game->GetChoiceCount(), CCommonGame::kMaxChoices);
  EXPECT_EQ(game->GetPromptCount(), 0);
  // The key must be found past all 70 strings, at index 2 + 70 + 2 = 74. Stepping over only the 64
  // kept ones would read index 68, which holds 66.
  EXPECT_EQ(game->GetChoiceKey(), 42) << "after the time limit and the default";
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->GetFastSkip(), 0);
  EXPECT_EQ(game->GetNextMode(), 9);
  // A block that claims more strings than it holds is refused.
  game->SetNextMode(-1);
  // Five and five claim ten strings where only two follow. The next mode was reset to -1 above, so
  // staying there proves the refusal.
  Command(kMessageChoiceList, {5, 5, 1, 2});
  EXPECT_EQ(game->GetNextMode(), -1);
}

TEST_F(CommandsTest, MusicCommand) {
  game->settings[200] = 1;
  // Music numbers count from one: 3 appears in the trace as music 2, with the second value passed
  // along. A number of -1 stops the music instead, with 30 passed to the stop.
  Command(kCommandMusic, {3, 2});
  Command(kCommandMusic, {-1, 30});
  game->settings[200] = 0;
  Command(kCommandMusic, {4});
  game->SetSkip(1, 1);
  // Neither this command nor the one before it starts music in the trace, yet 5 still becomes the
  // music to restore, as 4, and raises that play count.
  Command(kCommandMusic, {5});
  EXPECT_EQ(game->trace, (std::vector<std::string>{"0 command 33330007 2", "0 music 2 2", "0 command 33330007 2",
                                                   "0 stopMusic 30", "0 command 33330007 1",
                                                   "0 command 33330007 1"}));
  EXPECT_EQ(game->GetMusicToRestore(), 4);
  EXPECT_EQ(game->file.GetMusicPlayCount(2), 1);
  EXPECT_EQ(game->file.GetMusicPlayCount(4), 1);
}

TEST_F(CommandsTest, BuiltinFunctions) {
  // Ties a built-in to the function number scripts call, so functions 4, 5 and 6 below reach these
  // three.
  game->SetBuiltin(2, 4);  // savesystemfile
  game->SetBuiltin(3, 5);  // layer
  game->SetBuiltin(4, 6);  // stopf5
  // A set bit means hidden. Layer 33 lands on bit 1, giving 2, and the later call with layer 1 and
  // no second value clears the same bit.
  const int32_t hide[] = {33, 0};
  game->UserFunction(5, 2, hide);
  EXPECT_EQ(game->GetLayerVisibility(), 2u);
  const int32_t show[] = {1};
  game->UserFunction(5, 1, show);
  EXPECT_EQ(game->GetLayerVisibility(), 0u);
  game->UserFunction(5, 0, nullptr);
  game->StartSkip(0);
  game->UserFunction(6, 0, nullptr);
  EXPECT_EQ(game->GetSkipFlag(), 0);
  EXPECT_EQ(game->SkipAll(), 0);
  EXPECT_EQ(game->GetSkipUnreadOnly(), 0);
  game->SetVariable(250, 77);
  game->UserFunction(4, 0, nullptr);
  EXPECT_TRUE(h.Folder().Exists("sav/sysfile.sav"));
  // Number 9 is tied to no built-in, so the call is passed on and shows up in the trace with its
  // number and value count.
  game->UserFunction(9, 3, nullptr);
  EXPECT_EQ(game->trace.back(), "0 function 9 3");
}

TEST_F(CommandsTest, CharacterLookUpAndVoiceCut) {
  struct Case {
    const char* file;
    int32_t character;
    int cut;
  };
  // A name matches as the beginning of the file name, and x also matches as the whole of it.
  // Without a match the character is -1 and the voice is not cut.
  for (const Case c : {Case{"aya0001", 1, 0}, Case{"MIo_02", 2, 1}, Case{"x", 3, 0}, Case{"zz01", -1, 0},
                       Case{"", -1, 0}}) {
    EXPECT_EQ(game->FindCharacter(c.file), c.character) << c.file;
    EXPECT_EQ(game->IsVoiceCut(c.file), c.cut) << c.file;
  }
  EXPECT_EQ(game->FindCharacter(nullptr), -1);
}

TEST_F(CommandsTest, VoiceFileNameKeptForVoiceCommandsOnly) {
  // The sound effect has to come first: after a voice command the name would no longer be null,
  // and this check would prove nothing.
  game->SetCommandText(kCommandSoundEffect, 0, "se01");
  EXPECT_EQ(game->GetVoiceFileName(), nullptr);
  game->SetCommandText(kCommandVoice, 0, "aya01");
  EXPECT_STREQ(game->GetVoiceFileName(), "aya01");
}

}  // namespace
