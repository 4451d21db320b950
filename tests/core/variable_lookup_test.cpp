// The built-in variables (time, mouse, mode ...), the choice key and the script's auto mode through
// the real game: the numbers come from spt\var.fxf as the game looks them
// up, and a script run frame by frame reads what the game computes.
#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "core/mode_table.h"
#include "core/script_codes.h"
#include "core/script_machine.h"
#include "host/system_info.h"
#include "support/fake_system_mouse.h"
#include "support/game_harness.h"
#include "support/script_assembler.h"
#include "support/table_writer.h"
#include "support/variable_names.h"
#include "sysdata/system_file.h"

using testsupport::GameHarness;
using testsupport::ScriptAssembler;
using testsupport::SpecialVariableNumber;
using namespace testsupport::sx;

namespace {

// Assembles small scripts, writes them into the game folder before the game starts, and lets
// NewGame and RunFrames execute them. Scripts copy built-in variables into plain ones from 300 up,
// where the test can read them after the frame. Names are turned into numbers while the script is
// assembled, so a script can use a number whose name the game's own table lacks. The choice and
// auto mode tests look at the game's state instead.
testsupport::ScriptExpr Special(const char* name) { return Var(SpecialVariableNumber(name)); }

// Wednesday 16 December 2026, 09:08:07.654.
host::LocalTime FixedTime() { return {2026, 12, 3, 16, 9, 8, 7, 654}; }

// Puts the fixed time in place for one scope and takes it out again, so that it doesn't reach
// later tests.
struct FixedClock {
  FixedClock() { host::SetLocalTimeSource(FixedTime); }
  ~FixedClock() { host::SetLocalTimeSource(nullptr); }
};

TEST(SpecialVariables, AScriptReadsWhatTheGameComputes) {
  FixedClock clock;
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  ScriptAssembler a;
  // The results land in order from variable 300: the two random draws in 300 and 301, the year in
  // 302, and direct3d in 309.
  const char* reads[] = {"rnd",        "rnd",        "systemyear", "systemmonth", "systemday",
                         "systemweek", "systemhour", "mousex",     "mousey",      "direct3d"};
  int32_t into = 300;
  for (const char* name : reads) a.Expression(Set(Var(into++), Special(name)));
  // The weekday and the holiday follow the date and year variables.
  a.Expression(Set(Special("year"), Num(2006)));
  // A date is month * 100 + day, so 928 is 28 September. Week and holiday are read before the date
  // changes to 1103, so each result belongs to the date set just before it.
  a.Expression(Set(Special("date"), Num(928)));
  a.Expression(Set(Var(320), Special("week")));
  a.Expression(Set(Var(321), Special("holiday")));
  a.Expression(Set(Special("date"), Num(1103)));
  a.Expression(Set(Var(322), Special("holiday")));
  a.Message("x", 1);
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  EXPECT_TRUE(h.BoxLines().empty()) << h.BoxLines().front();
  // The calendar starts on the first of January 2000.
  EXPECT_EQ(game.GetVariable(SpecialVariableNumber("date")), 101);
  EXPECT_EQ(game.GetVariable(SpecialVariableNumber("year")), 2000);
  EXPECT_EQ(game.GetVariableNumber("mousex"), SpecialVariableNumber("mousex"));

  testsupport::FakeSystemMouse mouse;
  mouse.MoveTo(123, 45);
  game.SetMouseSystemQuery(&mouse);
  game.NewGame(0, 0, -1, 0);
  // The test draws the two numbers itself, then seeds again so that the script draws the same
  // ones. This comes after NewGame, and the frame follows at once, because any other draw in
  // between would shift the sequence.
  base::SeedRandom(99);
  int32_t first = base::Rand(), second = base::Rand();
  base::SeedRandom(99);
  h.RunFrames(1);

  EXPECT_EQ(game.GetVariable(300), first % 10000);
  EXPECT_EQ(game.GetVariable(301), second % 10000);
  const int32_t expected[] = {2026, 12, 16, 3, 9, 123, 45, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(game.GetVariable(302 + i), expected[i]) << reads[2 + i];
  EXPECT_EQ(game.GetVariable(320), 4);  // 28 September 2006 was a Thursday
  EXPECT_EQ(game.GetVariable(321), 0);
  EXPECT_EQ(game.GetVariable(322), 1);  // 3 November is a holiday
}

TEST(SpecialVariables, MissingNamesAreReportedAndReadAsPlainVariables) {
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  // The names passed here are the ones left out of the table, as the two messages below show.
  h.Folder().Write("spt/var.fxf",
                   testsupport::InvertBytes(testsupport::SpecialVariableTable({"rnd", "year"})));
  ScriptAssembler a;
  a.Expression(Set(Var(300), Var(SpecialVariableNumber("rnd"))));
  a.Expression(Set(Var(SpecialVariableNumber("date")), Num(101)));
  a.Expression(Set(Var(301), Special("week")));
  a.Message("x", 1);
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  EXPECT_EQ(h.BoxLines(), (std::vector<std::string>{"var not found: rnd", "var not found: year"}));
  game.SetVariable(SpecialVariableNumber("rnd"), 17);
  game.NewGame(0, 0, -1, 0);
  // Set after NewGame too, so that the value is there when the script reads it in the next frame.
  game.SetVariable(SpecialVariableNumber("rnd"), 17);
  h.RunFrames(1);
  EXPECT_EQ(game.GetVariable(300), 17);
  // Without a year variable the weekday comes from the year 2000's table.
  EXPECT_EQ(game.GetVariable(301), 6);
}

TEST(ScriptChoice, TheChoiceKeyIsTheChoiceListIdThatFindsTheRecordAgain) {
  GameHarness h;
  testsupport::WriteMinimalGameFiles(h.Folder());
  ScriptAssembler a;
  a.Message("before", 1);
  a.Choice({"yes", "no", "maybe"}, 77, {"Which?"}, 2, 1500);
  a.Message("after", 2);
  h.Folder().Write("spt/sys.spt", a.Build());
  CGame& game = h.Start();
  game.NewGame(0, 0, -1, 0);
  h.RunFrames(1);
  // The first frame stops at the message "before"; the flag lets the script run on to the choice.
  game.SetScriptRunFlag(1);
  h.RunFrames(1);
  EXPECT_EQ(game.GetChoiceCount(), 3);
  EXPECT_EQ(game.GetPromptCount(), 1);
  EXPECT_EQ(game.GetChoiceKey(), 77);
  CScriptMachine* machine = game.GetCurrentMachine();
  ASSERT_NE(machine, nullptr);
  // With the choice open, the script already stands behind its record. Searching from 0 for key 77
  // must end at this same position, which shows that the key leads back to this record.
  const int32_t after = machine->GetPC();
  machine->SetPC(0);
  ASSERT_EQ(machine->FindChoice(game.GetChoiceKey()), 1);
  EXPECT_EQ(machine->GetPC(), after);
}

TEST(ScriptAutoMode, TheMessageScreenAdvancesByItselfOnlyInAutoMode) {
  for (const int32_t on : {1, 0}) {
    GameHarness h;
    testsupport::WriteMinimalGameFiles(h.Folder());
    ScriptAssembler a;
    a.CommandValue(kCommandAutoMode, on);
    a.Message("one", 1);
    a.Message("two", 2);
    a.Message("three", 3);
    h.Folder().Write("spt/sys.spt", a.Build());
    CSystemFile file;  // where setting 6 lives
    CGame& game = h.Start({.systemFile = &file});
    game.NewGame(0, 0, -1, 0);
    // Nothing here asks the script to go on, so any step past message 1 comes from auto mode. The
    // 200 frames are enough to reach message 3, the last; without auto mode the game still shows
    // message 1.
    h.RunFrames(200, 50);
    EXPECT_EQ(game.GetCurrentMode(), mode::kPrintMessage);
    EXPECT_EQ(game.GetAutoMode(), on);
    EXPECT_EQ(game.GetSystemSetting(6), on);
    EXPECT_EQ(game.GetCurrentMessage(), on ? 3 : 1) << "auto mode " << on;
  }
}

}  // namespace
