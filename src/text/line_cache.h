// The cache of rendered text lines: strips of pixels with alpha kept in one
// screen-sized picture, placed top to bottom and dropped oldest first, so that
// a line drawn every frame is rasterised once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CPicture;

struct LineKey {
  const char* text;  // the source text; only its first 127 bytes are read
  int size, red, green, blue, spacing;
  int32_t shadow;
};

class CLineCache {
 public:
  static constexpr int kMaxTextLength = 126;
  static constexpr int kRowsPerEntry = 16;  // capacity is the height / 16 entries

  CLineCache(int width, int height);
  ~CLineCache();
  CLineCache(const CLineCache&) = delete;
  CLineCache& operator=(const CLineCache&) = delete;

  // The entry of an equal line, or -1 (always for texts over 126 bytes).
  int Find(const LineKey& key) const;
  // Keeps the strip's top-left w x h pixels and alpha under the key, dropping
  // the oldest lines for room; the entry, or -1 when the text is over 126
  // bytes or the strip cannot fit.
  int Store(const LineKey& key, const uint32_t* pixels, const uint8_t* alpha, int stride, int w, int h);
  // Width and height, and the cache row of the strip of an entry.
  void GetSize(int entry, int& w, int& h) const;
  int GetOrigin(int entry) const;
  // Draws the part (ox, oy, w, h) of an entry's strip, cut to the strip, with
  // its alpha to the screen at (x + ox, y + oy) and records the update.
  void Blit(int entry, int x, int y, int ox, int oy, int w, int h) const;

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

 private:
  struct Entry {
    int textLength, size, red, green, blue, spacing;
    int32_t shadow;
    int width, height, y;
  };
  bool Matches(const Entry& e, const char* text, int length, const LineKey& key) const;
  void DropOldest();
  char* Text(int entry) { return &texts_[size_t(entry) * (kMaxTextLength + 1)]; }
  const char* Text(int entry) const { return &texts_[size_t(entry) * (kMaxTextLength + 1)]; }

  std::unique_ptr<CPicture> picture_;
  int width_, height_;
  int capacity_;
  std::vector<Entry> entries_;
  std::vector<char> texts_;
  int count_ = 0;
  int oldest_ = 0;
  int nextRow_ = 0;
  int freeRows_;
};
