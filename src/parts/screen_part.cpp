/*
 * Maps each piece i to pool slot firstSlot_ + i, whose size must be reserved before the screen
 * under it can be saved. The pool is only borrowed, while the settings holder is owned and made on
 * the first load.
 */
#include "parts/screen_part.h"

#include <new>

#include "parts/work_picture_pool.h"
#include "text/config_file.h"

CScreenPart::CScreenPart(CWorkPicturePool* pool, int firstSlot, int slotCount) : pool_(pool), firstSlot_(firstSlot) {
  // A virtual call in a constructor runs this class's version, not an override.
  SetSlotCount(slotCount);
}

CScreenPart::~CScreenPart() { CScreenPart::Release(); }

void CScreenPart::Release() {
  widths_.clear();
  heights_.clear();
  // With the count at 0, SaveUnder and SetSlotSize return 0 until SetSlotCount runs again.
  slotCount_ = 0;
  delete config_;
  config_ = nullptr;
}

int CScreenPart::SaveUnder(int x, int y, int i) {
  if (!pool_ || i < 0 || i >= slotCount_) return 0;
  return pool_->Save(firstSlot_ + i, x, y);
}

int CScreenPart::SetSlotSize(int w, int h, int i) {
  if (!pool_ || i < 0 || i >= slotCount_) return 0;
  int ok = pool_->Reserve(firstSlot_ + i, w, h);
  widths_[size_t(i)] = w;
  heights_[size_t(i)] = h;
  return ok;
}

void CScreenPart::SetSlotCount(int n) {
  if (n < 0) n = 0;
  widths_.assign(size_t(n), 0);
  heights_.assign(size_t(n), 0);
  slotCount_ = n;
}

int CScreenPart::LoadConfig(const char* section, int32_t tokenCount) {
  if (!config_) config_ = new (std::nothrow) CConfigFile();
  if (!config_) return 0;
  return config_->Load(section, tokenCount);
}

int CScreenPart::GetConfigInt(int32_t* out, const char* key) const {
  return config_ ? config_->GetInt(out, key) : 0;
}

int CScreenPart::GetConfigString(const char** out, const char* key) const {
  return config_ ? config_->GetString(out, key) : 0;
}
