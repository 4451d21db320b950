// Writes compiled scripts from records; see script_assembler.h for the layout.
#include "support/script_assembler.h"

#include <algorithm>
#include <stdexcept>

#include "base/bytes.h"

namespace testsupport {

using namespace scriptexpr;

namespace {

// The header record's length, so the first record added starts at word 19; SetHeaderWord takes it
// as its upper limit.
constexpr int32_t kHeaderWords = 19;

ScriptExpr One(uint32_t word) {
  ScriptExpr e;
  e.items.push_back({word, false, 0});
  return e;
}

// The same character means different things in different groups, so the group and the character
// together pick the operator word.
ScriptExpr Operator(ScriptExpr a, ScriptExpr b, OperatorGroup group, char op) {
  return sx::Binary(std::move(a), std::move(b), OperatorWord(group, op));
}

// The words of a text: its bytes, a zero, padded to whole words.
void AppendText(const std::string& text, std::vector<int32_t>* out) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // The zero goes in before the padding, so "abc" fills one word, "abcd" takes two and an empty
  // text still takes one.
  bytes.push_back(0);
  while (bytes.size() % 4) bytes.push_back(0);
  for (size_t i = 0; i < bytes.size(); i += 4) out->push_back(base::LoadI32(&bytes[i]));
}

}  // namespace

namespace sx {

ScriptExpr Num(int32_t value) {
  // Values of signed 16 bits travel inside the operand word: 32767 stays inline, while 32768
  // becomes a constant item. Its table index is settled only when an assembler writes the
  // expression, since an expression belongs to no assembler while it is being built.
  if (value >= -32768 && value <= 32767) return One(Literal16Word(value));
  ScriptExpr e;
  e.items.push_back({0, true, value});
  return e;
}
ScriptExpr Var(int32_t number) { return One(VariableWord(number)); }
ScriptExpr SmallLiteral(int32_t value) { return One(SmallLiteralWord(value)); }
ScriptExpr Const(int32_t index) { return One(ConstantWord(index)); }
ScriptExpr Temp(int32_t slot) { return One(TemporaryWord(slot)); }
ScriptExpr Word(uint32_t word) { return One(word); }

ScriptExpr AsBlock(ScriptExpr e) {
  e.block = true;
  return e;
}

// The count is kept beside the words and may disagree with them, which gives tests a malformed
// block; any negative count means the real number.
ScriptExpr RawBlock(std::vector<uint32_t> words, int32_t count) {
  ScriptExpr e;
  for (uint32_t w : words) e.items.push_back({w, false, 0});
  e.block = true;
  e.count = count;
  return e;
}

// Only the operands' items are joined; their block flags and count words are dropped, so nested
// expressions flatten into one block. (Var(1) + Num(2)) * Num(3) becomes variable 1, 2, +, 3, *.
ScriptExpr Binary(ScriptExpr a, ScriptExpr b, uint32_t operatorWord) {
  ScriptExpr e;
  e.items = std::move(a.items);
  e.items.insert(e.items.end(), b.items.begin(), b.items.end());
  e.items.push_back({operatorWord, false, 0});
  e.block = true;
  return e;
}

// C++ precedence and parentheses decide the grouping: Var(1) + Num(2) * Num(3) emits variable 1,
// 2, 3, *, +.
ScriptExpr operator+(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '+'); }
ScriptExpr operator-(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '-'); }
ScriptExpr operator*(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '*'); }
ScriptExpr operator/(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '/'); }
ScriptExpr operator%(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '%'); }
ScriptExpr operator&(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '&'); }
ScriptExpr operator^(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '^'); }
ScriptExpr operator|(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kArithmetic, '|'); }
ScriptExpr Set(ScriptExpr variable, ScriptExpr value) {
  return Operator(std::move(variable), std::move(value), kArithmetic, '=');
}
// The only operator here with one operand: its word is appended to the items of a, which also
// keeps its own count setting, unlike in Binary.
ScriptExpr Not(ScriptExpr a) {
  a.items.push_back({OperatorWord(kArithmetic, '!'), false, 0});
  a.block = true;
  return a;
}
ScriptExpr Compound(ScriptExpr variable, char op, ScriptExpr value) {
  return Operator(std::move(variable), std::move(value), kCompound, op);
}
// These return an expression to be written, not a C++ truth value. The group matters: '=' in the
// logical group compares, while '=' in the arithmetic group is the assignment that Set writes.
ScriptExpr operator==(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kLogical, '='); }
ScriptExpr operator!=(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kNonStrict, '!'); }
ScriptExpr operator<(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kStrict, '<'); }
ScriptExpr operator>(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kStrict, '>'); }
ScriptExpr operator<=(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kNonStrict, '<'); }
ScriptExpr operator>=(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kNonStrict, '>'); }
// Overloaded && and || do not short-circuit in C++, so both sides are built and both end up in the
// block.
ScriptExpr operator&&(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kLogical, '&'); }
ScriptExpr operator||(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kLogical, '|'); }
ScriptExpr Xor(ScriptExpr a, ScriptExpr b) { return Operator(std::move(a), std::move(b), kLogical, '^'); }

}  // namespace sx

// The header goes in first so that Position() is right from the first record on. Its table words
// stay zero until PlainWords knows where the tables lie.
ScriptAssembler::ScriptAssembler() {
  words_.assign(kHeaderWords, 0);
  words_[0] = kHeaderWords;
  words_[1] = kRecordHeader;
}

// Equal texts are not merged: each call gives a new number, so adding "a" twice to an empty table
// returns 0 and then 1.
int32_t ScriptAssembler::AddString(std::string_view text) {
  strings_.emplace_back(text);
  return int32_t(strings_.size()) - 1;
}

int32_t ScriptAssembler::AddMessageText(std::string_view text) {
  messages_.emplace_back(text);
  return int32_t(messages_.size()) - 1;
}

// A linear search finds an equal value first, so adding 70000 twice to an empty table returns 0
// both times.
int32_t ScriptAssembler::AddConstant(int32_t value) {
  auto it = std::find(constants_.begin(), constants_.end(), value);
  if (it != constants_.end()) return int32_t(it - constants_.begin());
  constants_.push_back(value);
  return int32_t(constants_.size()) - 1;
}

// The label starts as -1, unbound, so a Goto can name it before its place in the script is known.
int32_t ScriptAssembler::NewLabel() {
  labels_.push_back(-1);
  return int32_t(labels_.size()) - 1;
}

// Call this just before adding the record that the label should point to. Binding again moves the
// label, also for gotos already added, and an unknown number throws.
void ScriptAssembler::Bind(int32_t label) { labels_.at(size_t(label)) = Position(); }

// The value is only remembered here, because PlainWords fills the table words later and would
// overwrite it. When an index is given twice, the last value wins.
void ScriptAssembler::SetHeaderWord(int32_t index, int32_t value) {
  if (index < 0 || index >= kHeaderWords) throw std::out_of_range("header word");
  headerOverrides_.emplace_back(index, value);
}

// The length counts its own word, the class and the code: two operands give 5. Operand 0 therefore
// lies 3 words after the record's start, which Goto and BlockEnd rely on when they patch it.
void ScriptAssembler::Record(int32_t cls, int32_t code, const std::vector<int32_t>& operands) {
  words_.push_back(int32_t(operands.size()) + 3);
  words_.push_back(cls);
  words_.push_back(code);
  words_.insert(words_.end(), operands.begin(), operands.end());
}

void ScriptAssembler::Words(const std::vector<int32_t>& words) { words_.insert(words_.end(), words.begin(), words.end()); }

void ScriptAssembler::End() { words_.push_back(0); }

void ScriptAssembler::Message(std::string_view text, int32_t id, MessageCode kind) {
  Record(kRecordMessage, kind, {AddMessageText(text), id});
}

void ScriptAssembler::CountDownWait(int32_t value) { Record(kRecordMessage, kMessageCountDownWait, {1, value}); }

void ScriptAssembler::CountUpWait(const std::vector<int32_t>& values) {
  std::vector<int32_t> operands{int32_t(values.size())};
  operands.insert(operands.end(), values.begin(), values.end());
  Record(kRecordMessage, kMessageCountUpWait, operands);
}

// The leading count covers the choices alone, although the prompts' string numbers come before
// theirs. With an empty string table, {"yes", "no"} and id 7 give 2, 0, 1, 7; a default choice of
// 1 extends that to 2, 0, 1, 7, 1, 0, 0.
void ScriptAssembler::Choice(const std::vector<std::string>& choices, int32_t id,
                             const std::vector<std::string>& prompts, int32_t defaultChoice, int32_t timeLimit) {
  std::vector<int32_t> operands{int32_t(choices.size())};
  for (const auto& p : prompts) operands.push_back(AddString(p));
  for (const auto& c : choices) operands.push_back(AddString(c));
  operands.push_back(id);
  // One prompt or one nonzero setting is enough for the long form, whose last word tells how many
  // prompts precede the choices.
  if (!prompts.empty() || defaultChoice != 0 || timeLimit != 0) {
    operands.push_back(defaultChoice);
    operands.push_back(timeLimit);
    operands.push_back(int32_t(prompts.size()));
  }
  Record(kRecordMessage, kMessageChoiceList, operands);
}

void ScriptAssembler::Command(SystemCommandCode code, const std::vector<int32_t>& values) {
  std::vector<int32_t> operands{int32_t(values.size())};
  operands.insert(operands.end(), values.begin(), values.end());
  Record(kRecordSystemCommand, code, operands);
}

void ScriptAssembler::CommandValue(SystemCommandCode code, int32_t value) {
  Record(kRecordSystemCommand, code, {1, value});
}

// The count is written as given and is not derived from the text.
void ScriptAssembler::CommandText(SystemCommandCode code, int32_t count, std::string_view text) {
  Record(kRecordSystemCommand, code, {count, AddString(text)});
}

// The count includes the name, so two values give a count of 3.
void ScriptAssembler::Voice(std::string_view name, const std::vector<int32_t>& values) {
  std::vector<int32_t> operands{int32_t(values.size()) + 1, AddString(name)};
  operands.insert(operands.end(), values.begin(), values.end());
  Record(kRecordSystemCommand, kCommandVoice, operands);
}

// The text goes into the message table, not the string table that CommandText and Voice use.
void ScriptAssembler::DebugLine(std::string_view text) {
  Record(kRecordSystemCommand, kCommandDebugLine, {AddMessageText(text)});
}

void ScriptAssembler::AppendExpression(const ScriptExpr& e, std::vector<int32_t>* out) {
  // A lone item is written bare unless a block was asked for; an expression without items becomes
  // a block with count 0.
  bool block = e.block || e.items.size() != 1;
  if (block) {
    out->push_back(int32_t(kExpressionBlock));
    out->push_back(e.count >= 0 ? e.count : int32_t(e.items.size()));
  }
  // Constants get their table entries here, in the order in which expressions are written. On a
  // fresh assembler Num(70000) comes out as the operand for constant 0.
  for (const auto& item : e.items)
    out->push_back(int32_t(item.constant ? ConstantWord(AddConstant(item.value)) : item.word));
}

// The count is the number of arguments, not of words. A bare argument and a block of three items
// give count 2, followed by 1 + 5 words.
void ScriptAssembler::Arguments(int32_t cls, int32_t id, const std::vector<ScriptExpr>& args) {
  std::vector<int32_t> operands{int32_t(args.size())};
  for (const auto& a : args) AppendExpression(a, &operands);
  Record(cls, id, operands);
}

void ScriptAssembler::UserCommand(int32_t id, const std::vector<ScriptExpr>& args) {
  Arguments(kRecordUserCommand, id, args);
}

void ScriptAssembler::UserFunction(int32_t id, const std::vector<ScriptExpr>& args) {
  Arguments(kRecordUserFunction, id, args);
}

void ScriptAssembler::Expression(const ScriptExpr& e) {
  std::vector<int32_t> operands;
  AppendExpression(e, &operands);
  Record(kRecordExpression, 0, operands);
}

void ScriptAssembler::Control(int32_t code, const std::vector<int32_t>& operands) {
  Record(kRecordControl, code, operands);
}

// The record holds only the condition and no distance to its branches; those are simply the
// records added after it.
void ScriptAssembler::If(const ScriptExpr& condition) {
  std::vector<int32_t> operands;
  AppendExpression(condition, &operands);
  Control(kControlIf, operands);
}

void ScriptAssembler::ElseIf(const ScriptExpr& condition) {
  std::vector<int32_t> operands;
  AppendExpression(condition, &operands);
  Control(kControlElseIf, operands);
}

void ScriptAssembler::Else() { Control(kControlElse); }
void ScriptAssembler::Case(int32_t value) { Control(kControlCase, {value}); }

void ScriptAssembler::Conditional(const ScriptExpr& condition) {
  std::vector<int32_t> operands;
  AppendExpression(condition, &operands);
  Control(kControlConditional, operands);
}

// The start must be noted before the record is added, since Position() moves on. The 0 is a
// placeholder that BlockEnd replaces.
void ScriptAssembler::BlockStart() {
  openBlocks_.push_back(Position());
  Control(kControlBlockStart, {0});
}

void ScriptAssembler::BlockEnd() {
  if (openBlocks_.empty()) throw std::logic_error("block end without a start");
  // Blocks nest, so an end belongs to the start opened last.
  int32_t start = openBlocks_.back();
  openBlocks_.pop_back();
  Control(kControlBlockEnd);
  // Measured after the end record is added, so the distance runs from the start record's first
  // word to the word behind the end record. An empty block gives 4 + 3 = 7.
  words_[size_t(start) + 3] = Position() - start;
}

// If the body throws, the block stays open and PlainWords will refuse the script.
void ScriptAssembler::Block(const std::function<void()>& body) {
  BlockStart();
  body();
  BlockEnd();
}

void ScriptAssembler::Nop() { Control(kControlNop); }
// The operand is the label's number, to be looked up in the label table, whereas Goto stores a
// word index.
void ScriptAssembler::Gosub(int32_t label) { Control(kControlGosub, {label, 0}); }
void ScriptAssembler::Return() { Control(kControlReturn); }

void ScriptAssembler::Goto(int32_t label) {
  // The operand's place is taken before the record is added: a Goto at word 19 is patched at word
  // 22.
  gotoFixups_.emplace_back(Position() + 3, label);
  Control(kControlGoto, {0});
}

// The index is written as it stands, with no label and no check, so it can point anywhere.
void ScriptAssembler::GotoWord(int32_t wordIndex) { Control(kControlGoto, {wordIndex}); }
void ScriptAssembler::Restart() { Control(kControlRestart); }
void ScriptAssembler::EndSubScript() { Control(kControlEndSubScript); }
void ScriptAssembler::EndGame() { Control(kControlEndGame); }
void ScriptAssembler::EndReplayedScene() { Control(kControlEndReplayedScene); }
void ScriptAssembler::Yield() { Control(kControlYield); }
void ScriptAssembler::Yield2() { Control(kControlYield2); }
void ScriptAssembler::CallScript(std::string_view name) { Control(kControlCallScript, {AddString(name)}); }
void ScriptAssembler::CallScript2(std::string_view name) { Control(kControlCallScript2, {AddString(name)}); }
void ScriptAssembler::JumpToScript(std::string_view name) { Control(kControlJumpToScript, {AddString(name)}); }

// Works on a copy and leaves the assembler unchanged, so records can still be added afterwards and
// the script built again.
std::vector<int32_t> ScriptAssembler::PlainWords() const {
  if (!openBlocks_.empty()) throw std::logic_error("block without an end");
  std::vector<int32_t> w = words_;
  for (auto [at, label] : gotoFixups_) {
    // Resolved only now, so labels bound after their Goto work too. An unbound one would send the
    // script to word -1 and throws instead.
    int32_t target = labels_.at(size_t(label));
    if (target < 0) throw std::logic_error("goto to an unbound label");
    w[size_t(at)] = target;
  }
  bool tables = !messages_.empty() || !strings_.empty() || !labels_.empty() || !constants_.empty();
  if (tables) w.push_back(0);
  // Reserves a table at the current end and stores its start in the header. An empty table still
  // gets a start, the same as the next table's. All four are reserved before any text, so entries
  // can be filled in while texts are appended.
  auto table = [&](int32_t headerWord, size_t entries) {
    w[size_t(headerWord)] = int32_t(w.size());
    w.resize(w.size() + entries, 0);
    return w[size_t(headerWord)];
  };
  // With a single Message record, words 19 to 23 hold the record, word 24 the end of the chain,
  // word 25 the message table and word 26 the start of the text.
  int32_t messageTable = table(5, messages_.size());
  int32_t stringTable = table(7, strings_.size());
  int32_t labelTable = table(9, labels_.size());
  int32_t constantTable = table(18, constants_.size());
  w[8] = int32_t(labels_.size());
  w[10] = firstLabel_;
  // A label that was never bound and that no goto uses is written as -1.
  for (size_t i = 0; i < labels_.size(); ++i) w[size_t(labelTable) + i] = labels_[i];
  for (size_t i = 0; i < constants_.size(); ++i) w[size_t(constantTable) + i] = constants_[i];
  for (size_t i = 0; i < messages_.size(); ++i) {
    // The entry is the text's absolute word index, so it must be taken before AppendText makes the
    // script longer.
    w[size_t(messageTable) + i] = int32_t(w.size());
    AppendText(messages_[i], &w);
  }
  for (size_t i = 0; i < strings_.size(); ++i) {
    w[size_t(stringTable) + i] = int32_t(w.size());
    AppendText(strings_[i], &w);
  }
  // Applied last, so an override beats the computed table positions and counts.
  for (auto [index, value] : headerOverrides_) w[size_t(index)] = value;
  return w;
}

std::vector<uint8_t> ScriptAssembler::Build() const { return Store(PlainWords()); }

// Static and without checks, so malformed words can be stored too. The header's length 19 is
// stored as 0xFFFFFFEC and a chain end as 0xFFFFFFFF.
std::vector<uint8_t> ScriptAssembler::Store(const std::vector<int32_t>& words) {
  base::ByteWriter out;
  for (int32_t w : words) out.U32(~uint32_t(w));
  return out.Take();
}

}  // namespace testsupport
