// Speaker-name colours for the message screen: a text table of name, R, G, B
// quadruples (spt\namecol.xtx unless the message screen names another file).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/text_table.h"

class CNameColorTable {
 public:
  static constexpr uint32_t kWhite = 0xFFFFFF;

  CNameColorTable() = default;
  // Drops any previous table and loads path (not inverted); 0 when it cannot
  // be read or holds fewer than 4 tokens (the table is then empty).
  int Load(const char* path);
  // Index of the first entry whose name equals name exactly; -1 when none.
  int32_t Find(const char* name) const;
  // 0xRRGGBB of the name; white when the name or the table is missing.
  uint32_t GetColor(const char* name) const;

 private:
  std::unique_ptr<CTextTable> table_;
  std::vector<uint32_t> colors_;
};
