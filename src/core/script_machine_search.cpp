// Moving the script machine's PC from outside a run: to a label (scene
// replay), to the case matching a choice, and back to the message or choice
// record a loaded game was saved at.
#include "base/encoding.h"
#include "core/script_machine.h"

int CScriptMachine::StartAtLabel(int32_t n) {
  int32_t target;
  if (!loaded_ || n < 0) return 0;
  int64_t label = int64_t(firstLabel_) + n;
  if (label >= labelCount_) return 0;
  if (!LabelTarget(label, &target)) {
    AddErrorFormat("Script label %lld out of range", static_cast<long long>(label));
    return 0;
  }
  pc_ = target;
  return 1;
}

int32_t CScriptMachine::FindCase(int32_t start, int32_t value) {
  if (!loaded_) return -1;
  int32_t at = start == -1 ? pc_ : start;
  if (at >= wordCount_) return 0;
  Record r;
  if (ReadRecord(at, &r) && IsControl(r, kControlBlockStart)) at = r.End();
  while (at < wordCount_) {
    if (at >= 0 && Word(at) == 0) {
      AddError(enc::GetBuiltInTexts().noMoreScript);
      return 0;
    }
    if (!ReadRecord(at, &r)) {
      AddErrorFormat("Bad script record at word %d", at);
      return 0;
    }
    if (!IsControl(r, kControlCase)) {
      AddError(enc::GetBuiltInTexts().notCase);
      return at;
    }
    if (r.length < 4) {
      AddErrorFormat("Bad script record at word %d", at);
      return 0;
    }
    // Only the low 16 bits of a case value count; a negative value never matches.
    int32_t caseValue = Word(at + 3) & 0xFFFF;
    at = r.End();
    if (caseValue == value) return at;
    if (at >= wordCount_) break;
    if (Word(at) == 0) {
      AddError(enc::GetBuiltInTexts().caseNotFoundA);
      return 0;
    }
    if (!ReadRecord(at, &r)) {
      AddErrorFormat("Bad script record at word %d", at);
      return 0;
    }
    if (!IsControl(r, kControlBlockStart)) {
      at = r.End();
      continue;
    }
    int32_t distance = r.length >= 4 ? Word(at + 3) : 0;
    if (distance < r.length || distance > wordCount_ - at) {
      AddErrorFormat("Bad script block at word %d", at);
      return 0;
    }
    at += distance;
    if (ReadRecord(at, &r) && IsControl(r, kControlBlockEnd)) at = r.End();
  }
  AddError(enc::GetBuiltInTexts().caseNotFoundB);
  return 0;
}

int CScriptMachine::FindMessage(int32_t id) {
  Record r;
  for (int32_t at = 0; loaded_ && ReadRecord(at, &r); at = r.End()) {
    bool message = r.cls == kRecordMessage && r.code >= kMessageWithWindow && r.code <= kMessageKind3;
    if (message && r.length >= 5 && Word(at + 4) == id) {
      pc_ = r.End();
      return 1;
    }
  }
  return 0;
}

int CScriptMachine::FindChoice(int32_t id) {
  Record r;
  ChoiceList c;
  for (int32_t at = 0; loaded_ && ReadRecord(at, &r); at = r.End()) {
    if (r.cls == kRecordMessage && r.code == kMessageChoiceList && ParseChoiceList(r, &c) && c.id == id) {
      pc_ = r.End();
      return 1;
    }
  }
  return 0;
}

// Layout, with L the record's length: word 3 = n choices. When L = n + 5,
// words 4 .. 4+n-1 are the string numbers and word 4+n is the id. Otherwise
// word L-1 = m prompt lines, words 4 .. 4+n+m-1 the n + m string numbers, word
// 4+n+m the id, and when the record has room for them (L >= n + m + 8), words
// L-3 and L-2 the default choice and the time limit (else both 0).
bool CScriptMachine::ParseChoiceList(const Record& r, ChoiceList* c) const {
  int32_t L = r.length;
  if (L < 5) return false;
  int32_t n = Word(r.at + 3);
  if (n < 0 || n > L - 5) return false;
  *c = ChoiceList{n, 0, 0, 0, 0};
  if (L == n + 5) {
    c->id = Word(r.at + 4 + n);
  } else {
    int32_t m = Word(r.at + L - 1);
    if (m < 0 || m > L - n - 6) return false;
    c->prompts = m;
    c->id = Word(r.at + 4 + n + m);
    if (L >= n + m + 8) {
      c->defaultChoice = Word(r.at + L - 3);
      c->timeLimit = Word(r.at + L - 2);
    }
  }
  return c->choices + c->prompts <= kMaxChoiceStrings;
}
