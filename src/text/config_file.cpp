/*
 * Answers setting look-ups from a key/value table, where the token after a key is its value. Load
 * fills a table the object owns and makes it the current one, while GetInt and GetString read
 * whichever table is current, owned or borrowed, and leave the output alone when the key is
 * missing.
 */
#include "text/config_file.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

int32_t ParseSettingInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Past the range of int32 the value stays at its limit instead of wrapping.
  const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
  int64_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    // Held back at every digit, value stays small enough that the next value * 10 + 9 fits in
    // int64 however long the number is.
    if (value > limit) value = limit;
  }
  return int32_t(negative ? -value : value);
}

namespace {

SettingLookUpObserver& LookUpObserver() {
  static SettingLookUpObserver observer;
  return observer;
}

}  // namespace

void ObserveSettingLookUpsForTesting(SettingLookUpObserver observer) { LookUpObserver() = std::move(observer); }

CConfigFile::~CConfigFile() { Release(); }

void CConfigFile::Release() {
  // A borrowed table stays current; only a pointer to the table about to be deleted is cleared.
  if (table_ == owned_) table_ = nullptr;
  delete owned_;
  owned_ = nullptr;
}

int CConfigFile::Load(const char* section, int32_t expectedKeys) {
  if (!owned_) {
    // Two slots a key, for the key and its value: 30 keys ask for 60.
    int64_t slots = int64_t(expectedKeys) * 2;
    if (slots < 0 || slots > INT32_MAX) slots = 0;
    owned_ = new (std::nothrow) CTextTable(int32_t(slots));
    if (!owned_) return 0;
  }
  char path[1024];
  std::snprintf(path, sizeof path, "init\\%s.xtx", section ? section : "");
  int result = owned_->Load(path, 0);
  table_ = owned_;
  return result;
}

int CConfigFile::GetInt(int32_t* out, const char* key) const {
  if (!table_) return 0;
  if (const SettingLookUpObserver& observer = LookUpObserver(); observer && key) observer(table_->GetPath(), key);
  int32_t i = table_->FindKey(key, 1);
  if (i < 0) return 0;
  *out = ParseSettingInt(table_->GetToken(i + 1));
  return 1;
}

int CConfigFile::GetString(const char** out, const char* key) const {
  if (!table_) return 0;
  int32_t i = table_->FindKey(key, 1);
  if (i < 0) return 0;
  *out = table_->GetToken(i + 1);
  return 1;
}
