// The base of the parts the game draws over every screen (message window,
// cursor, game mouse, decorated buttons): a settings holder loaded from
// init\<section>.xtx and a range of slots in the shared work-picture pool,
// one per independently drawn piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CConfigFile;
class CWorkPicturePool;

class CScreenPart {
 public:
  CScreenPart(CWorkPicturePool* pool, int firstSlot, int slotCount);
  virtual ~CScreenPart();
  CScreenPart(const CScreenPart&) = delete;
  CScreenPart& operator=(const CScreenPart&) = delete;

  // Frees the slot sizes and the settings holder.
  virtual void Release();
  // Saves the screen under piece i (its reserved size) at (x, y).
  virtual int SaveUnder(int x, int y, int i);
  // Reserves piece i's pool slot at w x h and remembers the size.
  virtual int SetSlotSize(int w, int h, int i);
  // New slot sizes for n pieces; the old ones are not kept.
  virtual void SetSlotCount(int n);

  int LoadConfig(const char* section, int32_t tokenCount);
  int GetConfigInt(int32_t* out, const char* key) const;
  int GetConfigString(const char** out, const char* key) const;

  int GetSlotCount() const { return slotCount_; }
  int GetSlotWidth(int i) const { return i >= 0 && i < slotCount_ ? widths_[size_t(i)] : 0; }
  int GetSlotHeight(int i) const { return i >= 0 && i < slotCount_ ? heights_[size_t(i)] : 0; }

 protected:
  CWorkPicturePool* pool() const { return pool_; }
  const CConfigFile* config() const { return config_; }

 private:
  CConfigFile* config_ = nullptr;
  CWorkPicturePool* pool_ = nullptr;
  int32_t firstSlot_ = 0;
  int32_t slotCount_ = 0;
  std::vector<int32_t> widths_;
  std::vector<int32_t> heights_;
};
