/*
 * Checks byte order, the reader's lasting failure state and the writer's patching of earlier
 * bytes.
 */
#include <gtest/gtest.h>

#include "base/bytes.h"

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
  const uint8_t data[] = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFE, 0x01};
  base::ByteReader r(data);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.I16(), int16_t(0xFEFF));
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.U32(), 0u);  // only one byte left
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.U8(), 0);  // stays failed
}

TEST(ByteReader, SpansAndSeeksAreChecked) {
  const uint8_t data[] = {1, 2, 3, 4};
  base::ByteReader r(data);
  EXPECT_TRUE(r.Seek(4));
  // Position 4 is the end of the data, which is still a valid place for an empty span.
  EXPECT_TRUE(r.Span(0).empty());
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(r.Seek(5));
  base::ByteReader r2(data);
  EXPECT_TRUE(r2.Span(5).empty());
  EXPECT_FALSE(r2.Ok());
}

TEST(ByteWriter, WritesFieldsAndPatches) {
  base::ByteWriter w;
  w.U32(0);
  w.FixedText("abc", 5, ' ');
  w.I32(-2);
  // The size is 4 + 5 + 4 = 13, and the patch overwrites the placeholder without growing the data.
  w.PatchU32(0, uint32_t(w.Size()));
  const std::vector<uint8_t> expected = {13, 0, 0, 0, 'a', 'b', 'c', ' ', ' ', 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(w.Data(), expected);
}
