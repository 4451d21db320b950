// CPicture, the engine's picture: a rectangle of 32-bit pixels in the screen's
// format (or of 8-bit palette indices when the loader is asked to keep them),
// an optional 8-bit alpha plane (the mask: 0 transparent, 255 opaque) and a
// trim box that bounds the visible part. Pictures are loaded by name from DWQ
// files found in picture packs or as loose files dwq\<name>.dwq.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/geometry.h"
#include "host/aligned_buffer.h"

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
  // Gives this picture what a LoadDWQData of the same file gives it, from
  // `decoded`, a blank picture that such a load (32-bit, no JPEG part) filled
  // whole: the storage this picture holds is written over where it is large
  // enough, as the load would, else it takes decoded's (left empty). The
  // name is this picture's to set.
  void TakeLoadOf(CPicture& decoded);
  // Makes the next LoadDWQ read its file even under the same name.
  void ForgetName();
  const char* GetName() const { return name_; }
  // Gives this picture what LoadDWQ(name) would, without reading the file,
  // when `source` holds that file as its last load left it (the same name in
  // the same folder, 32-bit, nothing drawn into it since, and no JPEG stream
  // decoded after it, whose tables a stream of the file might lean on): its
  // size, pixels, mask and trim box are copied. 0, with this picture as it
  // was, when the source does not hold it or the storage cannot be had.
  int CopyLoaded(const char* name, const CPicture& source);
  // Its pixels or mask were changed in place: the picture keeps its name
  // (LoadDWQ under it still leaves it as it is) but is no longer a load of
  // its file that CopyLoaded may copy.
  void MarkChanged() { asLoaded_ = 0; }
  // Every pixel of a 32-bit picture becomes `colour`, as the pixels are next
  // asked for: a capture of the whole screen that replaces them first (a
  // fade picture filled at a screen's end, then captured as the next one
  // starts) spares the pass over memory. Also MarkChanged; nothing for a
  // picture without 32-bit storage.
  void FillLater(uint32_t colour);

  // Sets the size (and the trim box to the whole picture); 1, or 0 when the
  // size is out of bounds or the storage cannot be grown. Pixel contents are
  // kept only when the storage is large enough already.
  int Resize(int width, int height);
  // The same for a writer of every pixel (a decoder): storage taken anew is
  // left as it comes, not cleared first, as the frame that shows a new
  // picture would otherwise pass over its memory twice.
  int ResizeUncleared(int width, int height);

  void GetRect(Rect& rect) const { rect = {0, 0, width_, height_}; }
  void GetSize(Size& size) const { size = {width_, height_}; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Rows of `width` pixels (or index bytes for kept 8-bit pictures), top row
  // first, no padding; 64-byte aligned.
  uint32_t* GetPixels() const {
    FillIfPending();
    return reinterpret_cast<uint32_t*>(pixels_.Data());
  }
  uint8_t* GetIndexPixels() const {
    FillIfPending();
    return pixels_.Data();
  }
  // width x height bytes in the pixels' row layout, or null.
  uint8_t* GetMask() const { return mask_.Data(); }
  // 256 entries in the pixel format; only for kept 8-bit pictures.
  const uint32_t* GetPalette() const { return reinterpret_cast<const uint32_t*>(palette_.Data()); }
  // 1 when the storage holds width x height pixels of the picture's depth.
  int HasPixels() const { return is8bit_ ? DrawIndices() != nullptr : DrawPixels() != nullptr; }
  int HasMask() const { return hasMask_; }
  int IsPaletteKept() const { return is8bit_; }
  int IsLoaded() const { return loaded_; }
  // Whether the file of the last load carried a mask part.
  int HasMaskPart() const { return hasMaskPart_; }
  int TrimLeft() const { return trimLeft_; }
  int TrimRight() const { return trimRight_; }
  int TrimTop() const { return trimTop_; }
  int TrimBottom() const { return trimBottom_; }

  // ---- Drawing into the screen buffer and capturing it (picture_draw.cpp) ----
  // Rectangles are in picture pixels (sx, sy, w, h) drawn at screen (dx, dy)
  // at the same size. useMask: the mask plane when there is one, else the
  // picture's first pixel as a colour key. Nothing is drawn outside the trim
  // box, the screen's clip rectangle or the picture, whatever the arguments;
  // unloaded pictures, 8-bit pictures where 32-bit ones are needed and missing
  // mask planes draw nothing. No operation adds an update rectangle.

  // 1 with the six values cut to the trim box and the clip rectangle, else 0.
  int ClipRect(int& dx, int& dy, int& sx, int& sy, int& w, int& h) const;
  int Blt(int dx, int dy, int useMask);
  // 0 when nothing is drawn.
  int BltRect(int dx, int dy, int sx, int sy, int w, int h, int useMask);
  void BltMasked(int dx, int dy, int sx, int sy, int w, int h);
  void BltTranslucent(int dx, int dy, int sx, int sy, int w, int h, int percent);
  void BltTranslucentTwin(int dx, int dy, int sx, int sy, int w, int h, int percent);
  // Pictures with a mask plane blend through it (BltTranslucentMasked).
  void BltTranslucentKeyed(int dx, int dy, int sx, int sy, int w, int h, int percent);
  void BltTranslucentMasked(int dx, int dy, int sx, int sy, int w, int h, int percent);
  void BltGray(int dx, int dy, int sx, int sy, int w, int h, int useKey);
  // The colour wherever the mask differs from its value at the clipped
  // rectangle's first pixel.
  void BltSilhouette(int dx, int dy, int sx, int sy, int w, int h, int r, int g, int b);
  void BltAdd(int dx, int dy, int sx, int sy, int w, int h);
  // Source area (sx, sy, sw, sh) scaled onto (dx, dy, dw, dh); no trim box.
  void BltZoom(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int percent, int useMask);
  void BltColorShift(int dx, int dy, int sx, int sy, int w, int h, int modeFlag, int dR, int dG, int dB);
  void BltLuminance(int dx, int dy, int sx, int sy, int w, int h, int swap, int alpha);
  // This picture (percent) and other (otherPercent), each through its mask,
  // into one destination rectangle; 1 when drawn.
  int BltCrossFade(int dx, int dy, int sx, int sy, int w, int h, int percent, int otherPercent, const CPicture* other,
                   int otherSx, int otherSy);
  // Each destination row shifted right by its own offset (one per row).
  void BltRowShift(int dx, int dy, int sx, int sy, int w, int h, int useMask, std::span<const int32_t> rowOffsets);
  // Per source row, only the part left (or right) of a column given in
  // picture coordinates; drawn only with useMask and a mask plane.
  void BltLeftOfEdges(int dx, int dy, int sx, int sy, int w, int h, int useMask, std::span<const int32_t> rowEdges);
  void BltRightOfEdges(int dx, int dy, int sx, int sy, int w, int h, int useMask, std::span<const int32_t> rowEdges);
  // The screen becomes screen x (100 - p) % + the screen-sized area at the
  // offset x p %.
  void BlendOntoScreen(int percent, int offsetX = 0, int offsetY = 0);
  // The screen becomes this picture's area x (100 - p) % + other's x p %.
  void CrossFadeToScreen(const CPicture* other, int percent, int offsetX = 0, int offsetY = 0, int otherX = 0,
                         int otherY = 0);
  // Copies the screen area (x, y, w, h) into the picture's top-left corner
  // (-1 for w or h: the picture's size); 1 when copied.
  int CaptureScreenRect(int x, int y, int w, int h);
  // Copies the whole screen, resizing the picture first when needed.
  int CaptureScreen();
  // After a CaptureScreen: the picture and the screen trade their pixels
  // (the screen's spare rows stay as they are); 1 when traded.
  int TradeWithScreen();
  // 1 when the picture counts as present at (x, y); (x2, y2) is a background
  // position for pictures without a mask part.
  int HitTest(int x, int y, int x2, int y2) const;

 private:
  // The pixel storage as 32-bit pixels, 8-bit indices or the mask plane, or
  // null when the picture lacks it or it is smaller than width x height.
  const uint32_t* DrawPixels() const;
  const uint8_t* DrawIndices() const;
  const uint8_t* DrawMask() const;
  // ---- end of the drawing operations ----

 private:
  enum class ReadResult { kOk, kBroken, kNoMemory };
  ReadResult ReadDwq(std::span<const uint8_t> file, int keep8bit);
  ReadResult ReadBmpMainPart(std::span<const uint8_t> file, bool packed, int keep8bit, size_t* maskAt);
  ReadResult ReadMaskPart(std::span<const uint8_t> file, size_t maskAt, bool trimFromHeader);
  void TrimToMask();
  // Makes the pixel storage hold width x height pixels of the current depth;
  // false when the size is out of bounds or cannot be allocated. Storage
  // taken anew is cleared, unless `uncleared` is given: it is then set when
  // the storage is new and its contents undefined (a decoder that writes
  // every pixel spares a pass over memory the frame has to touch anyway).
  bool EnsurePixelStorage(int width, int height, bool* uncleared = nullptr);
  bool EnsureMaskPlane();
  int ResizeTo(int width, int height, bool* uncleared);
  void MakeEmpty();
  // The size, trim box and planes' flags of a loaded 32-bit source, whose
  // planes this picture holds now.
  void TakeShapeOf(const CPicture& source);
  void SetTrimBox(int left, int right, int top, int bottom);
  void FillIfPending() const {
    if (fillPending_) FillNow();
  }
  void FillNow() const;

  // Trim box: drawing never shows pixels outside it (right and bottom exclusive).
  int32_t trimLeft_ = 0, trimRight_ = 0, trimTop_ = 0, trimBottom_ = 0;
  int32_t width_ = 1, height_ = 1;
  host::AlignedBuffer pixels_;
  host::AlignedBuffer mask_;
  host::AlignedBuffer palette_;
  int32_t is8bit_ = 0;
  int32_t hasMask_ = 0;
  int32_t loaded_ = 0;
  int32_t hasMaskPart_ = 0;
  char name_[256] = {};
  char path_[256] = {};
  // 1 while the planes are exactly what the load of name_ gave them.
  int32_t asLoaded_ = 0;
  // The JPEG decoder's stream count after the load, when the file was a
  // JPEG picture; 0 for other files.
  uint64_t jpegStreamsAfterLoad_ = 0;
  // A FillLater not yet written: every pixel is fillColour_ to whoever asks.
  mutable bool fillPending_ = false;
  uint32_t fillColour_ = 0;
};

// Whether a DWQ file's main part is a JPEG stream (which leans on the tables
// of the streams decoded before it).
bool DwqMainPartIsJpeg(std::span<const uint8_t> file);

// Loads the system picture of that name (sys\<name>: from the sys picture
// packs or dwq\sys\<name>.dwq) into the picture: 1, or 0 when there is none
// or the name is null or empty.
int LoadSystemPicture(CPicture* picture, const char* name);
// After a failed LoadSystemPicture: a system picture whose file is there but
// cannot be read as a picture gets the box a layer picture that cannot be
// loaded gets; one that is simply missing is only written to the debugger
// output, since a game leaves out the system pictures it does not use.
void ReportBrokenSystemPicture(const char* name);
