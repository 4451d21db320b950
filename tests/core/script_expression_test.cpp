// Script expressions: operands, every operator, wrap-around, division edges,
// variable reads through the callbacks, and each error message.
#include <gtest/gtest.h>

#include <climits>

#include "core/script_codes.h"
#include "script_fixture.h"

using namespace testsupport;
using namespace testsupport::sx;
using namespace scriptexpr;
using scripttest::kFirstRecord;
using scripttest::ScriptRig;

namespace {

// Loads a script whose first record holds the expression and evaluates it.
struct ExpressionRig : ScriptRig {
  int32_t used = 0;
  int32_t Eval(const ScriptExpr& e, std::vector<int32_t> constants = {}) {
    ScriptAssembler a;
    for (int32_t c : constants) a.AddConstant(c);
    a.Expression(e);
    Load(a);
    return machine.Evaluate(kFirstRecord + 3, &used);
  }
};

uint32_t Op(OperatorGroup g, char c) { return OperatorWord(g, c); }

TEST(ScriptExpression, OperatorsOfEveryGroup) {
  struct Case {
    const char* name;
    ScriptExpr e;
    int32_t value;
  };
  const Case cases[] = {
      {"7 + 2", Num(7) + Num(2), 9},
      {"7 - 9", Num(7) - Num(9), -2},
      {"-6 * 7", Num(-6) * Num(7), -42},
      {"7 / 2", Num(7) / Num(2), 3},
      {"-7 / 2 truncates toward zero", Num(-7) / Num(2), -3},
      {"7 / 0 divides by 1", Num(7) / Num(0), 7},
      {"-7 % 2 keeps the dividend's sign", Num(-7) % Num(2), -1},
      {"7 % 0", Num(7) % Num(0), 0},
      {"12 & 10", Num(12) & Num(10), 8},
      {"12 ^ 10", Num(12) ^ Num(10), 6},
      {"12 | 10", Num(12) | Num(10), 14},
      {"!0", Not(Num(0)), 1},
      {"!-3", Not(Num(-3)), 0},
      {"A2 = equality, literal left", Binary(Num(4), Num(4), Op(kCompound, '=')), 1},
      {"A2 = inequality", Binary(Num(4), Num(5), Op(kCompound, '=')), 0},
      {"2 && 0", Num(2) && Num(0), 0},
      {"2 && -1", Num(2) && Num(-1), 1},
      {"0 || -1", Num(0) || Num(-1), 1},
      {"0 || 0", Num(0) || Num(0), 0},
      {"xor 3 5", Xor(Num(3), Num(5)), 0},
      {"xor 3 0", Xor(Num(3), Num(0)), 1},
      {"A3 = ", Num(3) == Num(3), 1},
      {"-1 < 0 is signed", Num(-1) < Num(0), 1},
      {"3 < 3", Num(3) < Num(3), 0},
      {"3 > -3", Num(3) > Num(-3), 1},
      {"3 <= 3", Num(3) <= Num(3), 1},
      {"4 <= 3", Num(4) <= Num(3), 0},
      {"3 >= 4", Num(3) >= Num(4), 0},
      {"3 != 4", Num(3) != Num(4), 1},
      {"A5 = ", Binary(Num(3), Num(3), Op(kNonStrict, '=')), 1},
      // The encoding fixes the order: (2 + 3) * 4 and 2 + 3 * 4.
      {"(2 + 3) * 4", (Num(2) + Num(3)) * Num(4), 20},
      {"2 + 3 * 4", Num(2) + Num(3) * Num(4), 14},
      {"100 - 10 - 1 left to right", Num(100) - Num(10) - Num(1), 89},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpressionRig rig;
    EXPECT_EQ(c.value, rig.Eval(c.e));
    EXPECT_EQ(0, rig.machine.GetErrorFlag()) << rig.LastError();
    EXPECT_EQ(int32_t(c.e.items.size()) + 2, rig.used);
  }
}

TEST(ScriptExpression, ArithmeticWrapsIn32Bits) {
  struct Case {
    const char* name;
    char op;
    int32_t a, b, value;
  };
  const Case cases[] = {
      {"max + 1", '+', INT32_MAX, 1, INT32_MIN},
      {"min - 1", '-', INT32_MIN, 1, INT32_MAX},
      {"65536 * 65536", '*', 65536, 65536, 0},
      {"min * -1", '*', INT32_MIN, -1, INT32_MIN},
      {"min / -1", '/', INT32_MIN, -1, INT32_MIN},
      {"min % -1", '%', INT32_MIN, -1, 0},
      {"min / 0", '/', INT32_MIN, 0, INT32_MIN},
      {"min % 0", '%', INT32_MIN, 0, 0},
      {"20000 + 20000", '+', 20000, 20000, 40000},
      {"-20000 - 20000", '-', -20000, 20000, -40000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpressionRig rig;
    EXPECT_EQ(c.value, rig.Eval(Binary(Num(c.a), Num(c.b), Op(kArithmetic, c.op))));
    EXPECT_EQ(0, rig.machine.GetErrorFlag()) << rig.LastError();
  }
}

TEST(ScriptExpression, LargeIntermediateResultsGoThroughTemporarySlots) {
  ExpressionRig rig;
  // (20000 + 20000) - 39999 = 1, and -32768 does not fit the 16-bit literal.
  EXPECT_EQ(1, rig.Eval((Num(20000) + Num(20000)) - Num(39999)));
  EXPECT_EQ(-32768, rig.Eval(Num(-32767) - Num(1)));
  EXPECT_EQ(70000, rig.Eval(Num(5) + (Num(30000) + Num(39995))));
}

TEST(ScriptExpression, AssignmentsSetVariablesThroughTheCallback) {
  struct Case {
    const char* name;
    ScriptExpr e;
    int32_t before, value, after;
  };
  const Case cases[] = {
      {"= 5", Set(Var(300), Num(5)), 0, 5, 5},
      {"! of a variable sets it", Not(Var(300)), 4, 0, 0},
      {"! of a zero variable", Not(Var(300)), 0, 1, 1},
      {"+=", Compound(Var(300), '+', Num(5)), 10, 15, 15},
      {"-=", Compound(Var(300), '-', Num(5)), 10, 5, 5},
      {"*=", Compound(Var(300), '*', Num(5)), 10, 50, 50},
      {"/=", Compound(Var(300), '/', Num(3)), 10, 3, 3},
      {"/= 0", Compound(Var(300), '/', Num(0)), 10, 10, 10},
      {"%=", Compound(Var(300), '%', Num(3)), 10, 1, 1},
      {"%= 0", Compound(Var(300), '%', Num(0)), 10, 0, 0},
      {"&=", Compound(Var(300), '&', Num(6)), 10, 2, 2},
      {"^=", Compound(Var(300), '^', Num(6)), 10, 12, 12},
      {"|=", Compound(Var(300), '|', Num(6)), 10, 14, 14},
      {"compound ! assigns not", Compound(Var(300), '!', Num(0)), 10, 1, 1},
      {"+= wraps", Compound(Var(300), '+', Num(1)), INT32_MAX, INT32_MIN, INT32_MIN},
      {"chained assignment", Set(Var(301), Set(Var(300), Num(7))), 0, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpressionRig rig;
    rig.game.variables[300] = c.before;
    EXPECT_EQ(c.value, rig.Eval(c.e));
    EXPECT_EQ(c.after, rig.game.variables[300]);
    EXPECT_EQ(0, rig.machine.GetErrorFlag()) << rig.LastError();
  }
}

TEST(ScriptExpression, OperandForms) {
  ExpressionRig rig;
  rig.game.variables[150] = 77;
  EXPECT_EQ(5, rig.Eval(Word(0x80008005u)));
  EXPECT_EQ(1, rig.used);
  EXPECT_EQ(-1, rig.Eval(Word(0x9000FFFFu)));
  EXPECT_EQ(123456, rig.Eval(Word(0x91000001u), {7, 123456}));
  EXPECT_EQ(int32_t(0xC0000005u), rig.Eval(Word(0xC0000005u)));
  EXPECT_EQ(int32_t(0xDFFFFFFFu), rig.Eval(Word(0xDFFFFFFFu)));
  EXPECT_EQ(5, rig.Eval(AsBlock(SmallLiteral(5))));
  EXPECT_EQ(100000, rig.Eval(Num(100000)));  // through the constant table
  EXPECT_EQ(0, rig.machine.GetErrorFlag()) << rig.LastError();
}

TEST(ScriptExpression, VariablesBelow100AndSingleOperandsReadAsSpecial) {
  ExpressionRig rig;
  rig.game.specials[50] = 1234;
  rig.game.variables[150] = 8;
  EXPECT_EQ(1242, rig.Eval(Var(50) + Var(150)));
  // Left operand first, then right; below 100 special, from 100 plain.
  ASSERT_EQ(2u, rig.game.calls.size());
  EXPECT_EQ(ScriptCall::kGetSpecialVariable, rig.game.calls[0].kind);
  EXPECT_EQ(50, rig.game.calls[0].code);
  EXPECT_EQ(ScriptCall::kGetVariable, rig.game.calls[1].kind);
  EXPECT_EQ(150, rig.game.calls[1].code);
  rig.game.calls.clear();
  EXPECT_EQ(8, rig.Eval(Var(150)));
  ASSERT_EQ(1u, rig.game.calls.size());
  EXPECT_EQ(ScriptCall::kGetSpecialVariable, rig.game.calls[0].kind);
  // A variable left alone in a block is read at the end, by the block rule.
  rig.game.calls.clear();
  EXPECT_EQ(8, rig.Eval(AsBlock(Var(150))));
  ASSERT_EQ(1u, rig.game.calls.size());
  EXPECT_EQ(ScriptCall::kGetVariable, rig.game.calls[0].kind);
}

TEST(ScriptExpression, OperandsAreReadWhenTheirOperatorRuns) {
  ExpressionRig rig;
  rig.game.variables[300] = 1;
  // v300 = 10, then v300 + v300 reads the new value.
  ScriptExpr e = Binary(Set(Var(300), Num(10)), Var(300), Op(kArithmetic, '+'));
  EXPECT_EQ(20, rig.Eval(e));
}

TEST(ScriptExpression, ErrorsRecordTheirMessageAndYieldZero) {
  // "単項演算エラー(パラメータ不足)"
  const std::string unary =
      "\x92\x50\x8D\x80\x89\x89\x8E\x5A\x83\x47\x83\x89\x81\x5B(\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x95\x73"
      "\x91\xAB)";
  // "代入演算エラー(パラメータ不足)"
  const std::string assignMissing =
      "\x91\xE3\x93\xFC\x89\x89\x8E\x5A\x83\x47\x83\x89\x81\x5B(\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x95\x73"
      "\x91\xAB)";
  // "代入演算エラー(変数以外に代入しています)"
  const std::string notVariable =
      "\x91\xE3\x93\xFC\x89\x89\x8E\x5A\x83\x47\x83\x89\x81\x5B(\x95\xCF\x90\x94\x88\xC8\x8A\x4F\x82\xC9\x91\xE3"
      "\x93\xFC\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7)";
  // "不当な演算子エラー" + group digit
  const std::string badOperator = "\x95\x73\x93\x96\x82\xC8\x89\x89\x8E\x5A\x8E\x71\x83\x47\x83\x89\x81\x5B";
  // "演算エラー(パラメータ不足)" + group digit
  const std::string missing = "\x89\x89\x8E\x5A\x83\x47\x83\x89\x81\x5B(\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x95\x73\x91\xAB)";
  // "存在しにゃいかつかえない演算子です"
  const std::string unknownGroup =
      "\x91\xB6\x8D\xDD\x82\xB5\x82\xC9\x82\xE1\x82\xA2\x82\xA9\x82\xC2\x82\xA9\x82\xA6\x82\xC8\x82\xA2\x89\x89"
      "\x8E\x5A\x8E\x71\x82\xC5\x82\xB7";
  // "計算式につかえないものがあります"
  const std::string notUsable =
      "\x8C\x76\x8E\x5A\x8E\xAE\x82\xC9\x82\xC2\x82\xA9\x82\xA6\x82\xC8\x82\xA2\x82\xE0\x82\xCC\x82\xAA\x82\xA0"
      "\x82\xE8\x82\xDC\x82\xB7";
  // "計算式が複雑すぎますにゃ"
  const std::string tooComplex =
      "\x8C\x76\x8E\x5A\x8E\xAE\x82\xAA\x95\xA1\x8E\x47\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x82\xC9\x82\xE1";
  // "ポーランド演算スタックがへんです"
  const std::string stackBroken =
      "\x83\x7C\x81\x5B\x83\x89\x83\x93\x83\x68\x89\x89\x8E\x5A\x83\x58\x83\x5E\x83\x62\x83\x4E\x82\xAA\x82\xD6"
      "\x82\xF1\x82\xC5\x82\xB7";
  // "変数でも数値でもにゃいのに・・・"
  const std::string neither =
      "\x95\xCF\x90\x94\x82\xC5\x82\xE0\x90\x94\x92\x6C\x82\xC5\x82\xE0\x82\xC9\x82\xE1\x82\xA2\x82\xCC\x82\xC9"
      "\x81\x45\x81\x45\x81\x45";

  std::vector<uint32_t> deep(256, Literal16Word(1));
  struct Case {
    const char* name;
    ScriptExpr e;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unary on an empty stack", RawBlock({Op(kArithmetic, '!')}), unary},
      {"A0 arithmetic with one operand", RawBlock({Literal16Word(1), Op(kArithmetic, '+')}), assignMissing},
      {"A0 assignment with one operand", RawBlock({VariableWord(300), Op(kArithmetic, '=')}), assignMissing},
      {"A2 with one operand", RawBlock({VariableWord(300), Op(kCompound, '=')}), assignMissing},
      {"assignment to a literal", Set(Num(3), Num(4)), notVariable},
      {"compound assignment to a literal", Compound(Num(3), '+', Num(4)), notVariable},
      {"compound not to a literal", Compound(Num(3), '!', Num(4)), notVariable},
      {"unknown A0 character", Binary(Num(1), Num(2), Op(kArithmetic, '<')), badOperator + "1"},
      {"A0 character in the middle bits", Binary(Num(1), Num(2), Op(kArithmetic, '+') | 0x100u), badOperator + "1"},
      {"unknown A2 character", Binary(Var(300), Num(2), Op(kCompound, '<')), badOperator + "2"},
      {"A3 with one operand", RawBlock({Literal16Word(1), Op(kLogical, '&')}), missing + "4"},
      {"unknown A3 character", Binary(Num(1), Num(2), Op(kLogical, '+')), badOperator + "3"},
      {"A4 with one operand", RawBlock({Literal16Word(1), Op(kStrict, '<')}), missing + "5"},
      {"unknown A4 character", Binary(Num(1), Num(2), Op(kStrict, '=')), badOperator + "4"},
      {"A5 with one operand", RawBlock({Literal16Word(1), Op(kNonStrict, '<')}), missing + "6"},
      {"unknown A5 character", Binary(Num(1), Num(2), Op(kNonStrict, '+')), badOperator + "5"},
      {"operator of group A1", Binary(Num(1), Num(2), 0xA100002Bu), unknownGroup},
      {"a plain number in a block", RawBlock({5u}), notUsable},
      {"a plain number as a single operand", Word(5u), notUsable},
      {"256 entries on the stack", RawBlock(deep), tooComplex},
      {"two operands and no operator", RawBlock({Literal16Word(1), Literal16Word(2)}), stackBroken},
      {"an empty block", RawBlock({}), stackBroken},
      {"operand of an unknown kind", RawBlock({0x93000001u}), neither},
      {"single operand of an unknown kind", Word(0x9F000001u), neither},
      {"variable word with stray bits", AsBlock(Word(0x80010005u)), neither},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpressionRig rig;
    rig.game.variables[300] = 9;
    EXPECT_EQ(0, rig.Eval(c.e));
    EXPECT_EQ(c.message, rig.LastError());
    EXPECT_EQ(9, rig.game.variables[300]);
  }
}

TEST(ScriptExpression, ChangesBeforeAnErrorStay) {
  ExpressionRig rig;
  ScriptExpr e = Binary(Set(Var(300), Num(6)), Num(1), Op(kArithmetic, '<'));
  EXPECT_EQ(0, rig.Eval(e));
  EXPECT_EQ(6, rig.game.variables[300]);
}

TEST(ScriptExpression, The255thWaitingOperandStillFits) {
  ExpressionRig rig;
  std::vector<uint32_t> words(255, Literal16Word(1));
  for (int i = 0; i < 254; ++i) words.push_back(Op(kArithmetic, '+'));
  EXPECT_EQ(255, rig.Eval(RawBlock(words)));
  EXPECT_EQ(0, rig.machine.GetErrorFlag()) << rig.LastError();
}

TEST(ScriptExpression, BadConstantOrBlockPositionsAreReported) {
  ExpressionRig rig;
  EXPECT_EQ(0, rig.Eval(Const(3), {1}));
  EXPECT_NE(std::string::npos, rig.LastError().find("constant 3 out of range"));
  EXPECT_EQ(0, rig.machine.Evaluate(-4));
  EXPECT_EQ(0, rig.machine.Evaluate(rig.machine.GetWordCount()));
  // A block whose count runs past the end of the script.
  ScriptAssembler a;
  a.Words({int32_t(kExpressionBlock), 1000});
  rig.Load(a);
  int32_t used = -1;
  EXPECT_EQ(0, rig.machine.Evaluate(kFirstRecord, &used));
  EXPECT_EQ(0, used);
  EXPECT_NE(std::string::npos, rig.LastError().find("outside the script"));
}

}  // namespace
