// Malformed scripts: every bad length, target, index and count stops the
// script with a message and never reaches outside the machine's words (the
// sanitizer build runs these).
#include <gtest/gtest.h>

#include "core/script_codes.h"
#include "script_fixture.h"

using namespace testsupport;
using namespace testsupport::sx;
using scripttest::kFirstRecord;
using scripttest::ScriptRig;

namespace {

// One malformed script: build adds the records, and patch then changes words whose positions are
// known only once the script is assembled.
struct Case {
  const char* name;
  std::function<void(ScriptAssembler&)> build;
  // Changes the plain words after assembly (null: none).
  std::function<void(std::vector<int32_t>&)> patch;
  int32_t result;  // of the first Run
};

// Writes a record with the length the caller states, which need not match the operands. Cases use
// it where the length itself is the lie.
void Raw(ScriptAssembler& a, int32_t cls, int32_t code, std::vector<int32_t> operands, int32_t length) {
  std::vector<int32_t> w{length, cls, code};
  w.insert(w.end(), operands.begin(), operands.end());
  a.Words(w);
}

// The damage lies in the contents, not in the file, so the load accepts each script and the fault
// comes to light when Run reaches the record.
TEST(ScriptMalformed, BadScriptsStopCleanly) {
  const std::vector<Case> cases = {
      {"record longer than the script", [](auto& a) { Raw(a, kRecordControl, kControlNop, {}, 50); }, nullptr,
       kRunError},
      {"record length 1", [](auto& a) { a.Words({1, 0, 0}); }, nullptr, kRunError},
      {"record length 2", [](auto& a) { a.Words({2, 0, 0}); }, nullptr, kRunError},
      {"negative record length", [](auto& a) { a.Words({-3, 0, 0}); }, nullptr, kRunError},
      {"record of length 0 before the end", [](auto& a) { a.Words({0, 0, 0}); }, nullptr, kRunEndOfScript},
      {"record cut by the end of the file", [](auto& a) { a.Words({5, kRecordMessage}); }, nullptr, kRunError},
      {"goto before the start", [](auto& a) { a.GotoWord(-1); }, nullptr, kRunError},
      {"goto past the end", [](auto& a) { a.GotoWord(1 << 30); }, nullptr, kRunError},
      {"goto without a target", [](auto& a) { Raw(a, kRecordControl, kControlGoto, {}, 3); }, nullptr, kRunError},
      {"gosub to a negative label", [](auto& a) { a.Record(kRecordControl, kControlGosub, {-1, 0}); }, nullptr,
       kRunError},
      {"gosub with the label table outside the script",
       [](auto& a) {
         // The first label made has number 0, which is why Bind(0) places this one.
         a.Gosub(a.NewLabel());
         a.Bind(0);
         // Header word 9 holds the position of the label table, so the lookup now starts far
         // outside the words.
         a.SetHeaderWord(9, 1 << 30);
       },
       nullptr, kRunError},
      {"gosub to a label outside the script",
       [](auto& a) {
         a.Gosub(a.NewLabel());
         a.Bind(0);
       },
       [](auto& w) { w[size_t(w[9])] = int32_t(w.size()) + 100; }, kRunError},
      {"gosub with a huge label count",
       [](auto& a) {
         // The claimed label count in header word 8 covers label 1000000, so the comparison with
         // the count passes and the table position must be checked against the words as well.
         a.Record(kRecordControl, kControlGosub, {1000000, 0});
         a.SetHeaderWord(8, INT32_MAX);
       },
       nullptr, kRunError},
      {"message text number out of range", [](auto& a) { a.Record(kRecordMessage, kMessageWithWindow, {7, 1}); },
       nullptr, kRunError},
      {"message table at a negative position",
       [](auto& a) {
         a.Message("x", 1);
         // Header word 5 holds the position of the message table; here it lies before the start.
         a.SetHeaderWord(5, -100);
       },
       nullptr, kRunError},
      {"message text starting outside the script", [](auto& a) { a.Message("x", 1); },
       [](auto& w) { w[size_t(w[5])] = -8; }, kRunError},
      {"message without its id", [](auto& a) { a.Record(kRecordMessage, kMessageWithWindow, {0}); }, nullptr,
       kRunError},
      {"script name out of range", [](auto& a) { a.Record(kRecordControl, kControlCallScript, {3}); }, nullptr,
       kRunError},
      {"condition outside its record", [](auto& a) { a.Record(kRecordControl, kControlIf, {}); }, nullptr, kRunError},
      {"expression block longer than its record",
       [](auto& a) {
         // The block claims three words, but the record holds one.
         a.Record(kRecordExpression, 0, {int32_t(scriptexpr::kExpressionBlock), 3, 1});
         // The words of this record follow directly, so a check against the end of the script
         // alone would let the block read them as its own.
         a.Nop();
       },
       nullptr, kRunError},
      {"expression block with a negative count",
       [](auto& a) { a.Record(kRecordExpression, 0, {int32_t(scriptexpr::kExpressionBlock), -2}); }, nullptr,
       kRunError},
      {"user command with a negative count", [](auto& a) { a.Record(kRecordUserCommand, 1, {-1}); }, nullptr,
       kRunError},
      {"user function arguments past the record",
       [](auto& a) {
         // Three arguments are announced and one is present. As above, the next record supplies
         // words that must not be read as arguments.
         a.Record(kRecordUserFunction, 1, {3, int32_t(scriptexpr::Literal16Word(1))});
         a.Nop();
       },
       nullptr, kRunError},
      {"count-up wait counting past its record", [](auto& a) { a.Record(kRecordMessage, kMessageCountUpWait, {9, 1}); },
       nullptr, kRunError},
      {"music counting past its record", [](auto& a) { a.Record(kRecordSystemCommand, kCommandMusic, {100, 1, 2}); },
       nullptr, kRunError},
      {"music with a negative count", [](auto& a) { a.Record(kRecordSystemCommand, kCommandMusic, {-1, 1}); },
       nullptr, kRunError},
      {"voice name out of range", [](auto& a) { a.Record(kRecordSystemCommand, kCommandVoice, {1, 99}); }, nullptr,
       kRunError},
      {"layer picture without its name", [](auto& a) { a.Record(kRecordSystemCommand, kCommandLayerPicture, {1}); },
       nullptr, kRunError},
      {"cg seen with one value", [](auto& a) { a.Record(kRecordSystemCommand, kCommandCgSeen, {1}); }, nullptr,
       kRunError},
      {"choice count past the record", [](auto& a) { a.Record(kRecordMessage, kMessageChoiceList, {40, 1}); },
       nullptr, kRunError},
      {"choice with a negative prompt count",
       [](auto& a) { a.Record(kRecordMessage, kMessageChoiceList, {1, 0, 0, -5}); }, nullptr, kRunError},
      {"choice with too many strings",
       [](auto& a) {
         std::vector<int32_t> ops{200};
         // Room for the count and 260 string numbers. The record is as long as its counts say,
         // unlike the case whose count runs past its record.
         ops.resize(1 + 260, 0);
         ops.push_back(3);   // id
         ops.push_back(0);   // default
         ops.push_back(0);   // time
         ops.push_back(60);  // prompt lines: 200 + 60 strings
         a.Record(kRecordMessage, kMessageChoiceList, ops);
       },
       nullptr, kRunError},
      {"skipped block with distance 0",
       [](auto& a) {
         // A condition of 0 makes the machine skip the block that follows, which is when the
         // distance in the block start is used.
         a.Conditional(Num(0));
         // A distance of 0 would leave the skip where it is, and the run would not get any
         // further.
         a.Record(kRecordControl, kControlBlockStart, {0});
       },
       nullptr, kRunError},
      {"skipped block reaching backwards",
       [](auto& a) {
         a.Conditional(Num(0));
         // A negative distance would lead back to words before the block, possibly to the same
         // condition again.
         a.Record(kRecordControl, kControlBlockStart, {-40});
       },
       nullptr, kRunError},
      {"skipped block past the end",
       [](auto& a) {
         // The same skip reached through If in place of Conditional.
         a.If(Num(0));
         a.Record(kRecordControl, kControlBlockStart, {1000});
       },
       nullptr, kRunError},
      {"skipped block start without a length",
       [](auto& a) {
         a.Conditional(Num(0));
         // With no operand, the word after the record would be taken for the distance.
         a.Record(kRecordControl, kControlBlockStart, {});
       },
       nullptr, kRunError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptAssembler a;
    // A good record comes first, so the machine has to reach the malformed one by walking the
    // chain, at kFirstRecord + 3.
    a.Nop();
    c.build(a);
    std::vector<int32_t> words = a.PlainWords();
    // The patch works on plain words, so it must come before Store turns them into the file's
    // form.
    if (c.patch) c.patch(words);
    ScriptRig rig;
    ASSERT_EQ(1, rig.machine.LoadScriptData("spt\\bad.spt", ScriptAssembler::Store(words)));
    EXPECT_EQ(c.result, rig.machine.Run(-1));
    // The flag is set even for the record of length 0, whose run ends with kRunEndOfScript like a
    // script that has run out.
    EXPECT_EQ(1, rig.machine.GetErrorFlag());
    EXPECT_FALSE(rig.LastError().empty());
    // The searches walk the same records without leaving the words.
    for (int32_t start : {-1, 0, kFirstRecord, kFirstRecord + 3, rig.machine.GetWordCount() - 1})
      (void)rig.machine.FindCase(start, 1);
    (void)rig.machine.FindMessage(1);
    (void)rig.machine.FindChoice(3);
    (void)rig.machine.StartAtLabel(0);
    // The range starts below 0 and goes past the few texts these scripts have, so both ends of the
    // tables are tried.
    for (int32_t i = -1; i < 4; ++i) {
      (void)rig.machine.GetString(i);
      (void)rig.machine.GetMessageText(i);
      (void)rig.machine.GetConstant(i);
    }
  }
}

// Files that cannot be a script at all.
TEST(ScriptMalformed, FilesThatDoNotLoad) {
  ScriptAssembler ok;
  ok.Message("m", 1);
  // A valid file to cut from, so that the missing end is the only thing wrong with the third case.
  std::vector<uint8_t> bytes = ok.Build();
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {1, 2, 3}},
      {"cut inside the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptRig rig;
    EXPECT_EQ(0, rig.machine.LoadScriptData("spt\\bad.spt", c.data));
    EXPECT_EQ(kRunError, rig.machine.Run(-1));
    // FindCase reports failure as -1, while FindMessage and StartAtLabel report 0.
    EXPECT_EQ(-1, rig.machine.FindCase(-1, 1));
    EXPECT_EQ(0, rig.machine.FindMessage(1));
    EXPECT_EQ(0, rig.machine.StartAtLabel(0));
    EXPECT_STREQ("", rig.machine.GetString(0));
  }
}

// A file cut inside a word keeps its whole words; texts end inside the buffer
// even when the cut removes their terminator.
TEST(ScriptMalformed, TextsAlwaysEndInsideTheWords) {
  ScriptAssembler a;
  // Seven letters and the terminating zero fill exactly two words, so the zero is the top byte of
  // the last word.
  a.Message("abcdefg", 1);  // the text is the last thing in the file
  std::vector<int32_t> words = a.PlainWords();
  // The low byte is stored first, so 0x65 to 0x68 read as "efgh" and no zero is left before the
  // end of the words.
  words.back() = 0x68676665;  // "efgh" without the terminating zero
  std::vector<uint8_t> bytes = ScriptAssembler::Store(words);
  // One byte is not enough for another word, so the word count stays as it was.
  bytes.push_back(0x55);  // and a stray byte
  ScriptRig rig;
  ASSERT_EQ(1, rig.machine.LoadScriptData("spt\\cut.spt", bytes));
  EXPECT_EQ(int32_t(words.size()), rig.machine.GetWordCount());
  EXPECT_EQ(kMessageWithWindow, rig.machine.Run(-1));
  // All four bytes of the last word belong to the text, which stops there and does not take in the
  // stray byte.
  EXPECT_EQ("abcdefgh", rig.game.calls.back().text);
}

}  // namespace
