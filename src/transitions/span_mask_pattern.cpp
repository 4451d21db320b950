/*
 * Draws a transition step row by row from a table of per-row run lengths, copying or blending
 * pixels of the two pictures straight into the screen. Draw first has BuildSpans fill the table in
 * the owner's span buffer, then reads one record per row. RecordInts sets the record size for both
 * sides, so writer and reader must agree on it.
 */
#include "transitions/span_mask_pattern.h"

#include <algorithm>
#include <cstring>

#include "transitions/transition_pattern_set.h"
#include "graphics/screen_buffer.h"

namespace {

// The edge of a soft record: per byte min((wn x new >> 8) + (wo x old >> 8),
// 255), the new weight falling and the old one rising by `fall` per pixel.
void BlendEdge(uint32_t* dst, const uint32_t* oldRow, const uint32_t* newRow, int n, int wn, int fall) {
  // The weights sum to 256 until wn reaches 0; after that wo keeps rising, which is why each byte
  // is capped at 255.
  int wo = 256 - wn;
  for (int x = 0; x < n; ++x) {
    const uint32_t o = oldRow[x], w = newRow[x];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int c = ((wn * int((w >> shift) & 0xFF)) >> 8) + ((wo * int((o >> shift) & 0xFF)) >> 8);
      out |= uint32_t(std::min(c, 255)) << shift;
    }
    dst[x] = out;
    wn = std::max(wn - fall, 0);
    wo = std::min(wo + fall, 65535);
  }
}

// A run length cut to what is left of the row.
int Take(int32_t length, int& left) {
  // Negative lengths count as 0, so in Draw x plus left stays equal to the row width and no run
  // passes the row's end.
  const int n = std::clamp<int32_t>(length, 0, left);
  left -= n;
  return n;
}

}  // namespace

int CSpanMaskPattern::RecordInts() const {
  if (soft_) return 4;
  if (runs_ <= 1) return 1;
  // Odd counts round up to whole old/new pairs: 3 runs take 4 ints.
  return std::min(runs_ + (runs_ & 1), 6);
}

int32_t* CSpanMaskPattern::Spans() const { return owner_->GetSpanBuffer(); }

void CSpanMaskPattern::BuildSpans(int, int) {
  // Zeroed one-int records show the old picture; zeroed longer ones draw nothing.
  std::fill_n(Spans(), size_t(RecordInts()) * size_t(owner_->Height()), 0);
}

void CSpanMaskPattern::Draw(CPicture* oldPicture, CPicture* newPicture, int step, int total,
                            const PictureOffset* oldOffset, const PictureOffset* newOffset) {
  if (!PrepareForward(oldPicture, newPicture, step, total, oldOffset, newOffset)) return;
  BuildSpans(step_, total_);

  const int stride = RecordInts();
  const int fall = edgeWidth_ <= 0 ? 64 : 256 / edgeWidth_;
  uint32_t* screen = GetScreenPixels();
  const int32_t* record = Spans();
  for (int y = 0; y < height_; ++y, record += stride) {
    uint32_t* dst = screen + size_t(y) * size_t(width_);
    const auto* oldRow = reinterpret_cast<const uint32_t*>(oldPixels_ + size_t(y) * size_t(oldPitch_));
    const auto* newRow = reinterpret_cast<const uint32_t*>(newPixels_ + size_t(y) * size_t(newPitch_));
    int left = width_, x = 0;
    auto copy = [&](const uint32_t* row, int n) {
      std::memcpy(dst + x, row + x, size_t(n) * 4);
      x += n;
    };
    if (soft_) {
      copy(newRow, Take(record[0], left));
      const int edge = Take(record[1], left);
      BlendEdge(dst + x, oldRow + x, newRow + x, edge, std::clamp<int32_t>(record[2], 0, 256), fall);
      x += edge;
      copy(oldRow, Take(record[3], left));
    } else if (stride == 1) {
      copy(newRow, Take(record[0], left));
      copy(oldRow, left);
    } else {
      // Runs alternate from the old picture; columns beyond their sum keep what the screen held.
      for (int k = 0; k < stride; ++k) copy(k & 1 ? newRow : oldRow, Take(record[k], left));
    }
  }
}

void CSpanMaskPattern::WriteWipeRecord(int row, int64_t g) {
  const int64_t w = width_;
  if (!soft_) {
    Spans()[row] = int32_t(std::clamp<int64_t>(g, 0, w));
    return;
  }
  const int64_t edge = SoftEdgeWidth();
  const int64_t a = std::min(w, std::max<int64_t>(g, 0)), g2 = std::clamp<int64_t>(g + edge, 0, w);
  // An edge starting left of the screen enters with its weight already lowered: edge 16 and g = -4
  // give 192 over 12 pixels.
  const int64_t weight = g >= 0 ? 256 : std::max<int64_t>((256 / edge) * g + 256, -0x7FFFFFFF);
  int32_t* r = Spans() + size_t(row) * 4;
  r[0] = int32_t(a);
  r[1] = int32_t(std::max<int64_t>(g2 - a, 0));
  r[2] = int32_t(weight);
  r[3] = int32_t(std::max<int64_t>(w - g2, 0));
}
