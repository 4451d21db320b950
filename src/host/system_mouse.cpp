/*
 * Answers the game's mouse questions from the last report of the event pump instead of asking the
 * device. Before a first report, buttons count as held and no position is given.
 */
#include "host/system_mouse.h"

#include "host/event_pump.h"
#include "host/window_messages.h"

namespace host {

bool SystemMouse::IsPhysicalButtonHeld(int virtualKey) const {
  const MouseReport report = LastMouseReport();
  if (!report.known) return true;
  // Other key codes get no bit and read as not held.
  const uintptr_t bit = virtualKey == VK_LBUTTON   ? MK_LBUTTON
                        : virtualKey == VK_RBUTTON ? MK_RBUTTON
                        : virtualKey == VK_MBUTTON ? MK_MBUTTON
                                                   : 0;
  return (report.heldButtons & bit) != 0;
}

bool SystemMouse::GetCursorPosition(int* x, int* y) const {
  const MouseReport report = LastMouseReport();
  if (!report.known) return false;
  *x = report.x;
  *y = report.y;
  return true;
}

}  // namespace host
