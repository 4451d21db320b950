// Script control flow: if / else-if / else chains, conditionals, blocks, and
// the searches that move the PC from outside a run (cases after a choice,
// messages and choices of a loaded game, labels of a replayed scene).
#include <gtest/gtest.h>

#include "core/script_codes.h"
#include "script_fixture.h"

using namespace testsupport;
using namespace testsupport::sx;
using scripttest::kFirstRecord;
using scripttest::ScriptRig;

namespace {

// "case以外発見"
const std::string kNotCase = "case\x88\xC8\x8A\x4F\x94\xAD\x8C\xA9";
// "case発見できずB"
const std::string kCaseNotFoundB = "case\x94\xAD\x8C\xA9\x82\xC5\x82\xAB\x82\xB8" "B";

// The ids of the messages a run shows until it yields something else.
std::vector<int32_t> ShownIds(ScriptRig& rig) {
  std::vector<int32_t> ids;
  while (rig.machine.Run(-1) == kMessageWithWindow) ids.push_back(rig.game.calls.back().count);
  return ids;
}

TEST(ScriptFlow, IfElseRunsOneBranch) {
  struct Case {
    int32_t condition;
    std::vector<int32_t> shown;
  };
  // Conditions are true above 0: -1 is false.
  const Case cases[] = {{5, {1, 3}}, {0, {2, 3}}, {-1, {2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    ScriptRig rig;
    ScriptAssembler a;
    a.If(Var(300));
    a.Block([&] { a.Message("A", 1); });
    a.Else();
    a.Message("B", 2);  // an unbracketed body: one record
    a.Message("after", 3);
    rig.Load(a);
    rig.game.variables[300] = c.condition;
    EXPECT_EQ(c.shown, ShownIds(rig));
  }
}

TEST(ScriptFlow, ElseIfChainRunsExactlyOneBody) {
  struct Case {
    int32_t value;
    std::vector<int32_t> shown;
  };
  const Case cases[] = {{1, {1, 9}}, {2, {2, 9}}, {3, {3, 9}}, {7, {4, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ScriptRig rig;
    ScriptAssembler a;
    a.If(Var(300) == Num(1));
    a.Block([&] { a.Message("one", 1); });
    a.ElseIf(Var(300) == Num(2));
    a.Block([&] {
      a.Message("two", 2);
      a.Nop();
    });
    a.ElseIf(Var(300) == Num(3));
    a.Message("three", 3);
    a.Else();
    a.Block([&] { a.Message("other", 4); });
    a.Message("after", 9);
    rig.Load(a);
    rig.game.variables[300] = c.value;
    EXPECT_EQ(c.shown, ShownIds(rig));
  }
}

TEST(ScriptFlow, ConditionalSkipsExactlyTheNextRecordOrBlock) {
  struct Case {
    int32_t condition;
    std::vector<int32_t> shown;
  };
  const Case cases[] = {{1, {1, 2, 3, 5}}, {0, {3, 4, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    ScriptRig rig;
    ScriptAssembler a;
    a.Conditional(Var(300));
    a.Block([&] {
      a.Message("in block", 1);
      a.Conditional(Num(1));  // a nested block counts as part of the body
      a.Block([&] { a.Message("nested", 2); });
    });
    a.Message("after block", 3);
    // A control record as an unbracketed body is skipped alone, not with its own body.
    a.Conditional(Var(300));
    a.Conditional(Num(0));
    a.Message("body of the inner", 4);
    a.Message("last", 5);
    rig.Load(a);
    rig.game.variables[300] = c.condition;
    EXPECT_EQ(c.shown, ShownIds(rig));
  }
}

TEST(ScriptFlow, CaseMetInTheFlowSkipsToTheEndOfTheSwitch) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Choice({"x", "y"}, 3);
  a.BlockStart();
  a.Case(1);
  a.Block([&] { a.Message("one", 1); });
  a.Case(2);
  a.Message("two", 2);
  a.BlockEnd();
  a.Message("after", 9);
  rig.Load(a);
  ASSERT_EQ(kMessageChoiceList, rig.machine.Run(-1));
  int32_t body = rig.machine.FindCase(-1, 1);
  ASSERT_GT(body, 0);
  rig.machine.SetPC(body);
  EXPECT_EQ((std::vector<int32_t>{1, 9}), ShownIds(rig));
}

TEST(ScriptSearch, FindCaseMatchesTheLow16BitsOfTheCaseValue) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t switchStart = a.Position();
  a.BlockStart();
  a.Case(1);
  int32_t body1 = a.Position();
  a.Block([&] { a.Message("one", 1); });
  a.Case(65538);  // bits 16 and 1
  int32_t body2 = a.Position();
  a.Message("two", 2);
  a.Case(0xFFFF);
  a.Message("ffff", 3);
  int32_t end = a.Position();
  a.BlockEnd();
  a.Message("after", 9);
  rig.Load(a);
  EXPECT_EQ(body1, rig.machine.FindCase(switchStart, 1));
  EXPECT_EQ(body2, rig.machine.FindCase(switchStart, 2));
  EXPECT_EQ(0, rig.machine.GetErrorFlag());
  // Negative values never match (case values are compared by their low 16 bits).
  // Without a match the search stops after the last case body: here the
  // switch's own block end is not a case.
  EXPECT_EQ(end, rig.machine.FindCase(switchStart, -1));
  EXPECT_EQ(kNotCase, rig.LastError());
  rig.machine.SetPC(switchStart);
  EXPECT_EQ(end, rig.machine.FindCase(-1, 4));
}

TEST(ScriptSearch, FindCaseStepsOverABlockEndAfterABlockBody) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t start = a.Position();
  a.Case(1);
  a.Block([&] { a.Message("one", 1); });
  a.Words({3, kRecordControl, kControlBlockEnd});  // a stray end after the body
  int32_t after = a.Position();
  a.Message("after", 9);
  rig.Load(a);
  EXPECT_EQ(after, rig.machine.FindCase(start, 5));
}

TEST(ScriptSearch, FindCaseAtTheEndOfTheScript) {
  ScriptRig rig;
  ScriptAssembler a;
  int32_t start = a.Position();
  a.Case(1);
  a.Nop();
  rig.Load(a);
  EXPECT_EQ(0, rig.machine.FindCase(start, 2));
  EXPECT_EQ(kCaseNotFoundB, rig.LastError());
  EXPECT_EQ(0, rig.machine.FindCase(rig.machine.GetWordCount(), 2));
  EXPECT_EQ(-1, CScriptMachine(&rig.game, -1).FindCase(-1, 1));
}

TEST(ScriptSearch, FindMessageAndFindChoiceMoveAfterTheRecord) {
  ScriptRig rig;
  ScriptAssembler a;
  a.Message("one", 10);
  a.Choice({"a", "b"}, 4);
  int32_t afterShortChoice = a.Position();
  a.Message("two", 11, kMessageKind3);
  int32_t afterTwo = a.Position();
  a.Choice({"c"}, 5, {"#q"}, 1, 3000);
  int32_t afterLongChoice = a.Position();
  a.Nop();
  rig.Load(a);
  EXPECT_EQ(1, rig.machine.FindMessage(11));
  EXPECT_EQ(afterTwo, rig.machine.GetPC());
  EXPECT_EQ(1, rig.machine.FindChoice(5));
  EXPECT_EQ(afterLongChoice, rig.machine.GetPC());
  EXPECT_EQ(1, rig.machine.FindChoice(4));
  EXPECT_EQ(afterShortChoice, rig.machine.GetPC());
  EXPECT_EQ(0, rig.machine.FindMessage(12));
  EXPECT_EQ(0, rig.machine.FindChoice(10));  // a message id is not a choice id
  EXPECT_EQ(afterShortChoice, rig.machine.GetPC());
}

TEST(ScriptSearch, StartAtLabelCountsFromThisFilesFirstLabel) {
  ScriptRig rig;
  ScriptAssembler a;
  a.SetFirstLabel(1);
  int32_t l0 = a.NewLabel(), l1 = a.NewLabel(), l2 = a.NewLabel();
  a.Bind(l0);
  a.Nop();
  a.Bind(l1);
  int32_t at1 = a.Position();
  a.Nop();
  a.Bind(l2);
  int32_t at2 = a.Position();
  a.Nop();
  rig.Load(a);
  EXPECT_EQ(1, rig.machine.StartAtLabel(0));
  EXPECT_EQ(at1, rig.machine.GetPC());
  EXPECT_EQ(1, rig.machine.StartAtLabel(1));
  EXPECT_EQ(at2, rig.machine.GetPC());
  EXPECT_EQ(0, rig.machine.StartAtLabel(2));  // label count - first label
  EXPECT_EQ(0, rig.machine.StartAtLabel(-1));
  EXPECT_EQ(at2, rig.machine.GetPC());
}

}  // namespace
