// Running a script: the record chain, control flow with blocks, subroutine
// calls, and the records that hand messages, commands and user calls to the
// game. Every operand is checked against its record before it is read; a bad
// record stops the run with kRunError and the PC on that record.
#include <algorithm>
#include <cstring>

#include "base/encoding.h"
#include "core/game_callback.h"
#include "core/script_machine.h"

namespace {

// Clears a run-active mark however the run ends.
class RunningMark {
 public:
  explicit RunningMark(bool* flag) : flag_(flag) { *flag_ = true; }
  ~RunningMark() { *flag_ = false; }

 private:
  bool* flag_;
};

}  // namespace

int32_t CScriptMachine::Run(int32_t start) {
  if (!loaded_) return kRunError;
  if (running_) {
    AddError("Script machine run again from its own callback");
    return kRunError;
  }
  if (start != -1) {
    if (start >= wordCount_) return kRunEndOfScript;
    pc_ = start;
  }
  RunningMark mark(&running_);
  // Command arguments; only the values a record supplies are passed.
  int32_t args[kMaxArguments];
  for (int64_t budget = recordBudget_;; --budget) {
    if (pc_ >= wordCount_) return kRunEndOfScript;
    if (pc_ < 0) {
      AddErrorFormat("Script position %d out of range", pc_);
      return kRunError;
    }
    if (budget <= 0) {
      AddErrorFormat("Script ran %lld records without a wait", static_cast<long long>(recordBudget_));
      return kRunError;
    }
    Record r;
    if (Word(pc_) == 0) {
      AddError(enc::GetBuiltInTexts().noMoreScript);
      return kRunEndOfScript;
    }
    if (!ReadRecord(pc_, &r)) {
      AddErrorFormat("Bad script record length %d at word %d", Word(pc_), pc_);
      return kRunError;
    }
    int32_t result = Step(r, args);
    if (result != kGoOn) return result;
  }
}

int32_t CScriptMachine::NextUserCommand() const {
  Record r;
  if (!loaded_ || !ReadRecord(pc_, &r) || r.cls != kRecordUserCommand) return -1;
  return r.code;
}

// A record that yields advances the PC (where it does) before it calls the
// game, so a game that moves the PC or loads another script into this machine
// from the callback keeps what it set.
int32_t CScriptMachine::Step(const Record& r, int32_t* args) {
  switch (r.cls) {
    case kRecordControl:
      return StepControl(r);
    case kRecordUserCommand:
    case kRecordUserFunction:
      return StepUserCall(r, args);
    case kRecordExpression: {
      int32_t value;
      if (!Condition(r, &value)) return kRunError;
      pc_ = r.End();
      return kGoOn;
    }
    case kRecordMessage:
      return StepMessage(r, args);
    case kRecordSystemCommand:
      return StepSystemCommand(r, args);
    default:  // the header, and records of classes the machine does not know
      pc_ = r.End();
      return kGoOn;
  }
}

int32_t CScriptMachine::BadRecord(const Record& r, const char* what) {
  AddErrorFormat("Bad script record at word %d: %s", r.at, what);
  return kRunError;
}

// Evaluates the expression at word 3, which must lie inside the record.
bool CScriptMachine::Condition(const Record& r, int32_t* value) {
  int32_t used;
  bool fault;
  *value = EvaluateWithin(r.at + 3, r.End(), &used, &fault);
  if (fault) BadRecord(r, "expression outside the record");
  return !fault;
}

int32_t CScriptMachine::StepControl(const Record& r) {
  switch (r.code) {
    case kControlIf:
      return StepIf(r);
    case kControlConditional: {
      int32_t value;
      if (!Condition(r, &value)) return kRunError;
      pc_ = r.End();
      if (value <= 0 && !SkipBody()) return kRunError;
      return kGoOn;
    }
    // Met in the normal flow, a branch has run: skip this one with its body.
    case kControlElseIf:
    case kControlElse:
    case kControlCase:
      pc_ = r.End();
      return SkipBody() ? kGoOn : kRunError;
    case kControlReturn:
      if (callDepth_ == 0) {
        AddError(enc::GetBuiltInTexts().returnWithoutSub);
        return kRunError;
      }
      pc_ = returnStack_[--callDepth_];
      return kGoOn;
    case kControlGosub: {
      int32_t target;
      if (r.length < 4) return BadRecord(r, "no label");
      if (!LabelTarget(Word(r.at + 3), &target)) return BadRecord(r, "label out of range");
      if (callDepth_ + 1 > kMaxCallDepth) {
        AddError(enc::GetBuiltInTexts().subroutinesTooDeep);
        return kRunError;
      }
      returnStack_[callDepth_++] = r.End();
      pc_ = target;
      return kGoOn;
    }
    case kControlGoto: {
      if (r.length < 4) return BadRecord(r, "no target");
      int32_t target = Word(r.at + 3);
      if (target < 0 || target > wordCount_) return BadRecord(r, "jump target out of range");
      pc_ = target;
      return kGoOn;
    }
    case kControlRestart:
    case kControlEndSubScript:
    case kControlEndGame:
      return r.code;
    case kControlEndReplayedScene:
    case kControlYield:
    case kControlYield2:
      pc_ = r.End();
      return r.code;
    case kControlCallScript:
    case kControlCallScript2:
    case kControlJumpToScript: {
      const char* name = r.length >= 4 ? TextAt(stringTable_, Word(r.at + 3)) : nullptr;
      if (!name) return BadRecord(r, "script name out of range");
      pc_ = r.End();
      game_->SystemCommand(r.code, 0, name);
      return r.code;
    }
    default:  // no operation, block start and end, unknown codes
      pc_ = r.End();
      return kGoOn;
  }
}

// An if-else-if-else chain: the first branch whose condition is above 0 runs;
// the else-if and else records after it are skipped when the flow meets them.
int32_t CScriptMachine::StepIf(Record r) {
  for (;;) {
    int32_t value;
    if (!Condition(r, &value)) return kRunError;
    pc_ = r.End();
    if (value > 0) return kGoOn;
    if (!SkipBody()) return kRunError;
    Record next;
    if (!ReadRecord(pc_, &next)) return kGoOn;
    if (IsControl(next, kControlElse)) {
      pc_ = next.End();
      return kGoOn;
    }
    if (!IsControl(next, kControlElseIf)) return kGoOn;
    r = next;
  }
}

// Skips the record or block at the PC. A record the run cannot read is left
// for the run to report.
bool CScriptMachine::SkipBody() {
  Record r;
  if (!ReadRecord(pc_, &r)) return true;
  if (!IsControl(r, kControlBlockStart)) {
    pc_ = r.End();
    return true;
  }
  int32_t distance = r.length >= 4 ? Word(r.at + 3) : 0;
  if (distance < r.length || distance > wordCount_ - r.at) {
    BadRecord(r, "block length out of range");
    return false;
  }
  pc_ = r.at + distance;
  return true;
}

// Copies count operands from word 4 into args (at most kMaxArguments) and
// zeroes the rest, so a game that reads a value the record lacks reads 0.
// -1 when the record does not hold them.
int32_t CScriptMachine::CopyOperands(const Record& r, int32_t count, int32_t* args) {
  if (count < 0 || count > r.length - 4) return -1;
  int32_t n = std::min(count, kMaxArguments);
  for (int32_t i = 0; i < n; ++i) args[i] = Word(r.at + 4 + i);
  std::fill(args + n, args + kMaxArguments, 0);
  return n;
}

int32_t CScriptMachine::StepMessage(const Record& r, int32_t* args) {
  switch (r.code) {
    case kMessageWithWindow:
    case kMessageKind2:
    case kMessageKind3: {
      if (r.length < 5) return BadRecord(r, "message without text or id");
      const char* text = TextAt(messageTable_, Word(r.at + 3));
      if (!text) return BadRecord(r, "message text out of range");
      int32_t id = Word(r.at + 4);
      pc_ = r.End();
      game_->SystemCommand(r.code, id, text);
      return kMessageWithWindow;
    }
    case kMessageCountDownWait: {
      if (r.length < 5) return BadRecord(r, "wait without a value");
      int32_t wait = Word(r.at + 4);
      pc_ = r.End();
      game_->SystemCommand(r.code, 1, &wait);
      return wait != 0 ? r.code : kGoOn;
    }
    case kMessageCountUpWait: {
      int32_t n = r.length >= 4 ? CopyOperands(r, Word(r.at + 3), args) : -1;
      if (n < 0) return BadRecord(r, "value count out of range");
      pc_ = r.End();
      game_->SystemCommand(r.code, n, args);
      return r.code;
    }
    case kMessageChoiceList: {
      ChoiceList c;
      if (!ParseChoiceList(r, &c)) return BadRecord(r, "choice list layout");
      int32_t strings = c.choices + c.prompts;
      int32_t block[kMaxChoiceStrings + 5];
      block[0] = c.choices;
      block[1] = c.prompts;
      for (int32_t i = 0; i < strings; ++i) block[2 + i] = Word(r.at + 4 + i);
      block[2 + strings] = c.timeLimit;
      block[3 + strings] = c.defaultChoice;
      block[4 + strings] = c.id;
      pc_ = r.End();
      game_->SystemCommand(r.code, strings + 5, block);
      return r.code;
    }
    default:
      pc_ = r.End();
      return kGoOn;
  }
}

int32_t CScriptMachine::StepSystemCommand(const Record& r, int32_t* args) {
  // What each command passes: its count and values from word 3 on, a fixed
  // number of values from word 4, a text, or only a count.
  int32_t count = 0;
  const void* data = nullptr;
  auto word = [&](int32_t k, int32_t* v) {
    if (k >= r.length) return false;
    *v = Word(r.at + k);
    return true;
  };
  int32_t w3 = 0, w4 = 0;
  switch (r.code) {
    case kCommandMusic:
    case kCommandSoundEffect:
    case kCommandLayerEffect:
    case kCommandLayerRects:
    case kCommandMessageState:
    case kCommandMessageWindowMode:
    case kCommandVoice:
      if (!word(3, &w3) || (count = CopyOperands(r, w3, args)) < 0) return BadRecord(r, "value count out of range");
      data = args;
      if (r.code == kCommandVoice) {
        const char* voice = word(4, &w4) ? TextAt(stringTable_, w4) : nullptr;
        if (!voice) return BadRecord(r, "voice name out of range");
        game_->SetCommandText(r.code, 1, voice);
      }
      break;
    case kCommandResetLayer:
    case kCommandUnused19:
    case kCommandFilmSeen:
    case kCommandFrameTime:
    case kCommandCgSeen:
      count = r.code == kCommandCgSeen ? 2 : 1;
      if (CopyOperands(r, count, args) < 0) return BadRecord(r, "missing values");
      data = args;
      break;
    case kCommandLayerPicture:
    case kCommandDebugTitle1:
    case kCommandDebugTitle2:
      if (!word(4, &w4) || !(data = TextAt(stringTable_, w4))) return BadRecord(r, "string out of range");
      count = 1;
      if (r.code == kCommandLayerPicture) word(3, &count);
      break;
    case kCommandDebugLine:
      if (!word(3, &w3) || !(data = TextAt(messageTable_, w3))) return BadRecord(r, "message text out of range");
      count = 1;
      break;
    case kCommandAutoMode:
    case kCommandNone:
    case kCommandConfigMask:
    case kCommandWindowDesign:
    case kCommandPlainValue1:
    case kCommandPlainValue2:
    case kCommandForcedMessageSpeed:
    case kCommandMessageControl2:
    case kCommandMessageControl3:
    case kCommandMessageControl4:
      if (!word(4, &count)) return BadRecord(r, "no value");
      break;
    case kCommandCaptureScreen:
    case kCommandResetAllLayers:
    case kCommandMessageWindowOn:
    case kCommandDefaultFrameTime:
      break;
    default:  // not a command of this machine: no call
      pc_ = r.End();
      return kGoOn;
  }
  pc_ = r.End();
  game_->SystemCommand(r.code, count, data);
  return kGoOn;
}

// User commands and user functions: word 3 = argument count (more than
// kMaxArguments are not evaluated), then one expression per argument.
int32_t CScriptMachine::StepUserCall(const Record& r, int32_t* args) {
  if (r.length < 4) return BadRecord(r, "no argument count");
  int32_t n = Word(r.at + 3);
  if (n < 0) return BadRecord(r, "negative argument count");
  n = std::min(n, kMaxArguments);
  int32_t at = r.at + 4;
  for (int32_t i = 0; i < n; ++i) {
    int32_t used;
    bool fault;
    args[i] = EvaluateWithin(at, r.End(), &used, &fault);
    if (fault) return BadRecord(r, "argument outside the record");
    at += used;
  }
  pc_ = r.End();
  if (r.cls == kRecordUserCommand) {
    game_->UserCommand(r.code, n, args);
    return kRunAfterUserCommand;
  }
  game_->UserFunction(r.code, n, args);
  return kGoOn;
}
