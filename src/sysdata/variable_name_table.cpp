#include "sysdata/variable_name_table.h"

#include <cstring>

#include "host/message_box.h"

// Tokens past variable 999 name no variable, so a match there counts
// as not found.
int32_t CVariableNameTable::Find(const char* name) const {
  if (!name) return -1;
  int32_t count = names_ ? names_->GetCount() : 0;
  if (count > kVariableCount) count = kVariableCount;
  for (int32_t i = 0; i < count; ++i) {
    const char* t = names_->GetToken(i);
    if (t[0] && std::strcmp(t, name) == 0) return i;
  }
  host::ShowMessageBox(name, "var not found", host::kMbOk);
  return -1;
}
