// What a player's hand sends a running game through its window: a click at a
// point (the fake system cursor moved there first, as the screens read it),
// a key's press, or turns of the mouse wheel. The caller runs the frames.
#pragma once

#include <cstdint>

#include "host/window_messages.h"
#include "support/fake_system_mouse.h"

class CCommonGame;

namespace testsupport {

// The cursor to (x, y), then the press and the release there: the left
// button's unless other messages are named.
void SendClick(CCommonGame* game, FakeSystemMouse& mouse, int x, int y, uint32_t down = host::WM_LBUTTONDOWN,
               uint32_t up = host::WM_LBUTTONUP);
void SendKey(CCommonGame* game, int key);
// Notches away from the player are positive.
void SendWheel(CCommonGame* game, int notches);

}  // namespace testsupport
