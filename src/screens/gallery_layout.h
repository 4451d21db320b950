// What the gallery screens share beyond their bases: the limits their keys
// are held to, so that positions and sizes stay within int32 arithmetic, and
// the cursor picture's three ways of drawing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/common_general.h"

class CPicture;

namespace gallery {

// More buttons than a screen could show are not made.
constexpr int32_t kMaxButtons = 1024;
constexpr int32_t kPositionLimit = 1 << 20, kSizeLimit = 1 << 12;

inline void HoldPosition(int32_t* v) { *v = std::clamp(*v, -kPositionLimit, kPositionLimit); }
inline void HoldSize(int32_t* v) { *v = std::clamp(*v, 0, kSizeLimit); }
inline void HoldPercent(int32_t* v) { *v = std::clamp(*v, -100, 100); }

inline void ReadString(const CCommonGeneral& screen, const char* key, std::string* out) {
  const char* text = nullptr;
  if (screen.GetSettingString(&text, key) && text) *out = text;
}

// The cursor picture's top-left w x h at (x, y): type 0 with its mask, 1
// translucent (keyed) at the percent, 2 added.
void PrintCursorPicture(CPicture* cursor, int32_t type, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t percent);

}  // namespace gallery
