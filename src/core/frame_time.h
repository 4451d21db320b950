// The range of frame times the main loop runs with. A frame time comes from
// the settings and from scripts; outside this range the loop would busy-wait
// (0 or less) or stand still for good.
#pragma once

#include <cstdint>

namespace frametime {

inline constexpr int32_t kDefault = 50;
inline constexpr int32_t kMin = 1;
inline constexpr int32_t kMax = 1000;

inline constexpr bool IsSane(int32_t ms) { return ms >= kMin && ms <= kMax; }

}  // namespace frametime
