#include "graphics/picture.h"

#include <algorithm>

namespace {

bool SizeInBounds(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         int64_t(width) * height <= kMaxPicturePixels;
}

}  // namespace

CPicture::CPicture(const char* name, int, int, int keep8bit) {
  if (name) LoadDWQ(name, keep8bit, nullptr);
}

CPicture::CPicture(int width, int height, int withMask) {
  // Cleared so that a picture nobody drew into is the same on every run;
  // fresh pages are clear already and stay untouched until drawn into.
  if (!SizeInBounds(width, height) || !pixels_.AllocateZeroed(size_t(width) * size_t(height) * 4)) return;
  width_ = width;
  height_ = height;
  SetTrimBox(0, width, 0, height);
  if (withMask && mask_.AllocateZeroed(size_t(width) * size_t(height))) hasMask_ = 1;
  loaded_ = 1;
}

CPicture::~CPicture() { Release(); }

void CPicture::Release() {
  fillPending_ = false;
  pixels_.Free();
  palette_.Free();
  mask_.Free();
  hasMask_ = 0;
  // Without storage nothing may draw it or take it for a loaded name.
  loaded_ = 0;
  is8bit_ = 0;
  ForgetName();
}

void CPicture::ForgetName() {
  name_[0] = 0;
  path_[0] = 0;
  asLoaded_ = 0;
}

void CPicture::FillLater(uint32_t colour) {
  if (is8bit_ || pixels_.Size() < size_t(width_) * size_t(height_) * 4) return;
  MarkChanged();
  fillPending_ = true;
  fillColour_ = colour;
}

void CPicture::FillNow() const {
  fillPending_ = false;
  std::fill_n(reinterpret_cast<uint32_t*>(pixels_.Data()), size_t(width_) * size_t(height_), fillColour_);
}

bool CPicture::EnsurePixelStorage(int width, int height, bool* uncleared) {
  // Storage that is kept keeps its pixels, a pending fill's among them.
  FillIfPending();
  if (uncleared) *uncleared = false;
  if (!SizeInBounds(width, height)) return false;
  size_t needed = size_t(width) * size_t(height) * (is8bit_ ? 1 : 4);
  if (pixels_.Size() >= needed) return true;
  if (!pixels_.Allocate(needed)) return false;
  if (uncleared)
    *uncleared = true;
  else
    pixels_.Clear();
  return true;
}

bool CPicture::EnsureMaskPlane() {
  size_t needed = size_t(width_) * size_t(height_);
  if (mask_.Size() >= needed) return true;
  return mask_.Allocate(needed);
}

int CPicture::Resize(int width, int height) { return ResizeTo(width, height, nullptr); }

int CPicture::ResizeUncleared(int width, int height) {
  bool uncleared = false;
  return ResizeTo(width, height, &uncleared);
}

int CPicture::ResizeTo(int width, int height, bool* uncleared) {
  if (!EnsurePixelStorage(width, height, uncleared)) return 0;
  asLoaded_ = 0;
  width_ = width;
  height_ = height;
  SetTrimBox(0, width, 0, height);
  // The mask plane follows the size (contents not kept when it grows); when
  // it cannot grow the picture has none.
  if (!EnsureMaskPlane()) {
    mask_.Free();
    hasMask_ = 0;
  }
  loaded_ = 1;
  return 1;
}

void CPicture::MakeEmpty() {
  Release();
  width_ = 1;
  height_ = 1;
  SetTrimBox(0, 0, 0, 0);
  hasMaskPart_ = 0;
}

void CPicture::SetTrimBox(int left, int right, int top, int bottom) {
  trimLeft_ = left;
  trimRight_ = right;
  trimTop_ = top;
  trimBottom_ = bottom;
}
