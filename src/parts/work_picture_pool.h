// The work-picture pool: 32 pictures that keep the screen under the parts drawn
// over every screen (mouse, cursor, decorated buttons) so that the area can be
// put back before the next frame draws, without redrawing what lies below.
#pragma once

#include <cstdint>

class CPicture;

class CWorkPicturePool {
 public:
  static constexpr int kSlotCount = 32;

  CWorkPicturePool() = default;
  ~CWorkPicturePool();
  CWorkPicturePool(const CWorkPicturePool&) = delete;
  CWorkPicturePool& operator=(const CWorkPicturePool&) = delete;

  // Makes the slot able to hold w x h; a picture already large enough is kept.
  int Reserve(int slot, int w, int h);
  // Copies the screen area of the slot's used size at (x, y) into the slot.
  int Save(int slot, int x, int y);
  // Puts a saved area back and adds it to the update list.
  int Restore(int slot);
  void RestoreAll();
  // Forgets every saved area without drawing it.
  void DiscardAll();

 private:
  struct Slot {
    CPicture* picture = nullptr;
    int32_t saved = 0;
    int32_t x = 0, y = 0;
    int32_t usedW = 0, usedH = 0;
    int32_t allocW = 0, allocH = 0;
  };
  Slot slots_[kSlotCount];
};
