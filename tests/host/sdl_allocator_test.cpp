// SDL's allocator: screen-sized blocks come whole from the page store,
// smaller ones from the C library, and a resize keeps a block's bytes
// whichever side of the threshold the old and the new size lie on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/sdl_allocator.h"

namespace {

void Fill(void* block, size_t bytes, uint8_t seed) {
  auto* p = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(seed + i * 7);
}

bool Holds(const void* block, size_t bytes, uint8_t seed) {
  const auto* p = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < bytes; ++i)
    if (p[i] != uint8_t(seed + i * 7)) return false;
  return true;
}

TEST(SdlAllocator, AResizeKeepsTheBytesAcrossTheThreshold) {
  const size_t large = host::kSdlLargeBlock;
  struct Case {
    size_t from, to;
  } cases[] = {
      {100, 200},                   // small to small
      {100, large + 4096},          // small to large
      {large, large * 2 + 3},       // large to larger
      {800 * 600 * 4, 4000},        // large to small
      {large * 3, large + 1},       // large to a smaller large one
  };
  for (const Case& c : cases) {
    void* block = host::SdlMalloc(c.from);
    ASSERT_NE(block, nullptr) << c.from;
    Fill(block, c.from, uint8_t(c.from));
    void* resized = host::SdlRealloc(block, c.to);
    ASSERT_NE(resized, nullptr) << c.from << " -> " << c.to;
    const size_t kept = c.from < c.to ? c.from : c.to;
    EXPECT_TRUE(Holds(resized, kept, uint8_t(c.from))) << c.from << " -> " << c.to;
    std::memset(resized, 0xA5, c.to);  // all of the new size is usable
    host::SdlFree(resized);
  }
}

TEST(SdlAllocator, ClearedBlocksAreZeroAlsoWhereAFreedBlockIsReused) {
  const size_t sizes[] = {64, 800 * 600 * 4, host::kSdlLargeBlock};
  for (size_t bytes : sizes) {
    // A freed block of the same size full of bytes, which the store may hand back.
    void* dirty = host::SdlMalloc(bytes);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xFF, bytes);
    host::SdlFree(dirty);
    auto* clear = static_cast<uint8_t*>(host::SdlCalloc(bytes / 4, 4));
    ASSERT_NE(clear, nullptr) << bytes;
    size_t nonzero = 0;
    for (size_t i = 0; i < bytes; ++i) nonzero += clear[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    host::SdlFree(clear);
  }
  EXPECT_EQ(host::SdlCalloc(SIZE_MAX / 2, 4), nullptr);
}

TEST(SdlAllocator, MoreLargeBlocksThanTrackedAreApartAndFreedWhereTheyCameFrom) {
  // More screen-sized blocks at once than the allocator tracks: the rest
  // come from the C library and are freed there.
  const size_t bytes = 800 * 600 * 4;
  void* blocks[24];
  for (int i = 0; i < 24; ++i) {
    blocks[i] = host::SdlMalloc(bytes);
    ASSERT_NE(blocks[i], nullptr) << i;
    Fill(blocks[i], bytes, uint8_t(i));
  }
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(Holds(blocks[i], bytes, uint8_t(i))) << i;
  for (int i = 0; i < 24; i += 2) host::SdlFree(blocks[i]);
  // The freed places serve again; the blocks still held keep their bytes.
  for (int i = 0; i < 24; i += 2) {
    blocks[i] = host::SdlMalloc(bytes);
    ASSERT_NE(blocks[i], nullptr) << i;
    std::memset(blocks[i], 0, bytes);
  }
  for (int i = 1; i < 24; i += 2) EXPECT_TRUE(Holds(blocks[i], bytes, uint8_t(i))) << i;
  for (void* block : blocks) host::SdlFree(block);
  host::SdlFree(nullptr);
}

}  // namespace
