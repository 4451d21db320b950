// The script machine: loading, every record class through the fake callback,
// the yields the driver acts on, calls and returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/encoding.h"
#include "core/script_codes.h"
#include "script_fixture.h"
#include "support/game_folder_fixture.h"

using namespace testsupport;
using namespace testsupport::sx;
using scripttest::kFirstRecord;
using scripttest::ScriptRig;

namespace {

// "これ以上のスクリプトはありません"
const std::string kNoMoreScript =
    "\x82\xB1\x82\xEA\x88\xC8\x8F\xE3\x82\xCC\x83\x58\x83\x4E\x83\x8A\x83\x76\x83\x67\x82\xCD\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1";
// "return without subエラー"
const std::string kReturnWithoutSub = "return without sub\x83\x47\x83\x89\x81\x5B";
// "サブルーチンコールが255段を超えました"
const std::string kCallTooDeep =
    "\x83\x54\x83\x75\x83\x8B\x81\x5B\x83\x60\x83\x93\x83\x52\x81\x5B\x83\x8B\x82\xAA"
    "255\x92\x69\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD";

// Build() gives the stored, inverted form of the script and PlainWords() the same words readable,
// so the matching word count and text together show that the load undid the inversion. The
// message's id, 42, reaches the game as the call's count.
TEST(ScriptLoad, LoadsInvertedWordsFromTheGameFolder) {
  TempGameFolder folder;
  ScriptAssembler a;
  a.Message("\x82\xA0\x82\xA2", 42);  // "あい"
  folder.Write("spt/start.spt", a.Build());
  ScriptRig rig;
  // Scripts are named with a backslash, while the test wrote the file with a forward slash; the
  // load has to find it all the same.
  ASSERT_EQ(1, rig.machine.LoadScript("spt\\start.spt"));
  EXPECT_EQ(int32_t(a.PlainWords().size()), rig.machine.GetWordCount());
  EXPECT_STREQ("\x82\xA0\x82\xA2", rig.machine.GetMessageText(0));
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  ASSERT_EQ(1u, rig.game.calls.size());
  EXPECT_EQ(42, rig.game.calls[0].count);
  EXPECT_EQ("\x82\xA0\x82\xA2", rig.game.calls[0].text);
}

// Loading the name that is already loaded keeps the words in memory and only rewinds: the position
// goes to 0 and the call depth to 0.
TEST(ScriptLoad, SameNameIsNotReadAgainButResetsPosition) {
  TempGameFolder folder;
  ScriptAssembler a;
  a.Message("a", 1);
  a.Message("b", 2);
  folder.Write("spt/start.spt", a.Build());
  ScriptRig rig;
  ASSERT_EQ(1, rig.machine.LoadScript("spt\\start.spt"));
  rig.machine.Run(-1);
  // A depth other than 0 is set by hand so that the reset at the second load can be seen.
  rig.machine.SetCallDepth(3);
  ScriptAssembler other;
  other.Message("changed", 9);
  // The file on disk now holds a different message. If the machine read it again, the last run
  // would give "changed" instead of "a".
  folder.Write("spt/start.spt", other.Build());
  // The names are compared without regard to case, and the machine keeps the spelling of the first
  // load.
  ASSERT_EQ(1, rig.machine.LoadScript("SPT\\Start.SPT"));
  EXPECT_STREQ("spt\\start.spt", rig.machine.GetScriptName());
  EXPECT_EQ(0, rig.machine.GetPC());
  EXPECT_EQ(0, rig.machine.GetCallDepth());
  rig.machine.Run(-1);
  EXPECT_EQ("a", rig.game.calls.back().text);
}

// A failed load drops the script that was loaded before it, so a caller cannot go on running the
// old one by mistake. Each case loads a good script first, then fails on the second.
TEST(ScriptLoad, FailedLoadsLeaveTheMachineEmpty) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    int32_t capacity;
    const char* error;
    bool folderInPlace = false;  // a folder of the script's name
  };
  // Twenty records of three words make 60 words, over the capacity of 40 words, while the short
  // first.spt still fits in a machine of that capacity.
  ScriptAssembler big;
  for (int i = 0; i < 20; ++i) big.Nop();
  // The first word announces a header of 19 words, but the file ends after five.
  std::vector<uint8_t> shortFile = ScriptAssembler::Store({19, kRecordHeader, 0, 0, 0});
  // "spt\next.sptが大きすぎます", "...が壊れています" and "...が読めません" in the
  // build's encoding.
  const enc::BuiltInTexts& texts = enc::GetBuiltInTexts();
  // These strings need names of their own because the cases keep plain pointers into them; a
  // temporary would be gone before the loop runs.
  const std::string tooLarge = std::string("spt\\next.spt") + texts.fileTooLarge;
  const std::string damaged = std::string("spt\\next.spt") + texts.fileDamaged;
  const std::string unreadable = std::string("spt\\next.spt") + texts.fileUnreadable;
  const Case cases[] = {
      {"missing file", {}, -1, "Script File not found:spt\\next.spt"},
      {"larger than the capacity", big.Build(), 40, tooLarge.c_str()},
      {"shorter than the header", shortFile, -1, damaged.c_str()},
      {"a folder that cannot be read", {}, -1, unreadable.c_str(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    ScriptAssembler first;
    first.Message("first", 1);
    folder.Write("spt/first.spt", first.Build());
    if (!c.bytes.empty()) folder.Write("spt/next.spt", c.bytes);
    if (c.folderInPlace) folder.MakeFolder("spt/next.spt");
    ScriptRig rig;
    // The capacity is given at construction, so the case makes its own machine and shares just the
    // recording game with the rig.
    CScriptMachine machine(&rig.game, c.capacity);
    ASSERT_EQ(1, machine.LoadScript("spt\\first.spt"));
    EXPECT_EQ(0, machine.LoadScript("spt\\next.spt"));
    EXPECT_EQ(0, machine.IsLoaded());
    EXPECT_NE(std::string::npos, std::string(machine.GetError(0)).find(c.error)) << machine.GetError(0);
    // An error with no call recorded shows that nothing of first.spt is left to run.
    EXPECT_EQ(kRunError, machine.Run(-1));
    EXPECT_TRUE(rig.game.calls.empty());
    // Once the file is right, the same name loads.
    ScriptAssembler fixed;
    fixed.Message("fixed", 2);
    // A folder and a file cannot share one name, so the folder goes before the script is written.
    if (c.folderInPlace) std::filesystem::remove(folder.Root() + "/spt/next.spt");
    folder.Write("spt/next.spt", fixed.Build());
    // The failed name must not be remembered as loaded; otherwise the shortcut for a repeated name
    // would skip this read.
    EXPECT_EQ(1, machine.LoadScript("spt\\next.spt"));
  }
}

// A message ends the run with the PC already behind it, so Run(-1), which continues from the PC,
// gives the next message and does not repeat the first.
TEST(ScriptRun, MessageYieldsAndTheNextRunContinuesAfterIt) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Message("one", 1, kMessageKind2);
  a.Message("two", 2, kMessageKind3);
  rig.Load(a);
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  // A message record takes five words: length, class, code, text number and id.
  EXPECT_EQ(kFirstRecord + 5, rig.machine.GetPC());
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  ASSERT_EQ(2u, rig.game.calls.size());
  EXPECT_EQ(kMessageKind2, rig.game.calls[0].code);
  EXPECT_EQ("one", rig.game.calls[0].text);
  EXPECT_EQ(kMessageKind3, rig.game.calls[1].code);
  EXPECT_EQ(2, rig.game.calls[1].count);
  // The chain ends at the length-0 word before the tables.
  EXPECT_EQ(kRunEndOfScript, rig.machine.Run(-1));
  EXPECT_EQ(kNoMoreScript, rig.LastError());
}

// With no tables there is no length-0 word behind the last record, so the chain ends by reaching
// the word count. This ending leaves the error flag at 0, whereas the length-0 word leaves the "no
// more script" message.
TEST(ScriptRun, ScriptWithoutTablesEndsAtItsLastWord) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Nop();
  rig.Load(a);
  EXPECT_EQ(kRunEndOfScript, rig.machine.Run(-1));
  EXPECT_EQ(0, rig.machine.GetErrorFlag());
  // A start position equal to the word count lies one past the last word and counts as the end,
  // not as an error.
  EXPECT_EQ(kRunEndOfScript, rig.machine.Run(rig.machine.GetWordCount()));
  EXPECT_EQ(kRunError, CScriptMachine(&rig.game, -1).Run(-1));  // nothing loaded
}

// Every system command code: what the machine passes as count and data.
TEST(ScriptRun, SystemCommandsPassTheirOperands) {
  struct Case {
    SystemCommandCode code;
    std::function<void(ScriptAssembler&)> build;
    int32_t count;
    std::vector<int32_t> values;
    const char* text;  // null: values (or null data when values is empty and nullData)
    bool nullData;
  };
  // The list mixes small, negative and larger numbers, so a lost sign or a changed order would
  // show.
  const std::vector<int32_t> five{3, 1, -20, 100, 200};
  auto counted = [](SystemCommandCode code, std::vector<int32_t> v) {
    return [code, v](ScriptAssembler& a) { a.Command(code, v); };
  };
  std::vector<Case> cases;
  // These codes hand over the whole list: five values and a count of 5.
  for (auto code : {kCommandMusic, kCommandSoundEffect, kCommandLayerEffect, kCommandLayerRects, kCommandMessageState,
                    kCommandMessageWindowMode})
    cases.push_back({code, counted(code, five), 5, five, nullptr, false});
  // Two values are assembled but the game gets just the first, with a count of 1.
  for (auto code : {kCommandResetLayer, kCommandUnused19, kCommandFilmSeen, kCommandFrameTime})
    cases.push_back({code, counted(code, {7, 8}), 1, {7}, nullptr, false});
  // Here the limit is two: of 2, 5 and 9 the game sees 2 and 5.
  cases.push_back({kCommandCgSeen, counted(kCommandCgSeen, {2, 5, 9}), 2, {2, 5}, nullptr, false});
  // The number given with the text becomes the count, and the text takes the place of the values.
  cases.push_back({kCommandLayerPicture, [](ScriptAssembler& a) { a.CommandText(kCommandLayerPicture, 4, "bg001"); },
                   4, {}, "bg001", false});
  for (auto code : {kCommandDebugTitle1, kCommandDebugTitle2})
    cases.push_back({code, [code](ScriptAssembler& a) { a.CommandText(code, 1, "title"); }, 1, {}, "title", false});
  cases.push_back({kCommandDebugLine, [](ScriptAssembler& a) { a.DebugLine("line"); }, 1, {}, "line", false});
  // The operand itself travels as the count, with null data. A negative one shows that it is not
  // treated as a length.
  for (auto code : {kCommandAutoMode, kCommandNone, kCommandConfigMask, kCommandWindowDesign, kCommandPlainValue1,
                    kCommandPlainValue2, kCommandForcedMessageSpeed, kCommandMessageControl2, kCommandMessageControl3,
                    kCommandMessageControl4})
    cases.push_back({code, [code](ScriptAssembler& a) { a.CommandValue(code, -3); }, -3, {}, nullptr, true});
  // Operands are assembled on purpose to show that they are dropped: the count is 0 and the data
  // null.
  for (auto code : {kCommandCaptureScreen, kCommandResetAllLayers, kCommandMessageWindowOn, kCommandDefaultFrameTime})
    cases.push_back({code, counted(code, {1, 2}), 0, {}, nullptr, true});

  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    ScriptRig rig;
    ScriptAssembler a;
    c.build(a);
    // The message gives the run a place to stop, and its call proves that the machine stepped over
    // the command by the right length.
    a.Message("after", 1);
    rig.Load(a);
    // A system command continues the run: the message after it yields.
    EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
    ASSERT_EQ(2u, rig.game.calls.size());
    const auto& call = rig.game.calls[0];
    EXPECT_EQ(ScriptCall::kSystemCommand, call.kind);
    EXPECT_EQ(c.code, call.code);
    EXPECT_EQ(c.count, call.count);
    EXPECT_EQ(c.nullData, call.nullData);
    if (c.text)
      EXPECT_EQ(c.text, call.text);
    else
      EXPECT_EQ(c.values, call.values);
  }
}

// A voice makes two calls. The name comes first as text with a count of 1, so the game has it in
// hand when the command with the numbers follows.
TEST(ScriptRun, VoiceGivesItsNameBeforeTheCommand) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Voice("ka0001", {2, 0, 1});
  rig.Load(a);
  rig.machine.Run(-1);
  ASSERT_EQ(2u, rig.game.calls.size());
  EXPECT_EQ(ScriptCall::kCommandText, rig.game.calls[0].kind);
  EXPECT_EQ(kCommandVoice, rig.game.calls[0].code);
  EXPECT_EQ(1, rig.game.calls[0].count);
  EXPECT_EQ("ka0001", rig.game.calls[0].text);
  // The string number is placed before the three values, so {2, 0, 1} arrives as {0, 2, 0, 1} with
  // a count of 4.
  EXPECT_EQ(4, rig.game.calls[1].count);
  EXPECT_EQ(0, rig.game.calls[1].values[0]);  // the string number
  EXPECT_EQ(std::vector<int32_t>({0, 2, 0, 1}), rig.game.calls[1].values);
}

// A record that the machine does not know is stepped over by its length. Unknown codes inside
// known classes, an unknown class and a second header record are all tried, and the yield at the
// end proves that the chain stayed in step.
TEST(ScriptRun, UnknownCodesAndClassesAreSkippedWithoutCalls) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Record(kRecordSystemCommand, 0x33330001, {1, 5});
  a.Record(kRecordMessage, 0x22220009, {1, 5});
  a.Record(kRecordControl, 0x55560099, {});
  a.Record(0x12345678, 0, {1, 2, 3});
  a.Record(kRecordHeader, 0, {});
  a.Yield();
  rig.Load(a);
  EXPECT_EQ(kControlYield, rig.machine.Run(-1));
  EXPECT_TRUE(rig.game.calls.empty());
}

// Five records give five calls but four yields, because a countdown of 0 is reported to the game
// and the same run then goes on to the next wait.
TEST(ScriptRun, WaitsAndChoiceListsYield) {
  ScriptRig rig;
  ScriptAssembler a;
  a.CountDownWait(0);  // does not yield
  a.CountDownWait(30);
  a.CountUpWait({4, 5});
  a.Choice({"yes", "no"}, 7);
  a.Choice({"a", "b", "c"}, 8, {"#prompt"}, 2, 5000);
  rig.Load(a);
  EXPECT_EQ(kMessageCountDownWait, rig.machine.Run(-1));
  EXPECT_EQ(kMessageCountUpWait, rig.machine.Run(-1));
  EXPECT_EQ(kMessageChoiceList, rig.machine.Run(-1));
  EXPECT_EQ(kMessageChoiceList, rig.machine.Run(-1));
  auto calls = rig.game.Calls(ScriptCall::kSystemCommand);
  ASSERT_EQ(5u, calls.size());
  EXPECT_EQ(std::vector<int32_t>{0}, calls[0].values);
  EXPECT_EQ(std::vector<int32_t>{30}, calls[1].values);
  EXPECT_EQ(std::vector<int32_t>({4, 5}), calls[2].values);
  // n, m, string numbers, time limit, default choice, choice-list id.
  EXPECT_EQ(7, calls[3].count);
  EXPECT_EQ(std::vector<int32_t>({2, 0, 0, 1, 0, 0, 7}), calls[3].values);
  // The first list used strings 0 and 1, so this one has 2 to 5, with its prompt first as string
  // 2. The order is 3 choices, 1 prompt, the four numbers, limit 5000, default 2, id 8.
  EXPECT_EQ(std::vector<int32_t>({3, 1, 2, 3, 4, 5, 5000, 2, 8}), calls[4].values);
  EXPECT_STREQ("#prompt", rig.machine.GetString(2));
}

// Restart and the two endings leave the PC on their own record; the other yields move it behind
// the record, so that a later run continues after them.
TEST(ScriptRun, ControlYieldsLeaveOrAdvanceThePC) {
  struct Case {
    std::function<void(ScriptAssembler&)> build;
    int32_t result;
    bool advances;
    const char* scriptName;  // passed to the game, or null
  };
  const Case cases[] = {
      {[](ScriptAssembler& a) { a.Restart(); }, kControlRestart, false, nullptr},
      {[](ScriptAssembler& a) { a.EndSubScript(); }, kControlEndSubScript, false, nullptr},
      {[](ScriptAssembler& a) { a.EndGame(); }, kControlEndGame, false, nullptr},
      {[](ScriptAssembler& a) { a.EndReplayedScene(); }, kControlEndReplayedScene, true, nullptr},
      {[](ScriptAssembler& a) { a.Yield(); }, kControlYield, true, nullptr},
      {[](ScriptAssembler& a) { a.Yield2(); }, kControlYield2, true, nullptr},
      {[](ScriptAssembler& a) { a.CallScript("sub"); }, kControlCallScript, true, "sub"},
      {[](ScriptAssembler& a) { a.CallScript2("sub2"); }, kControlCallScript2, true, "sub2"},
      {[](ScriptAssembler& a) { a.JumpToScript("other"); }, kControlJumpToScript, true, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.result);
    ScriptRig rig;
    ScriptAssembler a;
    // The leading record puts the tested one at kFirstRecord + 3, which tells a PC that stayed on
    // the record from one that was reset to the start.
    a.Nop();
    c.build(a);
    int32_t end = a.Position();
    rig.Load(a);
    EXPECT_EQ(c.result, rig.machine.Run(-1));
    // The position taken after assembling the record is where an advancing yield must leave the
    // PC.
    EXPECT_EQ(c.advances ? end : kFirstRecord + 3, rig.machine.GetPC());
    if (c.scriptName) {
      ASSERT_EQ(1u, rig.game.calls.size());
      // A script name is passed under the same code that Run returns, with a count of 0.
      EXPECT_EQ(c.result, rig.game.calls[0].code);
      EXPECT_EQ(0, rig.game.calls[0].count);
      EXPECT_EQ(c.scriptName, rig.game.calls[0].text);
    } else {
      EXPECT_TRUE(rig.game.calls.empty());
    }
  }
}

// A jump to another script loads it into the same machine from the callback;
// the new script then runs from where the game put the PC.
TEST(ScriptRun, GameMayLoadThisMachineFromTheCallback) {
  TempGameFolder folder;
  ScriptAssembler next;
  next.Message("next", 5);
  folder.Write("spt/next.spt", next.Build());
  ScriptRig rig;
  ScriptAssembler a;
  a.JumpToScript("spt\\next.spt");
  rig.Load(a);
  rig.game.onCall = [&](const ScriptCall& c) {
    if (c.code == kControlJumpToScript) {
      ASSERT_EQ(1, rig.machine.LoadScript(c.text.c_str()));
      // The machine must not move the PC by the old record's length once the callback has set it;
      // the check for 0 after the run would then fail.
      rig.machine.SetPC(0);
    }
  };
  EXPECT_EQ(kControlJumpToScript, rig.machine.Run(-1));
  EXPECT_EQ(0, rig.machine.GetPC());
  // Starting from 0, the run passes the header and reaches the first message of the new script.
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ("next", rig.game.calls.back().text);
}

// A Run from inside the callback is refused with kRunError, and the outer run is not disturbed: it
// still goes on to the yield.
TEST(ScriptRun, CallbackMayNotRunTheMachineAgain) {
  ScriptRig rig;
  ScriptAssembler a;
  a.UserFunction(3, {});
  a.Yield();
  rig.Load(a);
  int32_t inner = 0;
  // The yield makes no call, so the inner result comes from the user function alone.
  rig.game.onCall = [&](const ScriptCall&) { inner = rig.machine.Run(-1); };
  EXPECT_EQ(kControlYield, rig.machine.Run(-1));
  EXPECT_EQ(kRunError, inner);
}

// Arguments are evaluated before the call, and variables are read from the game: with variable 300
// at 9, the second argument arrives as 10. A user function lets the run continue, while a user
// command ends it with kRunAfterUserCommand.
TEST(ScriptRun, UserCallsEvaluateTheirArguments) {
  ScriptRig rig;
  ScriptAssembler a;
  rig.game.variables[300] = 9;
  // 100000 does not fit in 16 bits, so a wider literal is evaluated too.
  a.UserFunction(4, {Num(1), Var(300) + Num(1), Num(100000)});
  a.UserCommand(5, {});
  a.Message("after", 1);
  rig.Load(a);
  EXPECT_EQ(kRunAfterUserCommand, rig.machine.Run(-1));
  auto f = rig.game.Calls(ScriptCall::kUserFunction);
  ASSERT_EQ(1u, f.size());
  EXPECT_EQ(4, f[0].code);
  EXPECT_EQ(std::vector<int32_t>({1, 10, 100000}), f[0].values);
  auto c = rig.game.Calls(ScriptCall::kUserCommand);
  ASSERT_EQ(1u, c.size());
  EXPECT_EQ(5, c[0].code);
  EXPECT_EQ(0, c[0].count);
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
}

// What the game may look ahead at while the script waits: the user command
// the next run starts with, and nothing for any other record (a user
// function among them) or past the script's end.
TEST(ScriptRun, NextUserCommandIsTheCommandTheNextRunStartsWith) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Message("first", 1);
  a.UserCommand(7, {Num(2)});
  a.Message("second", 2);
  // The function has the same number as the command before, so only the record's class can tell
  // them apart.
  a.UserFunction(7, {});
  a.Yield();
  rig.Load(a);
  // Before the first run the look-ahead already stands at the first record.
  EXPECT_EQ(-1, rig.machine.NextUserCommand());  // the first message
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ(7, rig.machine.NextUserCommand());
  EXPECT_EQ(kRunAfterUserCommand, rig.machine.Run(-1));
  EXPECT_EQ(-1, rig.machine.NextUserCommand());
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ(-1, rig.machine.NextUserCommand());
  EXPECT_EQ(kControlYield, rig.machine.Run(-1));
  // The yield was the last record, so the look-ahead now meets the end of the script and answers
  // -1, as it does for a machine with nothing loaded.
  EXPECT_EQ(-1, rig.machine.NextUserCommand());
  CScriptMachine empty(&rig.game, -1);
  EXPECT_EQ(-1, empty.NextUserCommand());
}

// Of 300 arguments the first 256 are passed. The PC still moves past the whole record, so the 44
// left over are not taken for records.
TEST(ScriptRun, UserCommandPassesAtMost256Arguments) {
  ScriptRig rig;
  ScriptAssembler a;
  std::vector<ScriptExpr> args;
  // Argument i has the value i, and plain and block forms alternate so that both are read within
  // one list.
  for (int i = 0; i < 300; ++i) args.push_back(i % 2 ? Num(i) : AsBlock(Num(i)));
  a.UserCommand(1, args);
  int32_t after = a.Position();
  a.Yield();
  rig.Load(a);
  EXPECT_EQ(kRunAfterUserCommand, rig.machine.Run(-1));
  EXPECT_EQ(after, rig.machine.GetPC());
  auto c = rig.game.Calls(ScriptCall::kUserCommand);
  ASSERT_EQ(1u, c.size());
  ASSERT_EQ(256, c[0].count);
  EXPECT_EQ(255, c[0].values[255]);
}

// The results of these records are not passed on; what remains is the assignment. 5 is stored in
// variable 300, then multiplied by 3, which leaves 15.
TEST(ScriptRun, ExpressionRecordsRunForTheirEffect) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Expression(Set(Var(300), Num(5)));
  a.Expression(Compound(Var(300), '*', Num(3)));
  a.Yield();
  rig.Load(a);
  EXPECT_EQ(kControlYield, rig.machine.Run(-1));
  EXPECT_EQ(15, rig.game.variables[300]);
}

// Record budget: a loop without a wait is stopped, not run for ever.
TEST(ScriptRun, RunawayLoopIsStopped) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t top = a.NewLabel();
  a.Bind(top);
  a.Nop();
  a.Goto(top);
  rig.Load(a);
  // Each turn of the loop takes two records, so a budget of 1000 stops it after about 500 turns.
  rig.machine.SetRecordBudget(1000);
  EXPECT_EQ(kRunError, rig.machine.Run(-1));
  EXPECT_NE(std::string::npos, rig.LastError().find("without a wait"));
}

// Calls and returns.

TEST(ScriptCalls, GosubRunsTheLabelAndReturnsAfterTheCall) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t sub = a.NewLabel();
  a.Gosub(sub);
  int32_t afterCall = a.Position();
  a.Message("back", 2);
  a.Yield();
  // The subroutine stands behind the yield, so the main line cannot run into it without a call.
  a.Bind(sub);
  a.Message("in sub", 1);
  a.Return();
  rig.Load(a);
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ("in sub", rig.game.calls.back().text);
  EXPECT_EQ(1, rig.machine.GetCallDepth());
  EXPECT_EQ(afterCall, rig.machine.GetReturnEntry(0));
  // This one run executes the return, lands after the call and stops at the next message.
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ("back", rig.game.calls.back().text);
  EXPECT_EQ(0, rig.machine.GetCallDepth());
}

TEST(ScriptCalls, NestedCallsStopOnePastTheLimit) {
  // A subroutine that counts its depth in variable 300 and calls itself.
  ScriptRig rig;
  ScriptAssembler a;
  int32_t sub = a.NewLabel();
  a.Gosub(sub);
  a.Yield();
  a.Bind(sub);
  a.Expression(Compound(Var(300), '+', Num(1)));
  // The condition covers just the next record, the inner gosub. Once it is false, that call is
  // skipped and the returns unwind the stack.
  a.Conditional(Var(300) < Var(301));
  int32_t recurse = a.Position();
  a.Gosub(sub);
  a.Return();
  rig.Load(a);

  // The first gosub makes depth 1 with the counter at 1, so counter and depth rise together and
  // the last call made is the one that fills the stack.
  rig.game.variables[301] = CScriptMachine::kMaxCallDepth;  // exactly the limit
  EXPECT_EQ(kControlYield, rig.machine.Run(-1));
  EXPECT_EQ(0, rig.machine.GetCallDepth());
  EXPECT_EQ(0, rig.machine.GetErrorFlag());

  // The first run left its count here; without the reset the condition would be false at once and
  // no nesting would happen.
  rig.game.variables[300] = 0;
  rig.game.variables[301] = CScriptMachine::kMaxCallDepth + 1;
  EXPECT_EQ(kRunError, rig.machine.Run(kFirstRecord));
  EXPECT_EQ(kCallTooDeep, rig.LastError());
  // The refused call adds no entry and does not move the PC, so the stack stays full and the PC
  // names the gosub that failed.
  EXPECT_EQ(CScriptMachine::kMaxCallDepth, rig.machine.GetCallDepth());
  EXPECT_EQ(recurse, rig.machine.GetPC());
}

// With an empty stack there is nowhere to go, so the run stops with the PC still on the return,
// three words after the first record.
TEST(ScriptCalls, ReturnWithoutCallStops) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Nop();
  a.Return();
  rig.Load(a);
  EXPECT_EQ(kRunError, rig.machine.Run(-1));
  EXPECT_EQ(kReturnWithoutSub, rig.LastError());
  EXPECT_EQ(kFirstRecord + 3, rig.machine.GetPC());
}

// Depth and entries can come from a save, so they are held to limits here: a depth of 1000 is cut
// to the maximum, and an entry is checked when a return uses it.
TEST(ScriptCalls, RestoredCallStackIsHeldToItsBounds) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Return();
  a.Yield();
  rig.Load(a);
  rig.machine.SetCallDepth(1000);
  EXPECT_EQ(CScriptMachine::kMaxCallDepth, rig.machine.GetCallDepth());
  rig.machine.SetCallDepth(1);
  rig.machine.SetReturnEntry(0, -5);  // a return entry from a bad save
  EXPECT_EQ(kRunError, rig.machine.Run(-1));
  // Depth and entry are both set again, so the second half does not depend on what the failed
  // return left behind.
  rig.machine.SetCallDepth(1);
  // The return record takes three words, so this entry points at the yield after it.
  rig.machine.SetReturnEntry(0, kFirstRecord + 3);
  EXPECT_EQ(kControlYield, rig.machine.Run(kFirstRecord));
  rig.machine.SetReturnEntry(300, 1);  // outside the stack: ignored
  EXPECT_EQ(0, rig.machine.GetReturnEntry(300));
}

// A target outside the script stops the run with the PC on the jump itself, and a gosub that fails
// this way adds nothing to the call stack.
TEST(ScriptCalls, JumpsToLabelsInAndOutOfRange) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t there = a.NewLabel();
  a.Goto(there);
  a.Message("skipped", 1);
  a.Bind(there);
  a.Message("there", 2);
  int32_t badGoto = a.Position();
  a.GotoWord(1 << 20);
  int32_t badGosub = a.Position();
  // Label 5 does not exist, as the script makes a single label.
  a.Record(kRecordControl, kControlGosub, {5, 0});
  rig.Load(a);
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  EXPECT_EQ("there", rig.game.calls.back().text);
  EXPECT_EQ(kRunError, rig.machine.Run(-1));
  EXPECT_EQ(badGoto, rig.machine.GetPC());
  EXPECT_NE(std::string::npos, rig.LastError().find("jump target out of range"));
  // The PC still stands on the failed goto, so the gosub is started by its position.
  EXPECT_EQ(kRunError, rig.machine.Run(badGosub));
  EXPECT_EQ(badGosub, rig.machine.GetPC());
  EXPECT_EQ(0, rig.machine.GetCallDepth());
  EXPECT_NE(std::string::npos, rig.LastError().find("label out of range"));
}

// Index 0 is the newest message and higher indexes go back in time. After adding 0 to 19, index 0
// gives "19" and index 14 gives "5"; index 15 gives an empty text.
TEST(ScriptErrors, RingKeepsTheNewestSixteen) {
  ScriptRig rig;
  for (int i = 0; i < 20; ++i) rig.machine.AddError(std::to_string(i).c_str());
  EXPECT_EQ(1, rig.machine.GetErrorFlag());
  EXPECT_EQ(15, rig.machine.GetErrorCount());
  EXPECT_STREQ("19", rig.machine.GetError(0));
  EXPECT_STREQ("5", rig.machine.GetError(14));
  EXPECT_STREQ("", rig.machine.GetError(15));
  // A message of 400 characters is cut to 255.
  rig.machine.AddError(std::string(400, 'x').c_str());
  EXPECT_EQ(255u, std::string(rig.machine.GetError(0)).size());
}

}  // namespace
