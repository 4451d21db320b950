// Copies rectangles of the 32-bit screen buffer into the locked display
// surface in that surface's pixel format: 16 bits (565 or 555), 24 bits in
// either byte order, or 32 bits plain or with red and blue exchanged.
// The conversions are fixed bit operations (truncation, no dithering).
#pragma once

#include <cstdint>

// 1 when the processor reports the MMX feature. The conversions never depend
// on it; the start-up check asks it.
int IsMmxPresent();

class CPixelConverter {
 public:
  CPixelConverter();

  // Layout flags, taken from the display surface each time it is created.
  void SetRgb565(int32_t value);     // 16 bits: 1 = 565, 0 = 555
  void SetRedHigh24(int32_t value);  // 24 bits: 1 = bytes B, G, R; 0 = R, G, B
  void SetRedHigh32(int32_t value);  // 32 bits: 1 = the screen's own layout; 0 = red and blue exchanged

  void SetDestination(void* pixels, int32_t pitch);
  void SetSource(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height);

  // Converts the rectangle to the surface format of the given depth (16, 24
  // or 32 bits); any other depth does nothing.
  void Convert(int32_t depth, int32_t x, int32_t y, int32_t w, int32_t h);

  void ConvertTo16(int32_t x, int32_t y, int32_t w, int32_t h);
  void ConvertTo24(int32_t x, int32_t y, int32_t w, int32_t h);
  void ConvertTo24Swapped(int32_t x, int32_t y, int32_t w, int32_t h);
  void ConvertTo32(int32_t x, int32_t y, int32_t w, int32_t h);
  void ConvertTo32Swapped(int32_t x, int32_t y, int32_t w, int32_t h);

  int32_t HasMmx() const { return mmx_; }

 private:
  // One converted row: count source pixels to the destination bytes.
  using RowFunction = void (*)(const uint32_t* source, uint8_t* destination, int32_t count);

  // Runs row over rows y..y+h of the span [x0, x1), clipped to the source.
  void ConvertRows(RowFunction row, int32_t bytesPerPixel, int32_t x0, int32_t x1, int32_t y, int32_t h);
  // The 8-pixel groups that the 16- and 24-bit conversions work on.
  void ConvertGroups(RowFunction row, int32_t bytesPerPixel, int32_t x, int32_t y, int32_t w, int32_t h);

  int32_t mmx_;
  uint8_t* destination_ = nullptr;
  int32_t destinationPitch_ = 0;
  const uint32_t* source_ = nullptr;
  int32_t sourcePitch_ = 0;
  int32_t sourceWidth_ = 0;
  int32_t sourceHeight_ = 0;
  int32_t rgb565_ = 1;
  int32_t redHigh24_ = 1;
  int32_t redHigh32_ = 1;
};
