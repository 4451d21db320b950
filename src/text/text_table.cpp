#include "text/text_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "host/game_folder.h"
#include "host/message_box.h"

namespace {

bool IsTokenEnd(uint8_t c) { return c == 0 || c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; }
// A zero byte inside the file separates tokens like a blank, so the loader
// always moves past it.
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0; }

uint8_t FoldAscii(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }

}  // namespace

CTextTable::CTextTable() : CTextTable(1000) {}

CTextTable::CTextTable(int32_t slots) {
  if (slots < 0) slots = 0;
  if (slots_.AllocateZeroed(size_t(slots) * kSlotSize)) capacity_ = slots;
}

CTextTable::~CTextTable() { Free(); }

void CTextTable::Free() {
  slots_.Free();
  capacity_ = 0;
  count_ = 0;
}

int CTextTable::Grow(int32_t n) {
  if (n < 0) {
    host::ShowMessageBox("expand error", "error", host::kMbOk);
    return 0;
  }
  int64_t want = int64_t(capacity_) + n;
  if (want > INT32_MAX / kSlotSize) return 0;
  host::AlignedBuffer grown;
  if (!grown.AllocateZeroed(size_t(want) * kSlotSize)) return 0;
  if (capacity_ > 0) std::memcpy(grown.Data(), slots_.Data(), size_t(capacity_) * kSlotSize);
  slots_ = std::move(grown);
  capacity_ = int32_t(want);
  return 1;
}

int CTextTable::GrowForMore() {
  // Doubling keeps a long table's load linear: each token is copied a few
  // times at most, not once per hundred tokens after it. Near the limit the
  // table still takes a last hundred slots.
  constexpr int32_t kLimit = INT32_MAX / kSlotSize;
  const int32_t step = std::max(100, std::min(capacity_, kLimit - capacity_));
  return Grow(step);
}

int CTextTable::Load(const char* path, int invert) {
  if (path_.empty() && path) path_ = path;
  if (!path) path = "";
  std::vector<uint8_t> data;
  // Each failure says what it was: no such file, or one that cannot be read.
  switch (host::ReadGameFileLimited(path, host::kDefaultReadLimit, &data)) {
    case host::ReadResult::kRead:
      break;
    case host::ReadResult::kMissing:
      host::ShowMessageBox(path, "file not found", host::kMbOk);
      return 0;
    case host::ReadResult::kUnreadable:
      host::ShowMessageBox(path + std::string(enc::GetBuiltInTexts().fileUnreadable), "ERROR", host::kMbOk);
      return 0;
    case host::ReadResult::kTooLarge:
      host::ShowMessageBox(path + std::string(enc::GetBuiltInTexts().fileTooLarge), "ERROR", host::kMbOk);
      return 0;
  }
  if (invert) {
    for (auto& b : data) b = uint8_t(~b);
  }
  Tokenize(data.data(), data.size());
  return 1;
}

void CTextTable::Tokenize(const uint8_t* data, size_t size) {
  size_t pos = 0;
  for (;;) {
    if (pos < size && data[pos] == ',') ++pos;
    while (pos < size && IsBlank(data[pos])) ++pos;
    if (pos >= size) break;
    size_t end = pos;
    while (end < size && !IsTokenEnd(data[end])) ++end;
    size_t len = end - pos;
    if (len >= size_t(kSlotSize)) {
      host::ShowMessageBox(enc::GetBuiltInTexts().tableTokenTooLong, "ERROR", host::kMbOk);
      break;
    }
    // The table keeps a free slot after every step; when growing fails the
    // load stops rather than writing past the last slot.
    if (count_ >= capacity_ && !GrowForMore()) break;
    char* slot = Slot(count_);
    std::memcpy(slot, data + pos, len);
    slot[len] = 0;
    ++count_;
    if (count_ >= capacity_ && !GrowForMore()) break;
    pos = end;
  }
  for (int32_t i = count_; i < capacity_; ++i) Slot(i)[0] = 0;
}

const char* CTextTable::GetToken(int32_t i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Slot(i);
}

int32_t CTextTable::Find(const char* name, int32_t start, int backward) const {
  if (count_ <= 0 || !name) return -1;
  int32_t i = start == -1 ? (backward ? count_ - 1 : 0) : ((start % count_) + count_) % count_;
  for (int32_t n = 0; n < count_; ++n) {
    if (!SlotIsEmpty(i) && std::strcmp(Slot(i), name) == 0) return i;
    i = backward ? (i + count_ - 1) % count_ : (i + 1) % count_;
  }
  return -1;
}

int32_t CTextTable::FindFrom(const char* name, int32_t step, int32_t start) const {
  if (count_ == 0 || !name || start >= count_) return -1;
  if (step < 1) step = 1;
  if (start < 0) start = 0;
  size_t len = std::strlen(name);
  for (int64_t i = start; i < count_; i += step) {
    const char* t = Slot(int32_t(i));
    if (std::strlen(t) == len && std::memcmp(t, name, len) == 0) return int32_t(i);
  }
  return -1;
}

int32_t CTextTable::FindKey(const char* key, int ignoreCase) const {
  if (count_ <= 0 || !key) return -1;
  for (int32_t i = 0; i + 1 < count_; i += 2) {
    if (SlotIsEmpty(i)) continue;
    const auto* a = reinterpret_cast<const uint8_t*>(Slot(i));
    const auto* b = reinterpret_cast<const uint8_t*>(key);
    if (!ignoreCase) {
      if (std::strcmp(Slot(i), key) == 0) return i;
      continue;
    }
    while (*a && FoldAscii(*a) == FoldAscii(*b)) {
      ++a;
      ++b;
    }
    if (*a == 0 && *b == 0) return i;
  }
  return -1;
}
