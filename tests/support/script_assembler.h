// A script assembler for tests and the demo game: builds compiled scripts
// (spt\%s.spt) from records written in C++, producing exactly the bytes the
// script machine loads (little-endian words, each stored bit-inverted).
//
//   testsupport::ScriptAssembler a;
//   using namespace testsupport::sx;
//   a.Expression(Set(Var(300), Num(0)));
//   int32_t loop = a.NewLabel();
//   a.Bind(loop);
//   a.Message("\x82\xA0", 1);                 // message id 1
//   a.Expression(Compound(Var(300), '+', Num(1)));
//   a.Conditional(Var(300) < Num(3));          // next record runs when true
//   a.Goto(loop);
//   a.Choice({"yes", "no"}, 7);                // choice-list id 7
//   a.BlockStart();
//   a.Case(1); a.Block([&] { a.Message("...", 2); });
//   a.Case(2); a.Block([&] { a.EndGame(); });
//   a.BlockEnd();
//   folder.Write("spt/start.spt", a.Build());
//
// Layout: the header record (19 words) at word 0, the records in the order
// they were added (Position() is the word index of the next one), then, when
// the script has texts, labels or constants, a length-0 word that ends the
// chain, the message, string, label and constant tables and the texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/script_codes.h"
#include "core/script_expression.h"

namespace testsupport {

// An expression: a single operand word, or a reverse-Polish block.
struct ScriptExpr {
  // One word; constant set marks a value that goes into the constant table
  // when the expression is written (its word is then the constant operand).
  struct Item {
    uint32_t word = 0;
    bool constant = false;
    int32_t value = 0;
  };
  std::vector<Item> items;
  bool block = false;      // written as a block even with one item
  int32_t count = -1;      // a block's count word when it should lie (-1: the real count)
};

// Building expressions. Operators take their operands in order and emit them
// in reverse Polish order; an expression of one operand is written as a
// single operand word unless AsBlock asks for the block form.
namespace sx {

ScriptExpr Num(int32_t value);          // a literal; beyond 16 bits through the constant table
ScriptExpr Var(int32_t number);         // variable 0..32767 (0x8000nnnn)
ScriptExpr SmallLiteral(int32_t value); // 0..32767 as 0x8000nnnn with bit 15 set
ScriptExpr Const(int32_t index);        // constant-table entry (0x9100nnnn)
ScriptExpr Temp(int32_t slot);          // temporary slot (0x9200nnnn)
ScriptExpr Word(uint32_t word);         // any word as it stands
ScriptExpr AsBlock(ScriptExpr e);
// A block holding exactly these words, with a count word (-1: their number).
ScriptExpr RawBlock(std::vector<uint32_t> words, int32_t count = -1);
// a, b, then the operator word.
ScriptExpr Binary(ScriptExpr a, ScriptExpr b, uint32_t operatorWord);

// Group A0: arithmetic (wrapping), assignment and not.
ScriptExpr operator+(ScriptExpr a, ScriptExpr b);
ScriptExpr operator-(ScriptExpr a, ScriptExpr b);
ScriptExpr operator*(ScriptExpr a, ScriptExpr b);
ScriptExpr operator/(ScriptExpr a, ScriptExpr b);
ScriptExpr operator%(ScriptExpr a, ScriptExpr b);
ScriptExpr operator&(ScriptExpr a, ScriptExpr b);
ScriptExpr operator^(ScriptExpr a, ScriptExpr b);
ScriptExpr operator|(ScriptExpr a, ScriptExpr b);
ScriptExpr Set(ScriptExpr variable, ScriptExpr value);
ScriptExpr Not(ScriptExpr a);
// Group A2: variable op= value for op in + - * / % & ^ |, and '!' (variable =
// not value).
ScriptExpr Compound(ScriptExpr variable, char op, ScriptExpr value);
// Comparisons and logic, each 1 or 0.
ScriptExpr operator==(ScriptExpr a, ScriptExpr b);  // group A3 '='
ScriptExpr operator!=(ScriptExpr a, ScriptExpr b);  // group A5 '!'
ScriptExpr operator<(ScriptExpr a, ScriptExpr b);   // group A4
ScriptExpr operator>(ScriptExpr a, ScriptExpr b);
ScriptExpr operator<=(ScriptExpr a, ScriptExpr b);  // group A5
ScriptExpr operator>=(ScriptExpr a, ScriptExpr b);
ScriptExpr operator&&(ScriptExpr a, ScriptExpr b);  // group A3
ScriptExpr operator||(ScriptExpr a, ScriptExpr b);
ScriptExpr Xor(ScriptExpr a, ScriptExpr b);         // group A3 '^'

}  // namespace sx

class ScriptAssembler {
 public:
  ScriptAssembler();

  // Tables. Each returns the entry's number.
  int32_t AddString(std::string_view text);
  int32_t AddMessageText(std::string_view text);
  int32_t AddConstant(int32_t value);  // the same value shares one entry
  // Labels are numbered in the label table from 0; Bind puts one at Position().
  int32_t NewLabel();
  void Bind(int32_t label);
  // Header word 10: the number of this file's first label (StartAtLabel counts from it).
  void SetFirstLabel(int32_t label) { firstLabel_ = label; }
  // Overrides a header word (0..18) after the tables are placed.
  void SetHeaderWord(int32_t index, int32_t value);

  // The word index of the next record.
  int32_t Position() const { return int32_t(words_.size()); }

  // Any record: length, class, code, then the operands.
  void Record(int32_t cls, int32_t code, const std::vector<int32_t>& operands);
  // Words as they stand (malformed scripts).
  void Words(const std::vector<int32_t>& words);
  // A length-0 word: the end of the chain.
  void End();

  // Messages (class kRecordMessage).
  void Message(std::string_view text, int32_t id, MessageCode kind = kMessageWithWindow);
  void CountDownWait(int32_t value);
  void CountUpWait(const std::vector<int32_t>& values);
  // A choice list: the prompt lines and choices as the game shows them, the
  // choice-list id, and when timeLimit or defaultChoice is not 0 (or there are
  // prompt lines) the long form with both.
  void Choice(const std::vector<std::string>& choices, int32_t id, const std::vector<std::string>& prompts = {},
              int32_t defaultChoice = 0, int32_t timeLimit = 0);

  // System commands (class kRecordSystemCommand). Command writes word 3 = the
  // number of values and the values from word 4, the form most codes take.
  void Command(SystemCommandCode code, const std::vector<int32_t>& values = {});
  // Codes that take their count from word 4 (auto mode, 0x33330052-5A).
  void CommandValue(SystemCommandCode code, int32_t value);
  // Codes with a string at word 4: layer picture (count = layer), debug titles.
  void CommandText(SystemCommandCode code, int32_t count, std::string_view text);
  // The voice command: word 4 the name's string number, which is also the
  // voice's number, and from word 5 the values: the channel (0-3), the
  // volume offset, the loop flag, the position and the motion fields.
  void Voice(std::string_view name, const std::vector<int32_t>& values);
  void DebugLine(std::string_view text);

  // User calls and expressions.
  void UserCommand(int32_t id, const std::vector<ScriptExpr>& args);
  void UserFunction(int32_t id, const std::vector<ScriptExpr>& args);
  void Expression(const ScriptExpr& e);

  // Control flow (class kRecordControl).
  void If(const ScriptExpr& condition);
  void ElseIf(const ScriptExpr& condition);
  void Else();
  void Case(int32_t value);
  void Conditional(const ScriptExpr& condition);
  // Blocks: the distance of each start is filled in by its matching end.
  void BlockStart();
  void BlockEnd();
  void Block(const std::function<void()>& body);
  void Nop();
  void Gosub(int32_t label);
  void Return();
  void Goto(int32_t label);
  void GotoWord(int32_t wordIndex);
  void Restart();
  void EndSubScript();
  void EndGame();
  void EndReplayedScene();
  void Yield();
  void Yield2();
  void CallScript(std::string_view name);
  void CallScript2(std::string_view name);
  void JumpToScript(std::string_view name);

  // The plain words and the stored bytes of the whole script.
  std::vector<int32_t> PlainWords() const;
  std::vector<uint8_t> Build() const;
  // The stored form of any plain words.
  static std::vector<uint8_t> Store(const std::vector<int32_t>& words);

 private:
  void Control(int32_t code, const std::vector<int32_t>& operands = {});
  void AppendExpression(const ScriptExpr& e, std::vector<int32_t>* out);
  void Arguments(int32_t cls, int32_t id, const std::vector<ScriptExpr>& args);

  std::vector<int32_t> words_;
  std::vector<std::string> messages_, strings_;
  std::vector<int32_t> constants_;
  std::vector<int32_t> labels_;  // word index of each label, -1 unbound
  std::vector<std::pair<int32_t, int32_t>> gotoFixups_;  // word to patch, label
  std::vector<int32_t> openBlocks_;
  std::vector<std::pair<int32_t, int32_t>> headerOverrides_;
  int32_t firstLabel_ = 0;
};

}  // namespace testsupport
