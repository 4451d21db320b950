// The screen-to-surface conversion. Rectangles are clipped to the source
// screen before and after widening, so a size that is not a multiple of 8 (or
// an odd width on the paired 32-bit path) never reaches past a row.
#include "platform/pixel_converter.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_converter_rows.h"
#include "host/system_info.h"

int IsMmxPresent() { return host::CpuHasMmx() ? 1 : 0; }

CPixelConverter::CPixelConverter() : mmx_(IsMmxPresent()) {}

void CPixelConverter::SetRgb565(int32_t value) { rgb565_ = value; }
void CPixelConverter::SetRedHigh24(int32_t value) { redHigh24_ = value; }
void CPixelConverter::SetRedHigh32(int32_t value) { redHigh32_ = value; }

void CPixelConverter::SetDestination(void* pixels, int32_t pitch) {
  destination_ = static_cast<uint8_t*>(pixels);
  destinationPitch_ = pitch;
}

void CPixelConverter::SetSource(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height) {
  source_ = pixels;
  sourcePitch_ = pitch;
  sourceWidth_ = width;
  sourceHeight_ = height;
}

void CPixelConverter::Convert(int32_t depth, int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (depth) {
    case 16: ConvertTo16(x, y, w, h); break;
    case 24: ConvertTo24(x, y, w, h); break;
    case 32: ConvertTo32(x, y, w, h); break;
    default: break;
  }
}

void CPixelConverter::ConvertRows(RowFunction row, int32_t bytesPerPixel, int32_t x0, int32_t x1, int32_t y,
                                  int32_t h) {
  // The span [x0, x1) and the rows y..y+h are already inside the source.
  const int64_t sourceStride = sourcePitch_ / 4;
  const int64_t destinationStride = int64_t{destinationPitch_ / 4} * 4;
  for (int32_t r = y; r < y + h; ++r) {
    row(source_ + r * sourceStride + x0, destination_ + r * destinationStride + int64_t{x0} * bytesPerPixel, x1 - x0);
  }
}

namespace {

// Cuts the rectangle to the source screen; false when nothing is left.
bool ClipToSource(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t width, int32_t height) {
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(int64_t{x} + w, width), bottom = std::min<int64_t>(int64_t{y} + h, height);
  if (left >= right || top >= bottom) return false;
  x = static_cast<int32_t>(left);
  y = static_cast<int32_t>(top);
  w = static_cast<int32_t>(right - left);
  h = static_cast<int32_t>(bottom - top);
  return true;
}

}  // namespace

void CPixelConverter::ConvertGroups(RowFunction row, int32_t bytesPerPixel, int32_t x, int32_t y, int32_t w,
                                    int32_t h) {
  if (!source_ || !destination_ || !ClipToSource(x, y, w, h, sourceWidth_, sourceHeight_)) return;
  const int32_t x0 = x & ~7;
  const int32_t groups = ((x & 7) + w + 7) / 8;
  ConvertRows(row, bytesPerPixel, x0, std::min(x0 + 8 * groups, sourceWidth_), y, h);
}

void CPixelConverter::ConvertTo16(int32_t x, int32_t y, int32_t w, int32_t h) {
  const pixel_rows::RowSet& rows = pixel_rows::FastRows();
  ConvertGroups(rgb565_ ? rows.to565 : rows.to555, 2, x, y, w, h);
}

void CPixelConverter::ConvertTo24(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!redHigh24_) {
    ConvertTo24Swapped(x, y, w, h);
    return;
  }
  ConvertGroups(pixel_rows::FastRows().toBgr24, 3, x, y, w, h);
}

void CPixelConverter::ConvertTo24Swapped(int32_t x, int32_t y, int32_t w, int32_t h) {
  ConvertGroups(pixel_rows::FastRows().toRgb24, 3, x, y, w, h);
}

void CPixelConverter::ConvertTo32(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!redHigh32_) {
    ConvertTo32Swapped(x, y, w, h);
    return;
  }
  if (!source_ || !destination_ || !ClipToSource(x, y, w, h, sourceWidth_, sourceHeight_)) return;
  ConvertRows([](const uint32_t* s, uint8_t* d, int32_t count) { std::memcpy(d, s, size_t(count) * 4); }, 4, x,
              x + w, y, h);
}

void CPixelConverter::ConvertTo32Swapped(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!source_ || !destination_ || !ClipToSource(x, y, w, h, sourceWidth_, sourceHeight_)) return;
  // Whole pairs of pixels: an odd start moves left, an odd width grows by one.
  const int32_t x0 = x & ~1;
  const int32_t pairWidth = (w + (x & 1) + 1) & ~1;
  ConvertRows(pixel_rows::FastRows().toSwapped32, 4, x0, std::min(x0 + pairWidth, sourceWidth_), y, h);
}
