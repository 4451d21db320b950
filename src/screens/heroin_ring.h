// The ring of the heroine selection screen, seen from the side: each
// candidate stands at an angle on an ellipse, the one in front opaque and
// the others more transparent the further back they stand, drawn from the
// back to the front. A turn moves every angle on by up to one place.
#pragma once

#include <array>
#include <cstdint>

struct HeroinRingSettings {
  static constexpr int32_t kMaxCandidates = 12;
  int32_t percent1 = 20, percent2 = 110;  // opacity at the back, at the front before clamping
  int32_t circleX = 250, circleY = 120;   // horizontal radius; how much lower the back stands
  int32_t deltaAngle = 15;                // degrees added to every place
  int32_t turnFrame = 10;                 // frames of one turn, 1 or more
};

struct HeroinRingPlace {
  int32_t angle = 0;   // whole degrees, -359..359 (negative only for a negative deltaAngle)
  int32_t depth = 0;   // sine x 100, rounded; larger stands further in front
  int32_t x = 0, y = 0;
  int32_t alpha = 100; // 1..100; 100 is drawn opaque
};

struct HeroinRingLayout {
  int32_t count = 0;
  std::array<HeroinRingPlace, HeroinRingSettings::kMaxCandidates> places{};  // by candidate
  std::array<int32_t, HeroinRingSettings::kMaxCandidates> order{};          // drawing order, back first
};

// 360 / count (integer division), or 360 without candidates.
int32_t HeroinRingAngleStep(int32_t count);

// The places of count candidates (at most twelve) with `current` in front,
// turnCounter frames into a turn in the direction (+1, -1; 0 at rest).
HeroinRingLayout LayOutHeroinRing(const HeroinRingSettings& ring, int32_t count, int32_t current,
                                  int32_t turnCounter, int32_t turnDirection);
