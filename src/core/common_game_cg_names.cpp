// The CG gallery's reading of CG names: the scroll markers in a name's
// leading bracket ("[" arrows and digits "]") and the step to the next or
// previous seen CG of the current list.
#include "core/common_game.h"

namespace {

// The two-byte arrows, lead byte 0x81: right, left, up, down.
constexpr uint8_t kArrowLead = 0x81, kRight = 0xA8, kLeft = 0xA9, kUp = 0xAA, kDown = 0xAB;

struct CGScroll {
  int32_t horizontal = -1, vertical = -1;  // direction: 1 right / down, 0 left / up
  int32_t horizontalNumber = 1, verticalNumber = 1;
};

CGScroll ReadScrollMarkers(const char* name) {
  CGScroll scroll;
  if (!name) return scroll;
  const auto* p = reinterpret_cast<const uint8_t*>(name);
  if (*p == '@') ++p;
  if (*p != '[') return scroll;
  ++p;
  enum { kNoArrow, kHorizontal, kVertical } last = kNoArrow;
  while (*p && *p != ']') {
    if (*p == kArrowLead && p[1] >= kRight && p[1] <= kDown) {
      if (p[1] == kRight || p[1] == kLeft) {
        scroll.horizontal = p[1] == kRight ? 1 : 0;
        last = kHorizontal;
      } else {
        scroll.vertical = p[1] == kDown ? 1 : 0;
        last = kVertical;
      }
      p += 2;
    } else if (*p >= '1' && *p <= '9') {
      if (last == kVertical) scroll.verticalNumber = *p - '0';
      if (last == kHorizontal) scroll.horizontalNumber = *p - '0';
      ++p;
    } else {
      // '0' is one byte, anything else two; a name that ends on a first
      // byte ends there.
      p += *p == '0' || !p[1] ? 1 : 2;
    }
  }
  return scroll;
}

// c + step taken modulo n into 0..n-1, whatever sign c has.
int32_t Wrap(int64_t c, int64_t step, int64_t n) { return int32_t((((c + step) % n) + n) % n); }

}  // namespace

int32_t CCommonGame::ParseCGName(int32_t kind, int32_t list, int32_t index) {
  const CGScroll s = ReadScrollMarkers(GetCGFileName(list, index, 0));
  switch (kind) {
    case 0: return s.horizontal;
    case 1: return s.vertical;
    case 2: return s.horizontalNumber;
    case 3: return s.verticalNumber;
    default: return 1;
  }
}

int32_t CCommonGame::StepToSeenCG(int32_t direction) {
  const int32_t list = GetCurrentCGList();
  const int32_t n = GetCGCount(list) > 0 ? GetCGCount(list) : 1;
  const int32_t c = GetCurrentCG();
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = Wrap(c, int64_t(direction) * i, n);
    if (IsCGSeen(list, k)) {
      SetCurrentCG(k);
      break;
    }
  }
  return GetCurrentCG();
}

int32_t CCommonGame::NextCG() { return StepToSeenCG(1); }
int32_t CCommonGame::PreviousCG() { return StepToSeenCG(-1); }
