#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/screen_buffer.h"
#include "text/line_cache.h"

namespace {

// A strip whose pixels and alpha carry the line's number.
struct Strip {
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> alpha;
  Strip(int w, int h, uint32_t value) : pixels(size_t(w * h), value), alpha(size_t(w * h), 255) {}
};

LineKey Key(const std::string& text, int size = 20) { return {text.c_str(), size, 255, 255, 255, 0, -1}; }

}  // namespace

TEST(LineCache, PlacesStripsDownwardAndDropsTheOldestForRoom) {
  CLineCache cache(64, 100);  // 6 entries, 100 rows
  ASSERT_EQ(cache.GetCapacity(), 6);
  const std::string names[] = {"a", "b", "c", "d", "e", "f", "g"};
  auto store = [&](int line, int h) {
    Strip s(8, h, uint32_t(line));
    return cache.Store(Key(names[line]), s.pixels.data(), s.alpha.data(), 8, 8, h);
  };
  auto row = [&](int line) {
    int i = cache.Find(Key(names[line]));
    return i < 0 ? -1 : cache.GetOrigin(i);
  };
  // 30 + 30 + 30 rows fill down to row 90.
  EXPECT_EQ(store(0, 30), 0);
  EXPECT_EQ(store(1, 30), 1);
  EXPECT_EQ(store(2, 30), 2);
  EXPECT_EQ(row(0), 0);
  EXPECT_EQ(row(2), 60);
  // 20 rows do not fit below row 90: "a" (above the placement point) is
  // dropped and placement starts over at the top.
  EXPECT_EQ(store(3, 20), 3);
  EXPECT_EQ(row(0), -1);
  EXPECT_EQ(row(3), 0);
  // 10 more fit in the rest of "a"'s rows.
  EXPECT_EQ(store(4, 10), 4);
  EXPECT_EQ(row(4), 20);
  // 25 rows: "b" (at or below the placement point) is dropped, which frees
  // rows 30..59; placement goes on at row 30.
  EXPECT_EQ(store(5, 25), 5);
  EXPECT_EQ(row(1), -1);
  EXPECT_EQ(row(5), 30);
  // 40 rows: dropping "c" leaves only strips above the placement point, so
  // the free run reaches the bottom: rows 55..99.
  EXPECT_EQ(store(6, 40), 0);
  EXPECT_EQ(row(2), -1);
  EXPECT_EQ(row(6), 55);
  EXPECT_EQ(row(3), 0);
  EXPECT_EQ(row(4), 20);
  EXPECT_EQ(row(5), 30);
  int w, h;
  cache.GetSize(cache.Find(Key("g")), w, h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 40);
}

TEST(LineCache, DropsTheOldestWhenEveryEntryIsInUse) {
  CLineCache cache(16, 48);  // 3 entries
  Strip s(4, 2, 1);
  const std::string t[] = {"1", "2", "3", "4"};
  for (const auto& text : t) EXPECT_GE(cache.Store(Key(text), s.pixels.data(), s.alpha.data(), 4, 4, 2), 0);
  EXPECT_EQ(cache.GetCount(), 3);
  EXPECT_EQ(cache.Find(Key("1")), -1);
  EXPECT_GE(cache.Find(Key("4")), 0);
}

TEST(LineCache, MatchesEveryPartOfTheKey) {
  CLineCache cache(16, 160);
  Strip s(4, 2, 1);
  const std::string text = "same";
  LineKey base = Key(text);
  ASSERT_GE(cache.Store(base, s.pixels.data(), s.alpha.data(), 4, 4, 2), 0);
  EXPECT_GE(cache.Find(base), 0);
  LineKey k = base;
  k.size = 21;
  EXPECT_EQ(cache.Find(k), -1);
  k = base;
  k.blue = 0;
  EXPECT_EQ(cache.Find(k), -1);
  k = base;
  k.spacing = 1;
  EXPECT_EQ(cache.Find(k), -1);
  k = base;
  k.shadow = 0;
  EXPECT_EQ(cache.Find(k), -1);
  const std::string longer = "samer";
  k = base;
  k.text = longer.c_str();
  EXPECT_EQ(cache.Find(k), -1);
}

TEST(LineCache, TextsOver126BytesAreNotKept) {
  CLineCache cache(16, 160);
  Strip s(4, 2, 1);
  const std::string t126(126, 'x'), t127(127, 'x');
  EXPECT_GE(cache.Store(Key(t126), s.pixels.data(), s.alpha.data(), 4, 4, 2), 0);
  EXPECT_EQ(cache.Store(Key(t127), s.pixels.data(), s.alpha.data(), 4, 4, 2), -1);
  EXPECT_EQ(cache.Find(Key(t127)), -1);
  // A strip taller than the cache never fits.
  Strip tall(4, 200, 1);
  EXPECT_EQ(cache.Store(Key("tall"), tall.pixels.data(), tall.alpha.data(), 4, 4, 200), -1);
}

TEST(LineCache, BlitDrawsOnlyTheEntrysStripOntoTheScreen) {
  CScreenBuffer screen(64, 48);
  std::fill_n(GetScreenPixels(), 64 * 48, 0u);
  CLineCache cache(64, 48);
  Strip a(8, 4, 0x111111), b(8, 4, 0x222222);
  const int ea = cache.Store(Key("a"), a.pixels.data(), a.alpha.data(), 8, 8, 4);
  const int eb = cache.Store(Key("b"), b.pixels.data(), b.alpha.data(), 8, 8, 4);
  ASSERT_GE(ea, 0);
  ASSERT_GE(eb, 0);
  ResetUpdateRects();
  ResetUpdateRects();
  // Asking for more than the strip holds draws the strip alone.
  cache.Blit(ea, 10, 10, 0, 0, 20, 20);
  int count = 0;
  for (int i = 0; i < 64 * 48; ++i) count += GetScreenPixels()[i] != 0;
  EXPECT_EQ(count, 8 * 4);
  EXPECT_EQ(GetScreenPixels()[10 * 64 + 10], 0x111111u);
  EXPECT_EQ(GetScreenPixels()[13 * 64 + 17], 0x111111u);
  int x, y, w, h;
  ASSERT_EQ(GetUpdateRectCount(), 1);
  GetUpdateRect(0, x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 10, 8, 4}));
  // Off the screen's edge nothing is written outside it.
  cache.Blit(eb, 60, 46, 0, 0, 8, 4);
  EXPECT_EQ(GetScreenPixels()[47 * 64 + 63], 0x222222u);
}
