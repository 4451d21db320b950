/*
 * Keeps rendered strips in one picture and describes them in a ring of entries, with the texts in
 * a parallel array under the same index. Find looks a line up, Store places a strip at nextRow_
 * and drops old ones for room, and Blit draws from the picture. An entry number is good only until
 * Store drops that entry, since its slot is then used again.
 */
#include "text/line_cache.h"

#include <algorithm>
#include <cstring>

#include "graphics/picture.h"
#include "graphics/screen_buffer.h"

// At least one entry, so that the ring's modulo never divides by zero; a height of 480 gives 30.
CLineCache::CLineCache(int width, int height)
    : picture_(std::make_unique<CPicture>(width, height, 1)),
      width_(width),
      height_(height),
      capacity_(std::max(1, height / kRowsPerEntry)),
      entries_(size_t(capacity_)),
      texts_(size_t(capacity_) * (kMaxTextLength + 1)),
      freeRows_(height) {}

CLineCache::~CLineCache() = default;

bool CLineCache::Matches(const Entry& e, const char* text, int length, const LineKey& key) const {
  return e.textLength == length && e.size == key.size && std::memcmp(text, key.text, size_t(length)) == 0 &&
         e.red == key.red && e.green == key.green && e.blue == key.blue && e.spacing == key.spacing &&
         e.shadow == key.shadow;
}

int CLineCache::Find(const LineKey& key) const {
  // Reads one byte past the limit, which tells a text of 126 bytes from a longer one.
  const int length = int(strnlen(key.text, kMaxTextLength + 1));
  if (length > kMaxTextLength) return -1;
  for (int k = 0; k < count_; ++k) {
    const int i = (oldest_ + k) % capacity_;
    if (Matches(entries_[size_t(i)], Text(i), length, key)) return i;
  }
  return -1;
}

// Free rows run from nextRow_ down to the oldest strip or the picture's end. With height 100 and
// two strips of 40, storing 30 drops the first and starts over at row 0 with 40 rows free.
void CLineCache::DropOldest() {
  const Entry& e = entries_[size_t(oldest_)];
  if (e.y < nextRow_) {
    // The oldest strip lies above the placement point: placement starts over
    // at the top, with the rows down to that strip's end free.
    nextRow_ = 0;
    freeRows_ = e.y + e.height;
  } else {
    freeRows_ += e.height;
  }
  oldest_ = (oldest_ + 1) % capacity_;
  --count_;
  if (count_ == 0) {
    // An empty cache offers the full height again, which lets the dropping loop in Store come to
    // an end.
    nextRow_ = 0;
    freeRows_ = height_;
  } else if (entries_[size_t(oldest_)].y < nextRow_) {
    freeRows_ = height_ - nextRow_;  // nothing is left below the placement point
  }
}

// Equal lines are not looked for here: storing one twice makes two entries, and Find returns the
// older.
int CLineCache::Store(const LineKey& key, const uint32_t* pixels, const uint8_t* alpha, int stride, int w, int h) {
  const int length = int(strnlen(key.text, kMaxTextLength + 1));
  if (length > kMaxTextLength || w <= 0 || h <= 0 || w > width_ || h > height_ || !picture_->GetMask()) return -1;
  while (h > freeRows_ || count_ == capacity_) DropOldest();
  const int i = (oldest_ + count_) % capacity_;
  entries_[size_t(i)] = {length, key.size, key.red, key.green, key.blue, key.spacing, key.shadow, w, h, nextRow_};
  std::memcpy(Text(i), key.text, size_t(length));
  Text(i)[length] = 0;
  uint32_t* dst = picture_->GetPixels() + size_t(nextRow_) * size_t(width_);
  uint8_t* dstAlpha = picture_->GetMask() + size_t(nextRow_) * size_t(width_);
  for (int row = 0; row < h; ++row) {
    std::memcpy(dst + size_t(row) * size_t(width_), pixels + size_t(row) * size_t(stride), size_t(w) * 4);
    std::memcpy(dstAlpha + size_t(row) * size_t(width_), alpha + size_t(row) * size_t(stride), size_t(w));
  }
  nextRow_ += h;
  freeRows_ -= h;
  ++count_;
  return i;
}

void CLineCache::GetSize(int entry, int& w, int& h) const {
  w = entries_[size_t(entry)].width;
  h = entries_[size_t(entry)].height;
}

int CLineCache::GetOrigin(int entry) const { return entries_[size_t(entry)].y; }

void CLineCache::Blit(int entry, int x, int y, int ox, int oy, int w, int h) const {
  const Entry& e = entries_[size_t(entry)];
  // A negative offset shortens the part instead of moving it: ox -5 with w 20 becomes ox 0 with w
  // 15, and drawing starts at x.
  if (ox < 0) {
    w += ox;
    ox = 0;
  }
  if (oy < 0) {
    h += oy;
    oy = 0;
  }
  w = std::min(w, e.width - ox);
  h = std::min(h, e.height - oy);
  if (w <= 0 || h <= 0) return;
  picture_->BltMasked(x + ox, y + oy, ox, e.y + oy, w, h);
  AddUpdateRect(x + ox, y + oy, w, h);
}
