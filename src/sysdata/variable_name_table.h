// The names of the 1000 script variables (spt\var.fxf): token i of the
// table names variable i. Script commands that address a variable by name
// look it up here.
#pragma once

#include <cstdint>

#include "text/text_table.h"

class CVariableNameTable {
 public:
  static constexpr int32_t kVariableCount = 1000;

  // The table is not owned and must outlive this object.
  explicit CVariableNameTable(const CTextTable* names) : names_(names) {}
  // The number of the variable named exactly name; otherwise a "var not
  // found" box with the name and -1.
  int32_t Find(const char* name) const;

 private:
  const CTextTable* names_;
};
