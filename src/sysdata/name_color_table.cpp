/*
 * Turns a text table into a name-to-colour lookup. Entry i keeps its name in the table at token 4
 * * i and its packed colour in colors_[i], so both are replaced together on loading.
 */
#include "sysdata/name_color_table.h"

#include <cstring>
#include <new>

#include "text/config_file.h"

int CNameColorTable::Load(const char* path) {
  table_.reset();
  colors_.clear();
  std::unique_ptr<CTextTable> table(new (std::nothrow) CTextTable());
  if (!table || !table->Load(path, 0) || table->GetCount() < 4) return 0;
  // Leftover tokens are ignored: 10 tokens give 2 entries.
  int32_t entries = table->GetCount() / 4;
  colors_.resize(size_t(entries));
  for (int32_t i = 0; i < entries; ++i) {
    uint32_t r = uint32_t(ParseSettingInt(table->GetToken(4 * i + 1))) & 0xFF;
    uint32_t g = uint32_t(ParseSettingInt(table->GetToken(4 * i + 2))) & 0xFF;
    uint32_t b = uint32_t(ParseSettingInt(table->GetToken(4 * i + 3))) & 0xFF;
    // 255, 128, 0 gives 0xFF8000; the masks keep the low 8 bits, so 256 counts as 0.
    colors_[size_t(i)] = r << 16 | g << 8 | b;
  }
  table_ = std::move(table);
  return 1;
}

int32_t CNameColorTable::Find(const char* name) const {
  if (!table_ || !name) return -1;
  for (size_t i = 0; i < colors_.size(); ++i) {
    if (std::strcmp(table_->GetToken(int32_t(4 * i)), name) == 0) return int32_t(i);
  }
  return -1;
}

uint32_t CNameColorTable::GetColor(const char* name) const {
  int32_t i = Find(name);
  return i < 0 ? kWhite : colors_[size_t(i)];
}
