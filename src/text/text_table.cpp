#include "text/text_table.h"

#include <algorithm>
#include <cstring>
#include <new>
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

// Hands take (start, length) each token of the data in order, up to the
// first that is too long; false when there was one.
template <class Take>
bool ForEachToken(const uint8_t* data, size_t size, Take take) {
  size_t pos = 0;
  for (;;) {
    if (pos < size && data[pos] == ',') ++pos;
    while (pos < size && IsBlank(data[pos])) ++pos;
    if (pos >= size) return true;
    size_t end = pos;
    while (end < size && !IsTokenEnd(data[end])) ++end;
    if (end - pos > CTextTable::kMaxTokenBytes) return false;
    take(pos, end - pos);
    pos = end;
  }
}

}  // namespace

CTextTable::CTextTable() : CTextTable(1000) {}

CTextTable::CTextTable(int32_t tokens) {
  if (tokens > 0) Grow(tokens);
}

CTextTable::~CTextTable() { Free(); }

void CTextTable::Free() {
  tokens_.reset();
  texts_.clear();
  capacity_ = 0;
  count_ = 0;
}

int CTextTable::Grow(int32_t n) {
  if (n < 0) {
    host::ShowMessageBox("expand error", "error", host::kMbOk);
    return 0;
  }
  const int64_t want = int64_t(capacity_) + n;
  if (want > INT32_MAX) return 0;
  std::unique_ptr<const char*[]> grown(new (std::nothrow) const char*[size_t(want)]);
  if (!grown) return 0;
  std::copy_n(tokens_.get(), count_, grown.get());
  tokens_ = std::move(grown);
  capacity_ = int32_t(want);
  return 1;
}

int CTextTable::Load(const char* path, int invert) {
  if (path_.empty() && path) path_ = path;
  if (!path) path = "";
  std::vector<uint8_t> data;
  // Each failure says what it was: no such file, one that cannot be read,
  // or one larger than a table may be.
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
  // Counted first, so that the index and the text block are made once at
  // their size: a token and its zero byte take no more than the token and
  // the separator after it (or the end of the data) in the file.
  int64_t tokens = 0;
  size_t bytes = 0;
  const bool whole = ForEachToken(data, size, [&](size_t, size_t length) {
    ++tokens;
    bytes += length + 1;
  });
  if (tokens > 0) {
    const int64_t room = int64_t(capacity_) - count_;
    const bool indexed = tokens <= room || (tokens <= INT32_MAX - int64_t(count_) && Grow(int32_t(tokens - room)));
    std::unique_ptr<char[]> text(indexed ? new (std::nothrow) char[bytes] : nullptr);
    if (!text) {
      host::ShowMessageBox(enc::GetBuiltInTexts().tableOutOfMemory, "ERROR", host::kMbOk);
      return;
    }
    char* out = text.get();
    ForEachToken(data, size, [&](size_t start, size_t length) {
      std::memcpy(out, data + start, length);
      out[length] = 0;
      tokens_[size_t(count_++)] = out;
      out += length + 1;
    });
    texts_.push_back(std::move(text));
  }
  if (!whole) host::ShowMessageBox(enc::GetBuiltInTexts().tableTokenTooLong, "ERROR", host::kMbOk);
}

const char* CTextTable::GetToken(int32_t i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Token(i);
}

int32_t CTextTable::Find(const char* name, int32_t start, int backward) const {
  if (count_ <= 0 || !name) return -1;
  int32_t i = start == -1 ? (backward ? count_ - 1 : 0) : ((start % count_) + count_) % count_;
  for (int32_t n = 0; n < count_; ++n) {
    if (Token(i)[0] != 0 && std::strcmp(Token(i), name) == 0) return i;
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
    const char* t = Token(int32_t(i));
    if (std::strlen(t) == len && std::memcmp(t, name, len) == 0) return int32_t(i);
  }
  return -1;
}

int32_t CTextTable::FindKey(const char* key, int ignoreCase) const {
  if (count_ <= 0 || !key) return -1;
  // The key folded once, not at every token; no token is longer than a
  // table holds.
  uint8_t folded[kMaxTokenBytes + 1];
  size_t length = 0;
  for (; key[length]; ++length) {
    if (length == kMaxTokenBytes) return -1;
    folded[length] = ignoreCase ? FoldAscii(uint8_t(key[length])) : uint8_t(key[length]);
  }
  folded[length] = 0;
  for (int32_t i = 0; i + 1 < count_; i += 2) {
    const auto* a = reinterpret_cast<const uint8_t*>(Token(i));
    if (a[0] == 0) continue;
    size_t k = 0;
    if (ignoreCase) {
      while (a[k] && FoldAscii(a[k]) == folded[k]) ++k;
    } else {
      while (a[k] && a[k] == folded[k]) ++k;
    }
    if (a[k] == 0 && folded[k] == 0) return i;
  }
  return -1;
}
