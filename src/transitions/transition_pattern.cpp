/*
 * Readies two pictures and the screen for one step of a transition and gives the patterns their
 * drawing helpers. Prepare must succeed before DrawOld, DrawNew or the row pointers are used,
 * since it sets the pictures, offsets and sizes they read. PrepareForward adds the reversal, so a
 * pattern written for one direction also runs backwards.
 */
#include "transitions/transition_pattern.h"

#include <algorithm>
#include <utility>

#include "transitions/transition_pattern_set.h"
#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

// An offset too far right is pulled back: x 300 in a picture 1000 wide on a screen 800 wide
// becomes 200. In a picture narrower than the screen it would turn negative, is raised to 0, and
// the last test fails.
int CTransitionPattern::FitOffset(int width, int height, int32_t& x, int32_t& y) const {
  if (int64_t(x) + width_ > width) x = width - width_;
  if (int64_t(y) + height_ > height) y = height - height_;
  x = std::max(x, 0);
  y = std::max(y, 0);
  return int64_t(x) + width_ <= width && int64_t(y) + height_ <= height;
}

int CTransitionPattern::Prepare(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                                const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  oldX_ = oldOffset ? oldOffset->x : 0;
  oldY_ = oldOffset ? oldOffset->y : 0;
  newX_ = newOffset ? newOffset->x : 0;
  newY_ = newOffset ? newOffset->y : 0;
  total_ = std::max(total, 1);
  step_ = std::clamp(step, 0, total_);
  old_ = oldPicture;
  new_ = newPicture;
  if (!old_ || !new_ || !old_->HasPixels() || !new_->HasPixels()) return 0;
  if (!allow8bit_ && (old_->IsPaletteKept() || new_->IsPaletteKept())) return 0;
  // The patterns write the screen by its rows: only the screen they were made
  // for will do.
  width_ = owner_->Width();
  height_ = owner_->Height();
  if (!GetScreenPixels() || GetScreenWidth() != width_ || GetScreenHeight() != height_) return 0;

  oldWidth_ = old_->GetWidth();
  oldHeight_ = old_->GetHeight();
  newWidth_ = new_->GetWidth();
  newHeight_ = new_->GetHeight();
  if (!FitOffset(oldWidth_, oldHeight_, oldX_, oldY_) || !FitOffset(newWidth_, newHeight_, newX_, newY_)) return 0;

  const int oldBytes = old_->IsPaletteKept() ? 1 : 4, newBytes = new_->IsPaletteKept() ? 1 : 4;
  oldPitch_ = oldWidth_ * oldBytes;
  newPitch_ = newWidth_ * newBytes;
  // A pixel takes one byte with a kept palette, otherwise four, and rows follow without padding:
  // offset (200, 10) in a 32-bit picture 1000 wide starts at byte 40800.
  oldPixels_ = old_->GetIndexPixels() + (size_t(oldY_) * size_t(oldWidth_) + size_t(oldX_)) * size_t(oldBytes);
  newPixels_ = new_->GetIndexPixels() + (size_t(newY_) * size_t(newWidth_) + size_t(newX_)) * size_t(newBytes);
  return 1;
}

int CTransitionPattern::PrepareForward(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                                       const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!Prepare(oldPicture, newPicture, step, total, oldOffset, newOffset)) return 0;
  // Pictures and step must turn together: step 3 of 10 becomes step 7 with the pictures exchanged,
  // so step 0 still shows the caller's old picture.
  if (reverse_ == 1) {
    Reverse();
    step_ = std::max(total_ - step_, 0);
  }
  return 1;
}

void CTransitionPattern::Reverse() {
  std::swap(old_, new_);
  std::swap(oldX_, newX_);
  std::swap(oldY_, newY_);
  std::swap(oldWidth_, newWidth_);
  std::swap(oldHeight_, newHeight_);
  std::swap(oldPitch_, newPitch_);
  std::swap(oldPixels_, newPixels_);
}

void CTransitionPattern::DrawOld(int dx, int dy, int ax, int ay, int w, int h) const {
  old_->BltRect(dx, dy, oldX_ + ax, oldY_ + ay, w, h, 0);
}

void CTransitionPattern::DrawNew(int dx, int dy, int ax, int ay, int w, int h) const {
  new_->BltRect(dx, dy, newX_ + ax, newY_ + ay, w, h, 0);
}

uint32_t* CTransitionPattern::ScreenRow(int y) const { return GetScreenPixels() + size_t(y) * size_t(width_); }
