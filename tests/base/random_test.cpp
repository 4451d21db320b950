/*
 * Checks the generator against known values and its own formula, then scripted values that go
 * first.
 */
#include <gtest/gtest.h>

#include "base/random.h"

TEST(Random, FollowsTheClassicRuntimeSequence) {
  base::SeedRandom(1);
  // The first values of the C runtime after srand(1).
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(base::Rand(), e);
  base::SeedRandom(12345);
  uint32_t s = 12345;
  for (int i = 0; i < 1000; ++i) {
    // From seed 1 this step gives 2745024, whose upper part, 2745024 >> 16, is 41, the first value
    // expected above.
    s = s * 214013u + 2531011u;
    ASSERT_EQ(base::Rand(), int((s >> 16) & 0x7FFF));
  }
}

TEST(Random, AScriptComesFirstThenTheGeneratorCarriesOn) {
  base::SeedRandom(1);
  base::ScriptRandom({7, 32767, 0});
  EXPECT_EQ(base::Rand(), 7);
  EXPECT_EQ(base::ScriptedRandomLeft(), 2u);
  EXPECT_EQ(base::Rand(), 32767);
  EXPECT_EQ(base::Rand(), 0);
  EXPECT_EQ(base::ScriptedRandomLeft(), 0u);
  EXPECT_EQ(base::Rand(), 41) << "the state did not move while the script ran";
}
