/*
 * Keeps copies of screen rectangles in numbered slots and draws them back. A slot goes through
 * Reserve, Save and Restore in that order. The saved flag links the last two, and Reserve or
 * DiscardAll clears it so that an old copy is not drawn.
 */
#include "parts/work_picture_pool.h"

#include <new>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

CWorkPicturePool::~CWorkPicturePool() {
  for (Slot& s : slots_) delete s.picture;
}

int CWorkPicturePool::Reserve(int slot, int w, int h) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  Slot& s = slots_[slot];
  s.saved = 0;
  // Both sides must fit: a 100x20 picture is reused for 80x10, but for 50x30 it is replaced by one
  // of exactly 50x30.
  if (s.picture && s.allocW >= w && s.allocH >= h) {
    s.usedW = w;
    s.usedH = h;
    return 1;
  }
  delete s.picture;
  s.picture = nullptr;
  s.usedW = s.usedH = s.allocW = s.allocH = 0;
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return 0;
  CPicture* picture = new (std::nothrow) CPicture(w, h, 0);
  if (!picture) return 0;
  // A picture of another size counts as a failed creation and leaves the slot empty.
  if (picture->GetWidth() != w || picture->GetHeight() != h) {
    delete picture;
    return 0;
  }
  s.picture = picture;
  s.allocW = s.usedW = w;
  s.allocH = s.usedH = h;
  return 1;
}

int CWorkPicturePool::Save(int slot, int x, int y) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  Slot& s = slots_[slot];
  if (!s.picture || s.usedW <= 0 || s.usedH <= 0) return 0;
  if (s.picture->GetWidth() < s.usedW || s.picture->GetHeight() < s.usedH) return 0;
  if (!s.picture->CaptureScreenRect(x, y, s.usedW, s.usedH)) return 0;
  s.saved = 1;
  s.x = x;
  s.y = y;
  return 1;
}

int CWorkPicturePool::Restore(int slot) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  Slot& s = slots_[slot];
  if (!s.picture || !s.saved || s.usedW <= 0 || s.usedH <= 0) return 0;
  s.picture->BltRect(s.x, s.y, 0, 0, s.usedW, s.usedH, 0);
  AddUpdateRect(s.x, s.y, s.usedW, s.usedH);
  // A second Restore without a new Save draws nothing.
  s.saved = 0;
  return 1;
}

void CWorkPicturePool::RestoreAll() {
  for (int i = 0; i < kSlotCount; ++i) Restore(i);
}

void CWorkPicturePool::DiscardAll() {
  for (Slot& s : slots_) s.saved = 0;
}
