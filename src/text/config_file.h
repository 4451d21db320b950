// The settings holder of a screen part or a button: a key/value text table
// loaded from init\<section>.xtx or borrowed from its owner, answering integer
// and string look-ups. Callers preset defaults and ask; a missing key leaves
// the default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "text/text_table.h"

// Reads a settings value as the game does: optional blanks, an optional sign,
// then decimal digits up to the first other byte; no digits give 0. A value
// past the range of int32 gives the nearest limit.
int32_t ParseSettingInt(const char* text);

// Test seam: while an observer is set, every integer look-up of a settings
// holder reports the game path of its table's file and the key, so that a
// test can list the numbers each screen reads. An empty function ends it.
using SettingLookUpObserver = std::function<void(const std::string& path, const char* key)>;
void ObserveSettingLookUpsForTesting(SettingLookUpObserver observer);

class CConfigFile {
 public:
  CConfigFile() = default;
  virtual ~CConfigFile();
  CConfigFile(const CConfigFile&) = delete;
  CConfigFile& operator=(const CConfigFile&) = delete;

  virtual void Release();

  int Load(const char* section, int32_t expectedKeys);
  void SetTable(CTextTable* table) { table_ = table; }
  CTextTable* GetTable() const { return table_; }
  int GetInt(int32_t* out, const char* key) const;
  int GetString(const char** out, const char* key) const;

 private:
  CTextTable* table_ = nullptr;
  CTextTable* owned_ = nullptr;
};
