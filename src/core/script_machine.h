// The script machine: runs one compiled scenario script (spt\%s.spt) record by
// record, evaluates its expressions, keeps the call stack of in-script
// subroutines and hands everything that concerns the game to a CGameCallBack.
// It returns to the script driver whenever a record asks the game to wait or
// to change scripts. The script file is outside input: every position, length,
// index and depth taken from it is checked, and a bad script stops with a
// message in the error ring.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "core/script_codes.h"
#include "core/script_expression.h"

class CGameCallBack;

class CScriptMachine {
 public:
  static constexpr int32_t kDefaultCapacity = 262144;
  static constexpr int32_t kReturnStackSize = 256;
  static constexpr int32_t kSavedReturnEntries = 255;  // what a save point keeps
  static constexpr int32_t kMaxCallDepth = 253;
  static constexpr int32_t kMaxArguments = 256;
  static constexpr int32_t kMaxChoiceStrings = 252;
  static constexpr int32_t kHeaderWords = 19;  // the header words the machine reads
  static constexpr int32_t kMaxPathBytes = 255;
  static constexpr int32_t kErrorSlots = 16;
  static constexpr int32_t kErrorTextBytes = 256;
  static constexpr int64_t kDefaultRecordBudget = 10000000;

  // capacity in words, -1 for kDefaultCapacity.
  CScriptMachine(CGameCallBack* game, int32_t capacity);
  ~CScriptMachine();
  CScriptMachine(const CScriptMachine&) = delete;
  CScriptMachine& operator=(const CScriptMachine&) = delete;

  // Loads a game file (path relative to the game folder, at most 255 bytes).
  // 1 loaded or already loaded (same name, ignoring ASCII case), 0 failed; a
  // failed load leaves the machine empty, so Run answers kRunError.
  int LoadScript(const char* path);
  // Loads the bytes of a script file as they are stored (bit-inverted words)
  // under the given name; what LoadScript does after reading the file.
  int LoadScriptData(const char* path, std::span<const uint8_t> bytes);

  // Runs from start (-1 for the current PC) until a record yields; the result
  // is the yield code (core/script_codes.h).
  int32_t Run(int32_t start);
  int32_t GetPC() const { return pc_; }
  // The code of the user command whose record the PC is at (what the next
  // run hands to the game first), or -1 when the record there is another.
  int32_t NextUserCommand() const;
  void SetPC(int32_t pc) { pc_ = pc; }

  // The call stack as a save point copies and restores it. A restored depth is
  // held to 0..kMaxCallDepth; return entries are checked when they are used.
  int32_t GetCallDepth() const { return callDepth_; }
  void SetCallDepth(int32_t depth);
  int32_t GetReturnEntry(int32_t i) const;
  void SetReturnEntry(int32_t i, int32_t pc);

  // PC := label n counted from this file's first label; 0 when there is none.
  int StartAtLabel(int32_t n);
  // The word index of the body of the case whose value matches, after a
  // choice. -1 when nothing is loaded; 0 (never a case body) when the switch
  // is malformed or runs into the end of the script.
  int32_t FindCase(int32_t start, int32_t value);
  // PC := the record after the message record with this id, or after the
  // choice-list record with this choice-list id; 1 found, 0 not.
  int FindMessage(int32_t id);
  int FindChoice(int32_t id);

  // Texts and constants of the header tables. An index outside the tables
  // records an error and gives "" (or 0).
  const char* GetMessageText(int32_t n);
  const char* GetString(int32_t n);
  int32_t GetConstant(int32_t n);

  // Evaluates the expression at a word index; used receives the number of
  // words it takes (1 or c + 2).
  int32_t Evaluate(int32_t index, int32_t* used = nullptr);
  int32_t OperandValue(uint32_t word);
  static int32_t VariableIndex(uint32_t word);

  void AddError(const char* text);
  int GetErrorFlag() const { return errorFlag_; }
  int32_t GetErrorCount() const { return errorCount_; }
  // The recorded error texts, 0 the most recent; "" beyond the count.
  const char* GetError(int32_t age) const;

  int IsLoaded() const { return loaded_; }
  int32_t GetWordCount() const { return wordCount_; }
  const char* GetScriptName() const { return scriptName_.c_str(); }
  // At most this many records run in one Run; a script that runs longer
  // without yielding is stopped as a runaway loop.
  void SetRecordBudget(int64_t records) { recordBudget_ = records; }

 private:
  // A record of the chain: its word index, length, class and code.
  struct Record {
    int32_t at;
    int32_t length;
    int32_t cls;
    int32_t code;
    int32_t End() const { return at + length; }
  };
  // A choice-list record taken apart.
  struct ChoiceList {
    int32_t choices;
    int32_t prompts;
    int32_t id;
    int32_t defaultChoice;
    int32_t timeLimit;
  };
  static constexpr int32_t kGoOn = 0;  // a record that does not yield

  int32_t Word(int32_t i) const { return base::LoadI32(&bytes_[size_t(i) * 4]); }
  // True when a whole record of at least three words starts at at.
  bool ReadRecord(int32_t at, Record* r) const {
    if (at < 0 || at >= wordCount_) return false;
    int32_t length = Word(at);
    if (length < 3 || length > wordCount_ - at) return false;
    *r = Record{at, length, Word(at + 1), Word(at + 2)};
    return true;
  }
  bool IsControl(const Record& r, int32_t code) const { return r.cls == kRecordControl && r.code == code; }
  bool ParseChoiceList(const Record& r, ChoiceList* c) const;
  // Entry n of a header table at pos, checked against the words loaded.
  bool TableEntry(int32_t pos, int64_t n, int32_t* out) const;
  bool LabelTarget(int64_t label, int32_t* target) const;
  const char* TextAt(int32_t pos, int32_t n) const;
  void AddErrorFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Unload();

  // Run's record steps (script_machine_run.cpp).
  int32_t Step(const Record& r, int32_t* args);
  int32_t StepControl(const Record& r);
  int32_t StepMessage(const Record& r, int32_t* args);
  int32_t StepSystemCommand(const Record& r, int32_t* args);
  int32_t StepUserCall(const Record& r, int32_t* args);
  int32_t StepIf(Record r);
  bool SkipBody();
  bool Condition(const Record& r, int32_t* value);
  int32_t BadRecord(const Record& r, const char* what);
  int32_t CopyOperands(const Record& r, int32_t count, int32_t* args);

  // The evaluator (script_expression.cpp). A fault is an expression that runs
  // past its limit: the record holding it is malformed.
  int32_t EvaluateWithin(int32_t index, int32_t limit, int32_t* used, bool* fault);
  int32_t EvaluateBlock(int32_t from, int32_t count);
  bool ApplyOperator(uint32_t word, int32_t* size);
  int32_t SingleOperandValue(uint32_t word);
  int32_t ConstantOperand(int32_t n);
  uint32_t ResultWord(int32_t value, int32_t position);

  int32_t callDepth_ = 0;
  int32_t returnStack_[kReturnStackSize] = {};
  CGameCallBack* game_;
  std::string scriptName_;
  // The loaded words as bytes in file order (texts are read in place), one
  // zero word more than the capacity so that every text ends inside. Taken
  // cleared from the system, so that the pages past the loaded script are
  // never touched: the machines' capacities cost only what their scripts fill.
  struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
  int32_t wordCount_ = 0;
  int32_t pc_ = 0;
  int32_t messageTable_ = 0;
  int32_t stringTable_ = 0;
  int32_t labelCount_ = 0;
  int32_t labelTable_ = 0;
  int32_t firstLabel_ = 0;
  int32_t constantTable_ = 0;
  int loaded_ = 0;
  int errorFlag_ = 0;
  char errors_[kErrorSlots][kErrorTextBytes] = {};
  int32_t errorCount_ = 0;
  int32_t nextErrorSlot_ = 0;
  int32_t capacity_;
  int64_t recordBudget_ = kDefaultRecordBudget;
  bool running_ = false;
  uint32_t stack_[scriptexpr::kStackSize] = {};
  int32_t temporaries_[scriptexpr::kTemporarySlots] = {};
};
