// The tween's curves, easings and clamps against values worked out by hand.
#include <gtest/gtest.h>

#include <climits>

#include "transitions/tween_value.h"

namespace {

struct TweenCase {
  int frame, total, from, to, period, mode;
  int expected;
};

void ExpectAll(std::initializer_list<TweenCase> cases) {
  for (const TweenCase& c : cases) {
    EXPECT_EQ(TweenValue(c.frame, c.total, c.from, c.to, c.period, c.mode), c.expected)
        << "TweenValue(" << c.frame << ", " << c.total << ", " << c.from << ", " << c.to << ", " << c.period << ", "
        << c.mode << ")";
  }
}

TEST(TweenValue, StraightLineAndTheReversedModes) {
  ExpectAll({
      {5, 10, 0, 100, 0, 0, 50},
      {0, 10, 0, 100, 0, 0, 0},
      {10, 10, 0, 100, 0, 0, 100},
      {5, 10, 0, 100, 0, 100, 50},   // 100 runs from 100 to 0
      {2, 10, 0, 100, 0, 100, 80},
      {0, 10, 0, 100, 0, 100, 100},
      {3, 10, 0, 100, 0, 9, 30},     // 9..14 are straight as well
      {3, 10, 0, 100, 0, 14, 30},
      {3, 10, 0, 100, 0, 215, 70},   // 215: curve 0, reversed
      {1, 3, 0, 100, 0, 0, 33},
      {2, 3, 0, 100, 0, 0, 67},
      {5, 10, 0, -100, 0, 0, -49},   // -49.5 truncates towards zero
      {1, 4, 10, -10, 0, 0, 5},
      {5, 10, 0, 10000, 0, 0, 5000},
  });
}

TEST(TweenValue, CurvesAroundTheirPeriod) {
  ExpectAll({
      // 1: delayed start
      {3, 10, 0, 100, 5, 1, 0}, {5, 10, 0, 100, 5, 1, 0}, {6, 10, 0, 100, 5, 1, 20}, {10, 10, 0, 100, 5, 1, 100},
      {5, 5, 0, 100, 5, 1, 0},  // period as long as the total: never starts
      // 2: early finish
      {2, 10, 0, 100, 4, 2, 50}, {4, 10, 0, 100, 4, 2, 100}, {9, 10, 0, 100, 4, 2, 100}, {1, 10, 0, 100, 0, 2, 100},
      // 3: up and back
      {2, 10, 0, 100, 4, 3, 50}, {4, 10, 0, 100, 4, 3, 100}, {7, 10, 0, 100, 4, 3, 50}, {10, 10, 0, 100, 4, 3, 0},
      // 4: up, hold, down
      {2, 10, 0, 100, 4, 4, 50}, {5, 10, 0, 100, 4, 4, 100}, {6, 10, 0, 100, 4, 4, 100}, {8, 10, 0, 100, 4, 4, 50},
      {10, 10, 0, 100, 4, 4, 0},
      // 5: triangle, 6: inverted triangle
      {3, 10, 0, 100, 4, 5, 75}, {4, 10, 0, 100, 4, 5, 100}, {6, 10, 0, 100, 4, 5, 50}, {8, 10, 0, 100, 4, 5, 0},
      {3, 10, 0, 100, 4, 6, 25}, {4, 10, 0, 100, 4, 6, 0}, {6, 10, 0, 100, 4, 6, 50}, {8, 10, 0, 100, 4, 6, 100},
      {3, 10, 0, 100, 0, 5, 100},  // period 0 counts as 1
      // 7: sawtooth, 8: inverted sawtooth
      {6, 10, 0, 100, 4, 7, 50}, {4, 10, 0, 100, 4, 7, 0}, {7, 10, 0, 100, 4, 7, 75},
      {4, 10, 0, 100, 4, 8, 100}, {6, 10, 0, 100, 4, 8, 50}, {7, 10, 0, 100, 4, 8, 25},
  });
}

TEST(TweenValue, Easings) {
  ExpectAll({
      {5, 10, 0, 100, 0, 30, 25},    // squared
      {5, 10, 0, 100, 0, 130, 75},   // squared, reversed
      {1, 4, 0, 100, 0, 60, 50},     // square root
      {5, 10, 0, 100, 0, 75, 50},    // cosine
      {2, 10, 0, 100, 0, 75, 10},    // (1 - cos(0.2 * 3.14159)) / 2 = 0.0955
      {8, 10, 0, 100, 0, 75, 90},
      {10, 10, 0, 100, 0, 75, 100},  // 3.14159 falls just short of pi
      {2, 10, 0, 100, 4, 34, 25},    // ease 2 over curve 4
      {5, 10, 0, 100, 0, 15, 50},    // eases 1 and 3 leave the progress
      {5, 10, 0, 100, 0, 45, 50},
      {5, 10, 0, 100, 0, 90, 50},    // ease 6 as well
  });
}

TEST(TweenValue, ClampsItsArguments) {
  ExpectAll({
      {0, 0, 0, 100, 0, 0, 0},  // total 0 counts as 1
      {1, 0, 0, 100, 0, 0, 100},
      {5, -3, 0, 100, 0, 0, 100},
      {-5, 10, 0, 100, 0, 0, 0},
      {15, 10, 0, 100, 0, 0, 100},  // beyond the total: the end value
      {15, 10, 0, 100, 0, 100, 0},
      {3, 10, 0, 100, -5, 1, 30},  // a negative period counts as 0
      {3, 10, 0, 100, -5, 5, 100},
      {INT_MAX, INT_MAX, 0, 100, INT_MAX, 5, 100},  // the triangle's cycle beyond an int
      {INT_MAX, INT_MAX, INT_MIN, INT_MAX, 0, 0, INT_MAX},
      {0, 10, INT_MIN, INT_MAX, 0, 0, INT_MIN + 1},
  });
}

}  // namespace
