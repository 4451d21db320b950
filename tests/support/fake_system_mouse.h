// A system mouse whose answers the test sets: the cursor position (none until
// one is set), the physically held buttons by virtual-key code and the
// swapped setting. Give it to a game with CCommonGame::SetMouseSystemQuery.
#pragma once

#include <set>

#include "host/system_mouse.h"

namespace testsupport {

class FakeSystemMouse : public host::MouseSystemQuery {
 public:
  bool IsPhysicalButtonHeld(int virtualKey) const override { return held.count(virtualKey) != 0; }
  bool AreButtonsSwapped() const override { return swapped; }
  bool GetCursorPosition(int* px, int* py) const override {
    if (!positionKnown) return false;
    *px = x;
    *py = y;
    return true;
  }
  void MoveTo(int px, int py) {
    positionKnown = true;
    x = px;
    y = py;
  }

  std::set<int> held;
  bool swapped = false;
  bool positionKnown = false;
  int x = 0, y = 0;
};

}  // namespace testsupport
