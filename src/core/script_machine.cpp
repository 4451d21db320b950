// The script machine's storage: loading a script file, the header tables, the
// call stack a save point copies, and the error ring.
#include "core/script_machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "base/encoding.h"
#include "host/debug_log.h"
#include "host/game_folder.h"

namespace {

// Header words read by the machine.
constexpr int32_t kHeaderMessageTable = 5;
constexpr int32_t kHeaderStringTable = 7;
constexpr int32_t kHeaderLabelCount = 8;
constexpr int32_t kHeaderLabelTable = 9;
constexpr int32_t kHeaderFirstLabel = 10;
constexpr int32_t kHeaderConstantTable = 18;

// Only the letters A to Z are folded; other bytes must match exactly, whatever the locale.
bool SameNameIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// A capacity of -1 asks for the default; other negative values become 0.
CScriptMachine::CScriptMachine(CGameCallBack* game, int32_t capacity)
    : game_(game), capacity_(capacity == -1 ? kDefaultCapacity : (capacity < 0 ? 0 : capacity)) {
  // The extra word holds the zero that ends the last text, and adding it as size_t keeps the
  // largest capacity from overflowing.
  bytes_.reset(static_cast<uint8_t*>(std::calloc(size_t(capacity_) + 1, 4)));
  if (!bytes_) {  // no room for the words: a machine that holds no script
    capacity_ = 0;
    // One word is still needed because Unload writes to it.
    bytes_.reset(static_cast<uint8_t*>(std::calloc(1, 4)));
  }
}

CScriptMachine::~CScriptMachine() = default;

// Starts a script from its first word with an empty call stack. Position and depth are reset even
// when the path is null or loading fails.
int CScriptMachine::LoadScript(const char* path) {
  pc_ = 0;
  callDepth_ = 0;
  if (!path) return 0;
  // A script already in memory is only restarted, without reading its file again.
  if (loaded_ && SameNameIgnoringCase(scriptName_, path)) return 1;
  // The path may point into this machine's own words (a script naming the
  // next one), so it is copied before the words change.
  std::string name(path);
  std::vector<uint8_t> file;
  if (name.size() > size_t(kMaxPathBytes)) {
    Unload();
    AddError("Script path too long");
    return 0;
  }
  // A file larger than the machine's words is refused before it is read.
  const host::ReadResult read = host::ReadGameFileLimited(name, size_t(capacity_) * 4 + 3, &file);
  if (read == host::ReadResult::kTooLarge) {
    Unload();
    host::DebugLog("[script] %.200s: more than the %d words the machine has room for\n", name.c_str(), capacity_);
    AddErrorFormat("%.200s%s", name.c_str(), enc::GetBuiltInTexts().fileTooLarge);
    return 0;
  }
  if (read == host::ReadResult::kUnreadable) {
    Unload();
    AddErrorFormat("%.200s%s", name.c_str(), enc::GetBuiltInTexts().fileUnreadable);
    return 0;
  }
  if (read != host::ReadResult::kRead) {
    Unload();
    AddErrorFormat("Script File not found:%s", name.c_str());
    return 0;
  }
  return LoadScriptData(name.c_str(), file);
}

int CScriptMachine::LoadScriptData(const char* path, std::span<const uint8_t> bytes) {
  std::string name(path ? path : "");
  // The old script goes first, so each failure below leaves the machine empty, not half replaced.
  // The name was copied above because this clears the first word, where path may point.
  Unload();
  pc_ = 0;
  callDepth_ = 0;
  if (name.size() > size_t(kMaxPathBytes)) {
    AddError("Script path too long");
    return 0;
  }
  size_t words = bytes.size() / 4;
  if (words > size_t(capacity_)) {
    host::DebugLog("[script] %.200s: %zu words, room for %d\n", name.c_str(), words, capacity_);
    AddErrorFormat("%.200s%s", name.c_str(), enc::GetBuiltInTexts().fileTooLarge);
    return 0;
  }
  // The header words read below must exist.
  if (words < size_t(kHeaderWords)) {
    host::DebugLog("[script] %.200s: shorter than the script header\n", name.c_str());
    AddErrorFormat("%.200s%s", name.c_str(), enc::GetBuiltInTexts().fileDamaged);
    return 0;
  }
  size_t n = words * 4;
  // The file holds each byte inverted: 0xFE stands for 0x01.
  for (size_t i = 0; i < n; ++i) bytes_[i] = uint8_t(~bytes[i]);
  std::memset(&bytes_[n], 0, 4);  // the word after the script ends every text
  wordCount_ = int32_t(words);
  // Table positions are taken as they are; TableEntry checks them at each lookup, so a bad table
  // fails only when used.
  messageTable_ = Word(kHeaderMessageTable);
  stringTable_ = Word(kHeaderStringTable);
  labelCount_ = Word(kHeaderLabelCount);
  labelTable_ = Word(kHeaderLabelTable);
  firstLabel_ = Word(kHeaderFirstLabel);
  constantTable_ = Word(kHeaderConstantTable);
  scriptName_ = name;
  loaded_ = 1;
  return 1;
}

// A word count of 0 makes TableEntry refuse each position, so the table fields need no reset.
void CScriptMachine::Unload() {
  loaded_ = 0;
  wordCount_ = 0;
  scriptName_.clear();
  std::memset(bytes_.get(), 0, 4);
}

// Clamping keeps a restored depth within the call stack.
void CScriptMachine::SetCallDepth(int32_t depth) {
  callDepth_ = depth < 0 ? 0 : (depth > kMaxCallDepth ? kMaxCallDepth : depth);
}

int32_t CScriptMachine::GetReturnEntry(int32_t i) const {
  return i >= 0 && i < kReturnStackSize ? returnStack_[i] : 0;
}

void CScriptMachine::SetReturnEntry(int32_t i, int32_t pc) {
  if (i >= 0 && i < kReturnStackSize) returnStack_[i] = pc;
}

bool CScriptMachine::TableEntry(int32_t pos, int64_t n, int32_t* out) const {
  // The sum is 64 bits wide so that it cannot wrap past the check. With 105 words and a table at
  // 100, entry 4 is the last readable one.
  int64_t at = int64_t(pos) + n;
  if (pos < 0 || n < 0 || at >= wordCount_) return false;
  *out = Word(int32_t(at));
  return true;
}

bool CScriptMachine::LabelTarget(int64_t label, int32_t* target) const {
  int32_t t;
  if (label < 0 || label >= labelCount_ || !TableEntry(labelTable_, label, &t)) return false;
  // A target equal to the word count is allowed: it is the end of the script. A text, by contrast,
  // must start inside it.
  if (t < 0 || t > wordCount_) return false;
  *target = t;
  return true;
}

// The table gives a word index, hence the factor 4. The pointer leads into the machine's own
// words, so another load changes what it shows.
const char* CScriptMachine::TextAt(int32_t pos, int32_t n) const {
  int32_t start;
  if (!loaded_ || !TableEntry(pos, n, &start) || start < 0 || start >= wordCount_) return nullptr;
  return reinterpret_cast<const char*>(&bytes_[size_t(start) * 4]);
}

// A bad number records an error and yields an empty text, so callers get no null.
const char* CScriptMachine::GetMessageText(int32_t n) {
  const char* t = TextAt(messageTable_, n);
  if (t) return t;
  AddErrorFormat("Script message text %d out of range", n);
  return "";
}

const char* CScriptMachine::GetString(int32_t n) {
  const char* t = TextAt(stringTable_, n);
  if (t) return t;
  AddErrorFormat("Script string %d out of range", n);
  return "";
}

int32_t CScriptMachine::GetConstant(int32_t n) {
  int32_t v;
  if (loaded_ && TableEntry(constantTable_, n, &v)) return v;
  AddErrorFormat("Script constant %d out of range", n);
  return 0;
}

// Stores the text, cut to the slot size, over the oldest entry once the ring is full. The count
// stops one below the number of slots.
void CScriptMachine::AddError(const char* text) {
  errorFlag_ = 1;
  char* slot = errors_[nextErrorSlot_];
  std::snprintf(slot, kErrorTextBytes, "%s", text);
  if (errorCount_ < kErrorSlots - 1) ++errorCount_;
  nextErrorSlot_ = (nextErrorSlot_ + 1) % kErrorSlots;
}

void CScriptMachine::AddErrorFormat(const char* format, ...) {
  char text[kErrorTextBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // AddError prints through "%s", so percent signs in the finished text stay literal.
  AddError(text);
}

// Age 0 is the newest error.
const char* CScriptMachine::GetError(int32_t age) const {
  if (age < 0 || age >= errorCount_) return "";
  // Adding two rounds keeps the dividend positive: with the next slot 0 and age 0, the result is
  // the last slot.
  return errors_[(nextErrorSlot_ - 1 - age + 2 * kErrorSlots) % kErrorSlots];
}
