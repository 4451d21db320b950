// CPicture, the engine's picture: a rectangle of 32-bit pixels in the screen's
// format (or of 8-bit palette indices when the loader is asked to keep them),
// an optional 8-bit alpha plane (the mask: 0 transparent, 255 opaque) and a
// trim box that bounds the visible part. Pictures are loaded by name from DWQ
// files found in picture packs or as loose files dwq\<name>.dwq.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/aligned_buffer.h"
#include "graphics/geometry.h"

// Bounds of what a picture may hold; larger sizes are refused.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(4096) * 4096;

class CPicture {
 public:
  CPicture() = default;
  // Loads the named picture right away (the two ints are not used).
  explicit CPicture(const char* name, int unused1 = 0, int unused2 = 0, int keep8bit = 0);
  // A blank 32-bit picture of the given size (pixels 0), with a mask plane
  // (0) when withMask is set and it can be had.
  CPicture(int width, int height, int withMask);
  virtual ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Frees pixels, palette and mask; the picture is empty and unnamed after it.
  void Release();

  // 1 when the picture was loaded (or already holds this name), 0 when no
  // pack or folder holds it or its file is broken. folder null means "dwq".
  // A broken file leaves the picture empty; a missing one leaves it as it was.
  int LoadDWQ(const char* name, int keep8bit = 0, const char* folder = nullptr);
  // Reads a DWQ file already in memory; 1 when it was whole, else 0 with the
  // picture empty and unnamed.
  int LoadDWQData(std::span<const uint8_t> file, int keep8bit);
  // Makes the next LoadDWQ read its file even under the same name.
  void ForgetName();
  const char* GetName() const { return name_; }

  // Sets the size (and the trim box to the whole picture); 1, or 0 when the
  // size is out of bounds or the storage cannot be grown. Pixel contents are
  // kept only when the storage is large enough already.
  int Resize(int width, int height);

  void GetRect(Rect& rect) const { rect = {0, 0, width_, height_}; }
  void GetSize(Size& size) const { size = {width_, height_}; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Rows of `width` pixels (or index bytes for kept 8-bit pictures), top row
  // first, no padding; 64-byte aligned.
  uint32_t* GetPixels() const { return reinterpret_cast<uint32_t*>(pixels_.Data()); }
  uint8_t* GetIndexPixels() const { return pixels_.Data(); }
  // width x height bytes in the pixels' row layout, or null.
  uint8_t* GetMask() const { return mask_.Data(); }
  // 256 entries in the pixel format; only for kept 8-bit pictures.
  const uint32_t* GetPalette() const { return reinterpret_cast<const uint32_t*>(palette_.Data()); }
  int HasMask() const { return hasMask_; }
  int IsPaletteKept() const { return is8bit_; }
  int IsLoaded() const { return loaded_; }
  // Whether the file of the last load carried a mask part.
  int HasMaskPart() const { return hasMaskPart_; }
  int TrimLeft() const { return trimLeft_; }
  int TrimRight() const { return trimRight_; }
  int TrimTop() const { return trimTop_; }
  int TrimBottom() const { return trimBottom_; }

 private:
  enum class ReadResult { kOk, kBroken, kNoMemory };
  ReadResult ReadDwq(std::span<const uint8_t> file, int keep8bit);
  ReadResult ReadBmpMainPart(std::span<const uint8_t> file, bool packed, int keep8bit, size_t* maskAt);
  ReadResult ReadMaskPart(std::span<const uint8_t> file, size_t maskAt, bool trimFromHeader);
  void TrimToMask();
  // Makes the pixel storage hold width x height pixels of the current depth;
  // false when the size is out of bounds or cannot be allocated.
  bool EnsurePixelStorage(int width, int height);
  bool EnsureMaskPlane();
  void MakeEmpty();
  void SetTrimBox(int left, int right, int top, int bottom);

  // Trim box: drawing never shows pixels outside it (right and bottom exclusive).
  int32_t trimLeft_ = 0, trimRight_ = 0, trimTop_ = 0, trimBottom_ = 0;
  int32_t width_ = 1, height_ = 1;
  AlignedBuffer pixels_;
  AlignedBuffer mask_;
  AlignedBuffer palette_;
  int32_t is8bit_ = 0;
  int32_t hasMask_ = 0;
  int32_t loaded_ = 0;
  int32_t hasMaskPart_ = 0;
  char name_[256] = {};
  char path_[256] = {};
};
